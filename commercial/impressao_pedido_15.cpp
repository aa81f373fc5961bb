#include "commercial/impressao_pedido_15.h"

#include "commercial/layouts_pedido.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/server_clock.h"
#include "framework/report/report_template.h"
#include "framework/report/standard_header.h"
#include "sales/impressao_grafica_pedido.h"
#include "sales/impressao_pedido.h"
#include "sales/impressao_pedido_relatorio.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::commercial {

using namespace Qt::StringLiterals;

namespace {


// The footer never prints on page 1 of a print of this many rows or more.
constexpr int kLinhasSemRodapeNaPrimeira = 43;

// VR_TOT_TRIB of each row becomes its item's IPI plus ICMS ST, which the footer sums; without
// the taxes asked for, 0.
void TributosPorItem(db::Database &db, int empresa, int pedido, bool considera, db::RowSet &r)
{
    QHash<int, double> porItem;
    if (considera) {
        QSqlQuery q = db.exec(u"SELECT ITEM, SUM(COALESCE(VR_IPI, 0) + COALESCE(VR_ICMS_ST, 0))"
                              " FROM PV_PED_ITEM_IMPOSTO WHERE COD_EMP = ? AND COD_PED = ?"
                              " GROUP BY ITEM"_s,
                              {empresa, pedido});
        while (q.next())
            porItem.insert(q.value(0).toInt(), q.value(1).toDouble());
    }
    const qsizetype tributos = r.columns.indexOf(u"VR_TOT_TRIB"_s);
    const qsizetype item = r.columns.indexOf(u"ITEM"_s);
    for (QVariantList &linha : r.rows)
        linha[tributos] = ArredondaValor(porItem.value(linha.at(item).toInt()), 2);
}

} // namespace

report::Document LayoutPedido15(const db::RowSet &dados, const QString &tributos,
                                const QDateTime &impressao)
{
    using report::Align;
    report::ReportTemplate t = ModeloPadraoPedido(false);
    // The totals go to the page footer instead of closing the order's group.
    t.groups.clear();
    for (report::BandItem &i : t.pageHeader.items)
        if (i.source == report::TextSource::PageNumber) {
            i.source = report::TextSource::PageCount;
            i.pattern = u"%1 de %2"_s;
        }
    // Top and bottom margins of 10 mm: page 1 never holds 43 rows with the footer's room, so
    // the rule below never leaves an order without its totals.
    t.page.topMm = 10;
    t.page.bottomMm = 10;
    report::BandReport r = t.toReport();
    const double largura = r.setup().contentWidthMm();
    const report::Font rotulo = report::reportFont(8, true);
    const report::Font valor = report::reportFont(8);
    const QString mascara = u"#,0.00;-#,0.00"_s;

    double itens = 0, impostos = 0;
    for (qsizetype n = 0; n < dados.size(); ++n) {
        itens += dados.value(n, u"VR_TOTAL"_s).toDouble();
        impostos += dados.value(n, u"VR_TOT_TRIB"_s).toDouble();
    }
    const double pedido = dados.value(0, u"VR_PEDIDO"_s).toDouble();
    const auto texto = [&](double v) { return formatFloat(mascara, v); };
    // "N" hides the taxes; any other value shows them with the total they make.
    const bool comTributos = tributos != u"N"_s;
    const double desconto = comTributos ? 13.2 : 7.7;
    const double regua = comTributos ? 17.7 : 12.4;
    const double liquido = comTributos ? 19.1 : 13.2;
    report::Band &rodape = r.pageFooter();
    rodape.height(comTributos ? 24 : 18)
        .line(0, 0.3, largura, 0.3)
        .text(110, 1.5, u"Valor Total :"_s, rotulo)
        .text(144, 1.5, texto(comTributos ? impostos + pedido : itens), valor, Align::Right, 20)
        .text(110, desconto, u"Desconto :"_s, rotulo)
        .text(144, desconto, texto(dados.value(0, u"VR_DESC"_s).toDouble()), valor, Align::Right,
              20)
        .line(110, regua, 164, regua)
        .text(110, liquido, u"Valor Líquido :"_s, rotulo)
        .text(144, liquido, texto(pedido), report::reportFont(8, true), Align::Right, 20)
        .line(0, liquido - 1, 80, liquido - 1)
        .text(0, liquido, u"ASSINATURA DO CLIENTE"_s, valor, Align::Center, 80);
    if (comTributos)
        rodape.text(110, 7.7, u"Total Tributos :"_s, rotulo)
            .text(144, 7.7, texto(impostos), valor, Align::Right, 20);
    const bool longo = dados.size() >= kLinhasSemRodapeNaPrimeira;
    r.setPageFooterRule(
        [longo](int pagina, bool ultima) { return ultima && !(longo && pagina == 1); });

    report::ReportRun run(r);
    for (const report::Row &row : LinhasImpressaoPedido(dados, impressao))
        run.addRow(row);
    return run.finish();
}

void ImprimePedidoModelo15(const sales::ContextoImpressaoPedido &ctx)
{
    sales::ComMensagemErroImpressao([&] {
        db::Database &db = *ctx.db;
        const QString tributos = ctx.parametros.EXIBE_TRIBUTOS_IMP_PED_VDA;
        const db::RowSet dados = SP_ERP_CONSINF_IMPRESSAO_PEDIDO_15(
            db, {.PCOD_EMP = ctx.company,
                 .PCOD_DIV = ctx.pedido.COD_DIV,
                 .PCOD_PED = ctx.pedido.COD_PED,
                 .PORDEM = ctx.parametros.TIPO_ORD_IMPITPEDVEN.value_or(0),
                 .PCONS_TRIB = tributos == u"S"_s ? 1 : 0});
        if (dados.isEmpty())
            return;
        sales::SaidaRelatorioPedido saida;
        saida.impressora = ctx.impressora;
        saida.copias = std::max(1, sales::LeParametrosImpressaoGrafica(db).qtdVias.toInt());
        saida.documento = u"Pedido: "_s + QString::number(ctx.pedido.COD_PED);
        saida.paraEmail = true;
        saida.pedido = ctx.pedido.COD_PED;
        sales::SaiRelatorioPedido(LayoutPedido15(dados, tributos, db::DataHoraServidor(db)), saida);
    });
}

db::RowSet SP_ERP_CONSINF_IMPRESSAO_PEDIDO_15(db::Database &db,
                                              const SP_ERP_CONSINF_IMPRESSAO_PEDIDO_15_Args &args)
{
    const int empresa = args.PCOD_EMP;
    const int pedido = args.PCOD_PED;
    db::RowSet r = DadosImpressaoPedido(db, empresa, args.PCOD_DIV, pedido, args.PORDEM, u"PD"_s,
                                        QString());
    TributosPorItem(db, empresa, pedido, args.PCONS_TRIB == 1, r);
    return r;
}

void registerImpressaoPedido15()
{
    sales::RegistraLayoutPedido(u"15"_s, ImprimePedidoModelo15);
}

} // namespace tarvo::commercial
