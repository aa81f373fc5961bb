#include "receipt/ui/pprpt_resumo_compras.h"

#include "framework/core/format_float.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "framework/report/ui/report_preview.h"

#include <QApplication>
#include <QPalette>

namespace tarvo::receipt {

namespace {

using report::Align;

report::Row linhaDoRelatorio(const LinhaResumoCompras &l)
{
    const LinhaPedCompra &v = l.vinculo;
    return {{QStringLiteral("ITEM_NFE"), v.ITEM_NFE},
            {QStringLiteral("COD_PROD_NFE"), v.COD_PROD_NFE},
            {QStringLiteral("DESC_PROD_NFE"), v.DESC_PROD_NFE},
            {QStringLiteral("COD_PROD"), v.COD_PROD},
            {QStringLiteral("DESC_PROD_VINC"), v.DESC_PROD_VINC},
            {QStringLiteral("PEDIDO"), v.PEDIDO},
            {QStringLiteral("QTD_NFE"), v.QTD_NFE},
            {QStringLiteral("QTD"), v.QTD},
            {QStringLiteral("DIF_QTD"), l.diferencaQtd},
            {QStringLiteral("VR_UNIT_NFE"), v.VR_UNIT_NFE},
            {QStringLiteral("VR_UNIT"), v.VR_UNIT},
            {QStringLiteral("DIF_VALOR"), l.diferencaValor},
            {QStringLiteral("DESC_UNIT_NFE"), v.DESC_UNIT_NFE},
            {QStringLiteral("OBS"), v.OBS},
            {QStringLiteral("MARCA"), l.marca}};
}

} // namespace

report::Document pprptResumoCompras(const ResumoCompras &resumo, const QDateTime &emissao)
{
    report::BandReport r(
        report::PageSetup::a4(report::Orientation::Landscape).margins(6.35, 6.35, 6.35, 6.35));
    const report::Font normal = report::reportFont(7);
    const report::Font negrito = report::reportFont(7, true);
    const report::Font titulo = report::reportFont(10, true);
    const double largura = 297 - 2 * 6.35;
    r.pageHeader()
        .height(34)
        .text(0, 0, QStringLiteral(":: ERP - Tarvo ::"), negrito)
        .pageNumber(220, 0, 64, QStringLiteral("Página  : %1"), Align::Right, normal)
        .text(220, 4, QStringLiteral("Emissão : ") +
                          emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
              normal, Align::Right, 64)
        .text(0, 6, QStringLiteral(":: NFe Entrada - Resumo Compras ::"), titulo, Align::Center,
              largura)
        .text(0, 12, QStringLiteral("Fornecedor: ") + resumo.fornecedor, normal)
        .text(0, 16, QStringLiteral("NFe nº  : ") + resumo.nfe, normal)
        .text(0, 20, QStringLiteral("Vencimentos NFe ") + resumo.vencimentosNFe, normal)
        .text(0, 24, QStringLiteral("Vencimentos Pedido de Compra ") + resumo.vencimentosPedido,
              normal)
        .line(0, 28, largura, 28)
        .text(0, 29, QStringLiteral("Item da NFe"), negrito)
        .text(80, 29, QStringLiteral("Item do Pedido de Compra"), negrito)
        .text(150, 29, QStringLiteral("Pedido"), negrito)
        .text(162, 29, QStringLiteral("Qtd NFe"), negrito, Align::Right, 16)
        .text(178, 29, QStringLiteral("Qtd Pedido"), negrito, Align::Right, 16)
        .text(194, 29, QStringLiteral("Diferença"), negrito, Align::Right, 14)
        .text(208, 29, QStringLiteral("Vr Unit NFe"), negrito, Align::Right, 15)
        .text(223, 29, QStringLiteral("Vr Unit Ped"), negrito, Align::Right, 15)
        .text(238, 29, QStringLiteral("Diferença"), negrito, Align::Right, 13)
        .text(251, 29, QStringLiteral("Desc Unit NFe"), negrito, Align::Right, 18)
        .line(0, 33, largura, 33);
    report::Grouping &g = r.setGroup(QStringLiteral("COD_PROD"));
    g.keepTogether = true;
    // The shade switches with the product, not with each line.
    const QColor faceBotao = QApplication::palette().color(QPalette::Button);
    r.detail()
        .height(9)
        .shadeByField(0, 0, largura, 8.5, QStringLiteral("COD_PROD"), faceBotao)
        .field(0, 0.5, 10, QStringLiteral("ITEM_NFE"), QString(), Align::Left, normal)
        .field(10, 0.5, 20, QStringLiteral("COD_PROD_NFE"), QString(), Align::Left, normal)
        .field(30, 0.5, 50, QStringLiteral("DESC_PROD_NFE"), QString(), Align::Left, normal)
        .field(80, 0.5, 14, QStringLiteral("COD_PROD"), QString(), Align::Left, normal)
        .field(94, 0.5, 56, QStringLiteral("DESC_PROD_VINC"), QString(), Align::Left, normal)
        .field(150, 0.5, 12, QStringLiteral("PEDIDO"), QString(), Align::Left, normal)
        .field(162, 0.5, 16, QStringLiteral("QTD_NFE"), QStringLiteral("0.000"), Align::Right, normal)
        .field(178, 0.5, 16, QStringLiteral("QTD"), QStringLiteral("0.000"), Align::Right, normal)
        .field(194, 0.5, 14, QStringLiteral("DIF_QTD"), QStringLiteral("0.000"), Align::Right, normal)
        .field(208, 0.5, 15, QStringLiteral("VR_UNIT_NFE"), QStringLiteral("0.00"), Align::Right,
               normal)
        .field(223, 0.5, 15, QStringLiteral("VR_UNIT"), QStringLiteral("0.00"), Align::Right, normal)
        .field(238, 0.5, 13, QStringLiteral("DIF_VALOR"), QStringLiteral("0.00"), Align::Right,
               normal)
        .field(251, 0.5, 18, QStringLiteral("DESC_UNIT_NFE"), QStringLiteral("0.00"), Align::Right,
               normal)
        .field(0, 4.5, 6, QStringLiteral("MARCA"), QString(), Align::Left, negrito)
        .field(6, 4.5, 200, QStringLiteral("OBS"), QString(), Align::Left, normal);
    r.summary()
        .height(8)
        .line(0, 0.5, largura, 0.5)
        .text(120, 2, QStringLiteral("Totais"), negrito)
        .text(194, 2, formatFloat(resumo.totalDiferencaQtd, 3, false), negrito, Align::Right, 14)
        .text(238, 2, formatFloat(resumo.totalDiferencaValor, 2, false), negrito, Align::Right, 13);
    report::ReportRun run(r);
    for (const LinhaResumoCompras &l : resumo.linhas)
        run.addRow(linhaDoRelatorio(l));
    return run.finish();
}

void MostraResumoCompras(NFeEntrada &recebimento, QWidget *parent)
{
    const std::optional<ResumoCompras> resumo = MontaResumoCompras(recebimento);
    if (!resumo)
        return;
    report::ShowPreview(pprptResumoCompras(*resumo, QDateTime::currentDateTime()),
                        QStringLiteral(":: NFe Entrada - Resumo Compras ::"), parent);
}

} // namespace tarvo::receipt
