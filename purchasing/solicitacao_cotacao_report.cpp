/*
 * Reads the products of a quotation batch and lays out the printed request to one supplier. The
 * caller fills a SolicitacaoCotacao, usually with the items LeItensSolicitacao returns, and
 * ImprimeSolicitacaoCotacao turns it into a document without touching the database. Title texts
 * are placed from the top down, each block returning the height where the next begins. One column
 * table drives both the headings and the detail fields, which take their values from the rows by
 * field name.
 */
#include "purchasing/solicitacao_cotacao_report.h"

#include "framework/db/database.h"
#include "framework/report/standard_header.h"

#include <QSqlQuery>

namespace tarvo::purchasing {

namespace {

using report::Align;

QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// An invalid date gives an empty text, so a date not filled in prints as a label with nothing
// beside it.
QString data(const QDate &d)
{
    return d.toString(S("dd/MM/yyyy"));
}

// Label and value pairs, one line each, under a block title; returns the y below.
double bloco(report::Band &b, double y, const char *titulo,
             const QList<QPair<const char *, QString>> &linhas)
{
    // The title takes 5 mm, each pair 4.2 mm and the gap below 2 mm: nine pairs from 0 return 5 +
    // 37.8 + 2 = 44.8. Labels span 2 to 35 mm and values 36 to 186 mm.
    b.text(0, y, S(titulo), report::reportFont(9, true));
    y += 5;
    for (const auto &[rotulo, valor] : linhas) {
        b.text(2, y, S(rotulo), report::reportFont(8, true), Align::Left, 33);
        b.text(36, y, valor, report::reportFont(8), Align::Left, 150);
        y += 4.2;
    }
    return y + 2;
}

// Positions and widths are in millimetres. `campo` must match a key given to addRow below.
struct Coluna {
    const char *titulo;
    const char *campo;
    double x, largura;
    Align alinhamento;
    const char *formato;
};

// The last column ends at 152 + 40 = 192 mm, inside the 197.3 mm left of the A4 width by the two
// 6.35 mm margins. A wider column must take its room from the others.
const Coluna kColunas[] = {
    {"Item", "ITEM", 0, 12, Align::Left, ""},
    {"Cód. Prod.", "CODIGO", 13, 25, Align::Left, ""},
    {"Descrição", "DESCRICAO", 39, 95, Align::Left, ""},
    {"Unid.", "UNID", 135, 15, Align::Right, ""},
    {"Quantidade", "QTD", 152, 40, Align::Right, "#,##0.000"},
};

} // namespace

QList<ItemSolicitacao> LeItensSolicitacao(db::Database &db, int empresa, int lote)
{
    QList<ItemSolicitacao> itens;
    // The LEFT JOIN keeps a batch line whose product is missing from CE_PRODUTOS; it then prints
    // with an empty description instead of vanishing from the request.
    QSqlQuery q = db.exec(S("SELECT I.ITEM, FN_CODIGO_PRODUTO(I.COD_EMP, I.COD_PROD), P.DESCRICAO, "
                            "I.UNID, I.QTD FROM CC_LOTE_COTA_ITEM I LEFT JOIN CE_PRODUTOS P ON "
                            "P.COD_EMP = I.COD_EMP AND P.COD_PROD = I.COD_PROD WHERE I.COD_EMP = ? "
                            "AND I.COD_LOTE_COTA = ? ORDER BY I.ITEM"),
                          {empresa, lote});
    while (q.next())
        itens << ItemSolicitacao{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                                 q.value(3).toString(), q.value(4).toDouble()};
    return itens;
}

report::Document ImprimeSolicitacaoCotacao(const SolicitacaoCotacao &s)
{
    report::BandReport r(
        report::PageSetup::a4(report::Orientation::Portrait).margins(6.35, 6.35, 6.35, 6.35));
    const double largura = r.setup().contentWidthMm();
    report::Band &cabecalho = r.pageHeader();
    double y = report::putStandardHeader(
        cabecalho, largura,
        {S(":: ERP - Tarvo ::"), S(":: Lote de Itens para Cotação ::"), QString(), s.impressao});
    cabecalho.height(y + 1);

    report::Band &titulo = r.title();
    double t = bloco(titulo, 0, "Requisitante",
                     {{"Empresa:", s.empresa},
                      {"Nº Lote:", QString::number(s.lote)},
                      {"Data de Emissão:", data(s.emissaoLote)},
                      {"Data de Saída:", data(s.saida)},
                      {"Prioridade:", s.prioridade},
                      {"Comprador:", s.comprador},
                      {"Telefone:", s.telefoneComprador},
                      {"Ramal:", s.ramal},
                      {"E-Mail:", s.emailComprador}});
    // Starts where the first block ended: 44.8 + 5 + 6 × 4.2 + 2 puts the column headings at 77
    // mm, the rule at 81.5 and the band's end at 82.5. A pair added to either block moves all of
    // them down.
    t = bloco(titulo, t, "Fornecedor",
              {{"Razão Social:", s.razaoSocial},
               {"CNPJ:", s.cnpj},
               {"Cidade:", s.cidade + S(" - ") + s.uf},
               {"Telefone:", s.telefones},
               {"Vendedor:", s.vendedor},
               {"Email:", s.email}});
    for (const Coluna &c : kColunas)
        titulo.text(c.x, t, S(c.titulo), report::reportFont(8, true), c.alinhamento, c.largura);
    titulo.line(0, t + 4.5, largura, t + 4.5);
    titulo.height(t + 5.5);

    // One group for the whole batch, so its products stay together.
    r.setGroup(S("LOTE")).keepTogether = true;
    report::Band &detalhe = r.detail();
    detalhe.height(4.5);
    for (const Coluna &c : kColunas)
        detalhe.field(c.x, 0.5, c.largura, QLatin1String(c.campo), S(c.formato), c.alinhamento,
                      report::reportFont(8));
    report::Band &resumo = r.summary();
    resumo.line(0, 0.5, largura, 0.5);
    resumo.text(0, 1.5, S("Total de Itens: ") + QString::number(s.itens.size()),
                report::reportFont(8, true));
    resumo.height(7);

    report::ReportRun run(r);
    // Every row carries the same LOTE, which is what makes the whole batch a single group. The
    // quantity goes in as a number so that the column's format can give it three decimals.
    for (const ItemSolicitacao &i : s.itens)
        run.addRow({{S("LOTE"), s.lote},
                    {S("ITEM"), i.item},
                    {S("CODIGO"), i.codigo},
                    {S("DESCRICAO"), i.descricao},
                    {S("UNID"), i.unid},
                    {S("QTD"), i.qtd}});
    return run.finish();
}

} // namespace tarvo::purchasing
