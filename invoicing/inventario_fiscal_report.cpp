#include "invoicing/inventario_fiscal_report.h"

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;
using report::Align;

namespace {

void linhas(report::ReportRun &run, const db::RowSet &rows)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        report::Row row;
        for (qsizetype c = 0; c < rows.columns.size(); ++c)
            row.insert(rows.columns.at(c), rows.rows.at(i).value(c));
        run.addRow(row);
    }
}

} // namespace

report::Document ImprimeInventarioFiscal(const db::RowSet &rows, const QString &posicao,
                                         const report::StandardHeader &cabecalho)
{
    report::BandReport r(report::PageSetup::a4());
    const double largura = r.setup().contentWidthMm();
    report::Band &topo = r.pageHeader();
    report::StandardHeader h = cabecalho;
    h.titulo = u"Relatórios - Invetário"_s;
    h.titulo2 = u"Posição em: "_s + posicao;
    const double y = report::putStandardHeader(topo, largura, h);
    const report::Font titulo = report::fixedFont(8, true);
    topo.height(y + 6)
        .text(0, y + 1, u"Produto"_s, titulo)
        .text(18, y + 1, u"Descrição"_s, titulo)
        .text(100, y + 1, u"Unid."_s, titulo)
        .text(112, y + 1, u"Saldo Qtd"_s, titulo, Align::Right, 24)
        .text(138, y + 1, u"Custo Médio"_s, titulo, Align::Right, 24)
        .text(164, y + 1, u"Saldo Valor"_s, titulo, Align::Right, largura - 164)
        .line(0, y + 5.5, largura, y + 5.5);
    const report::Font f = report::fixedFont(8);
    r.detail()
        .height(4)
        .field(0, 0.3, 16, u"COD_PROD"_s, QString(), Align::Right, f)
        .field(18, 0.3, 80, u"DESCRICAO"_s, QString(), Align::Left, f)
        .field(100, 0.3, 10, u"UNID"_s, QString(), Align::Left, f)
        .field(112, 0.3, 24, u"SALDO_QTD"_s, u"#,##0.000"_s, Align::Right, f)
        .field(138, 0.3, 24, u"CUSTO_MEDIO"_s, u"#,##0.000"_s, Align::Right, f)
        .field(164, 0.3, largura - 164, u"SALDO_VALOR"_s, u"#,##0.00"_s, Align::Right, f);
    r.summary()
        .height(10)
        .line(0, 1, largura, 1)
        .text(80, 2.5, u"Tot Saldo Qtd:"_s, titulo)
        .sum(112, 2.5, 24, u"SALDO_QTD"_s, u"#,##0.00"_s, titulo)
        .text(80, 6.5, u"Tot Saldo Vlr:"_s, titulo)
        .sum(164, 6.5, largura - 164, u"SALDO_VALOR"_s, u"#,##0.00"_s, titulo);
    report::ReportRun run(r);
    linhas(run, rows);
    return run.finish();
}

report::Document ImprimeProdutosSemContaInventario(const db::RowSet &rows,
                                                   const QString &usuario,
                                                   const QDateTime &emissao)
{
    report::BandReport r(report::PageSetup::a4(report::Orientation::Landscape));
    const double largura = r.setup().contentWidthMm();
    const report::Font negrito = report::fixedFont(9, true);
    const report::Font f = report::fixedFont(9);
    r.pageHeader()
        .height(24)
        .text(0, 0, u":: ERP - Tarvo ::"_s, negrito)
        .text(0, 5, u":: Produtos sem Conta Contábil de Inventário ::"_s, negrito, Align::Center,
              largura)
        .text(largura - 80, 0, u"Data/Hora Emissão :"_s, f)
        .text(largura - 40, 0, emissao.toString(u"dd/MM/yyyy hh:mm"_s), f)
        .text(largura - 80, 5, u"Usuário Emissão   :"_s, f)
        .text(largura - 40, 5, usuario, f)
        .text(largura - 80, 10, u"Página            :"_s, f)
        .pageNumber(largura - 40, 10, 40, u"%1"_s, Align::Left, f)
        .line(0, 16, largura, 16);
    r.setGroup(u"SITUACAO"_s).keepTogether = true;
    r.groupHeader()
        .height(11)
        .field(0, 1, 60, u"SITUACAO"_s, QString(), Align::Left, negrito)
        .text(0, 6, u"Produto"_s, negrito)
        .text(150, 6, u"Unidade"_s, negrito)
        .text(180, 6, u"Tipo do Item"_s, negrito)
        .line(0, 10.5, largura, 10.5);
    r.detail()
        .height(4.5)
        .field(0, 0.5, 20, u"COD_PROD"_s, QString(), Align::Right, f)
        .field(24, 0.5, 122, u"DESCRICAO"_s, QString(), Align::Left, f)
        .field(150, 0.5, 26, u"UNID"_s, QString(), Align::Left, f)
        .field(180, 0.5, largura - 180, u"TIPO_ITEM"_s, QString(), Align::Left, f);
    report::ReportRun run(r);
    linhas(run, rows);
    return run.finish();
}

} // namespace tarvo::invoicing
