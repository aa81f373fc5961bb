/*
 * Lays out sales grouped by class, city or manufacturer as a landscape report: page header, group
 * bands, a detail line per row and a closing summary. DesenhaVendasGrupo defines the bands first
 * and then feeds in rows, whose values the bands pick up by column name, so a column renamed in
 * the queries must be renamed here too. One column table serves headings, figures, group sums and
 * summary, which keeps them aligned. The summary figures are added up beforehand from the row sets
 * and written as fixed text.
 */
#include "reports/group_sales.h"

#include "framework/core/format_float.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

constexpr double kLinha = 4.0;
// Usable width: the 297 of a landscape A4 less the margins of 10 on both sides in the class
// report. The last column ends exactly here (260 + 17).
constexpr double kLargura = 277.0;
const QString kValor = u"#,##0.00"_s;
const QString kQtd = u"0.000"_s;

// soma marks figures that can be added across rows. Unit averages and the percentage are ratios,
// whose sum would mean nothing, so group footers leave them blank.
struct Coluna {
    double x, largura;
    QString titulo, campo, mascara;
    bool soma;
};

// Built on the first call and kept afterwards, so references into the list stay valid. The order
// matters: resumo picks columns by index.
const QList<Coluna> &colunas()
{
    static const QList<Coluna> c = {
        {92, 22, u"Qtd.Total"_s, u"PESO"_s, kQtd, true},
        {116, 24, u"Venda Liq."_s, u"VENDASLIQ"_s, kValor, true},
        {142, 24, u"Venda Bru."_s, u"VENDASBRU"_s, kValor, true},
        {168, 18, u"Un.Méd."_s, u"UNITMEDVDA"_s, kValor, false},
        {188, 24, u"Custo"_s, u"CUSTO"_s, kValor, true},
        {214, 18, u"Un.Méd."_s, u"UNITMEDCUS"_s, kValor, false},
        {234, 24, u"Lucro Bruto"_s, u"LIQBRUTO"_s, kValor, true},
        {260, 17, u"%Rent."_s, u"PERC"_s, kValor, false}};
    return c;
}

// The class report has one title for both forms, so its case leaves the switch for the final
// return.
QString tituloDe(GrupoVendas g, bool analitico)
{
    switch (g) {
    case GrupoVendas::Cidade:
        return analitico ? u"Relatório de Vendas por Cidade - Analítico"_s
                         : u"Relatório de Vendas por Cidade - Sintético"_s;
    case GrupoVendas::Fabricante:
        return analitico ? u"Relatório de Vendas por Fabricante - Analítico"_s
                         : u"Relatório de Vendas por Fabricante - Sintético"_s;
    case GrupoVendas::Classe:
        break;
    }
    return u"Relatório de Vendas por Classe de Produtos"_s;
}

QString primeiraColuna(GrupoVendas g)
{
    return g == GrupoVendas::Cidade       ? u"Cidade"_s
           : g == GrupoVendas::Fabricante ? u"Fabricante"_s
                                          : u"Classe"_s;
}

// Takes up kLinha + 0.5 below y, which the caller's band height must cover. In the page header y
// is 17, so the lower rule falls at 21.5 within a band of 22.5.
void titulos(report::Band &b, double y, const QString &primeira)
{
    const report::Font negrito = report::fixedFont(8, true);
    b.line(0, y, kLargura, y);
    b.text(0, y + 0.5, primeira, negrito);
    for (const Coluna &c : colunas())
        b.text(c.x, y + 0.5, c.titulo, negrito, report::Align::Right, c.largura);
    b.line(0, y + kLinha + 0.5, kLargura, y + kLinha + 0.5);
}

void cabecalho(report::Band &b, GrupoVendas g, bool analitico, const CabecalhoVendasGrupo &cab)
{
    const report::Font negrito = report::fixedFont(9, true);
    const bool classe = g == GrupoVendas::Classe;
    const QString periodo = classe ? cab.dtIni.toString(u"dd/MM/yyyy"_s) + u" a "_s +
                                         cab.dtFim.toString(u"dd/MM/yyyy"_s)
                                   : cab.dtIni.toString(u"dd/MM/yyyy"_s) + u" à "_s +
                                         cab.dtFim.toString(u"dd/MM/yyyy"_s);
    b.text(0, 0, u":: ERP - Tarvo ::"_s, negrito);
    b.text(180, 0,
           (classe ? u"Emitido em: "_s : u"Emissão: "_s) +
               cab.emissao.toString(u"dd/MM/yyyy hh:mm"_s),
           negrito, report::Align::Right, 97);
    b.text(0, kLinha, tituloDe(g, analitico), negrito);
    b.pageNumber(180, kLinha, 97, classe ? u"Página: %1"_s : u"Página : %1"_s,
                 report::Align::Right, negrito);
    b.text(0, 2 * kLinha, (classe ? u"Filial: "_s : u"Filial  : "_s) + cab.filial, negrito,
           report::Align::Left, 130);
    b.text(140, 2 * kLinha, u"Período: "_s + periodo, negrito, report::Align::Left, 137);
    b.text(0, 3 * kLinha, u"Vendedor: "_s + cab.vendedores, negrito, report::Align::Left, 130);
    b.text(140, 3 * kLinha,
           (classe ? u"Tipo Movto: "_s : u"Tipo de Movimento: "_s) + cab.tipoMovimento, negrito,
           report::Align::Left, 137);
    // The analytic city and manufacturer reports print the headings in each group header instead,
    // with the product as first column, so here they are left out and the band shrinks from 22.5
    // to 17.
    const bool comTitulos = classe || !analitico;
    if (comTitulos)
        titulos(b, 4 * kLinha + 1, primeiraColuna(g));
    b.height(comTitulos ? 5 * kLinha + 2.5 : 4 * kLinha + 1);
}

// Binds field names that are resolved against each row added later. The prefix lets one row feed
// two lines: G_PESO is the class's quantity, PESO the product's.
void linhaFiguras(report::Band &b, const QString &prefixo, const report::Font &fonte)
{
    b.field(0, 0, 90, prefixo + u"DESCRICAO"_s, QString(), report::Align::Left, fonte);
    for (const Coluna &c : colunas())
        b.field(c.x, 0, c.largura, prefixo + c.campo, c.mascara, report::Align::Right, fonte);
}

struct Totais {
    double qtd = 0, liquida = 0, bruta = 0, custo = 0, lucro = 0;
};

// An empty set gives zeros, so whoever divides by these totals has to guard against it.
Totais totaisDe(const db::RowSet &rows)
{
    Totais t;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        t.qtd += rows.value(i, u"PESO"_s).toDouble();
        t.liquida += rows.value(i, u"VENDASLIQ"_s).toDouble();
        t.bruta += rows.value(i, u"VENDASBRU"_s).toDouble();
        t.custo += rows.value(i, u"CUSTO"_s).toDouble();
        t.lucro += rows.value(i, u"LIQBRUTO"_s).toDouble();
    }
    return t;
}

void resumo(report::Band &b, GrupoVendas g, bool analitico, const Totais &t)
{
    const report::Font negrito = report::fixedFont(8, true);
    // The index is a position in colunas(), which puts a total under its own column with the same
    // mask: 4 is the cost, 6 the gross profit.
    const auto figura = [&](int coluna, double valor, double y) {
        const Coluna &c = colunas().at(coluna);
        b.text(c.x, y, formatFloat(c.mascara, valor), negrito, report::Align::Right, c.largura);
    };
    b.line(0, 0.2, kLargura, 0.2);
    b.text(0, 1,
           g == GrupoVendas::Classe ? u"Total Geral"_s
           : analitico              ? u"Total Geral:"_s
                                    : u"Total:"_s,
           negrito);
    figura(0, t.qtd, 1);
    figura(4, t.custo, 1);
    figura(6, t.lucro, 1);
    // Manufacturers get the net and gross totals as labelled lines at the left instead of under
    // their columns, and no margin per unit, hence the early return.
    if (g == GrupoVendas::Fabricante) {
        b.text(0, 1 + kLinha, u"Total Liq.:"_s, negrito);
        b.text(30, 1 + kLinha, formatFloat(kValor, t.liquida), negrito, report::Align::Right, 40);
        b.text(0, 1 + 2 * kLinha, u"Total Bruto:"_s, negrito);
        b.text(30, 1 + 2 * kLinha, formatFloat(kValor, t.bruta), negrito, report::Align::Right,
               40);
        b.text(0, 1 + 3 * kLinha, u"Venda Liq. = Venda Bruta - Desconto Venda"_s,
               report::fixedFont(8));
        b.height(1 + 4 * kLinha);
        return;
    }
    figura(1, t.liquida, 1);
    figura(2, t.bruta, 1);
    b.text(0, 1 + kLinha, u"Margem Qtd.:"_s, negrito);
    // Profit per unit sold: 500 over 200 units gives 2.5. A zero quantity, as in an empty report,
    // prints as 0 instead of dividing.
    b.text(30, 1 + kLinha, formatFloat(kValor, t.qtd == 0 ? 0 : t.lucro / t.qtd), negrito,
           report::Align::Right, 40);
    b.text(0, 1 + 2 * kLinha, u"Venda Liq. = Venda Bruta - Desconto Venda"_s,
           report::fixedFont(8));
    b.text(0, 1 + 3 * kLinha,
           g == GrupoVendas::Cidade && analitico ? u"Margem Qtd. = Lucro Bruto / Qtd"_s
                                                 : u"Margem Qtd. = Lucro Bruto / Qtd."_s,
           report::fixedFont(8));
    b.height(1 + 4 * kLinha);
}

report::Row linhaDe(const db::RowSet &rows, qsizetype i, const QString &prefixo = QString())
{
    report::Row row;
    for (qsizetype c = 0; c < rows.columns.size(); ++c)
        row.insert(prefixo + rows.columns[c], rows.rows[i].value(c));
    return row;
}

} // namespace

report::Document DesenhaVendasGrupo(GrupoVendas g, bool analitico, const db::RowSet &grupos,
                                    const db::RowSet &produtos,
                                    const CabecalhoVendasGrupo &cab)
{
    const report::Font fonte = report::fixedFont(8);
    // The smaller margin leaves 284.3 across, so kLargura fits in either case.
    const double margem = g == GrupoVendas::Classe ? 10 : 6.35;
    report::BandReport r(
        report::PageSetup::a4(report::Orientation::Landscape).margins(margem, margem, margem,
                                                                      margem));
    cabecalho(r.pageHeader(), g, analitico, cab);
    const QString chave = g == GrupoVendas::Cidade       ? u"COD_CID"_s
                          : g == GrupoVendas::Fabricante ? u"COD_FABRIC"_s
                                                         : u"COD_CLASSES"_s;
    const bool classe = g == GrupoVendas::Classe;
    r.detail().height(kLinha);
    linhaFiguras(r.detail(), QString(), fonte);
    if (analitico) {
        // Groups follow the key, so products of one group must arrive next to each other. City and
        // manufacturer groups are asked to stay on one page, while a class may run over several.
        r.setGroup(chave).keepTogether = !classe;
        report::Band &h = r.groupHeader();
        if (classe) {
            h.height(kLinha + 0.5);
            linhaFiguras(h, u"G_"_s, report::fixedFont(8, true));
            h.line(0, kLinha + 0.2, kLargura, kLinha + 0.2);
        } else {
            // The name sits at 0.5 and the headings run from 5 to 9.5, inside a height of 11.
            h.height(2 * kLinha + 3)
                .field(0, 0.5, 120, g == GrupoVendas::Cidade ? u"CID_DESC"_s : u"DESC_FABRIC"_s,
                       QString(), report::Align::Left, report::fixedFont(9, true));
            titulos(h, kLinha + 1, u"Produto"_s);
            report::Band &f = r.groupFooter();
            f.height(kLinha + 1).line(0, 0.2, kLargura, 0.2).text(0, 0.5, u"Total:"_s,
                                                                  report::fixedFont(8, true));
            for (const Coluna &c : colunas())
                if (c.soma)
                    f.sum(c.x, 0.5, c.largura, c.campo, c.mascara, report::fixedFont(8, true));
        }
    } else if (!classe) {
        // With one row per key, each row forms its own group, and the header serves just to draw a
        // thin rule above it.
        r.setGroup(chave).keepTogether = true;
        r.groupHeader().height(0.6).line(0, 0.3, kLargura, 0.3, 0.1);
    }
    // Class totals come from the class rows even in the analytic report: product costs lack the
    // purchase-price fallback, so their sum could disagree with the class lines printed above
    // them. The other analytic reports print product rows, so those are summed.
    resumo(r.summary(), g, analitico, totaisDe(classe || !analitico ? grupos : produtos));
    report::ReportRun run(r);
    if (!analitico) {
        for (qsizetype i = 0; i < grupos.size(); ++i)
            run.addRow(linhaDe(grupos, i));
    } else {
        // A class's line is printed above its products, from the class's own figures.
        QHash<QString, qsizetype> classes;
        // Keys are compared as text, so the match does not depend on the type each query returns
        // for the code. Should a key repeat, the last row wins.
        for (qsizetype i = 0; i < grupos.size(); ++i)
            classes.insert(grupos.value(i, chave).toString(), i);
        for (qsizetype i = 0; i < produtos.size(); ++i) {
            report::Row row = linhaDe(produtos, i);
            if (classe) {
                const qsizetype k = classes.value(produtos.value(i, chave).toString(), -1);
                // Both sets share column names, so without the prefix the class's figures would
                // replace the product's. A product whose class is not found is still printed, just
                // without G_ values.
                if (k >= 0)
                    row.insert(linhaDe(grupos, k, u"G_"_s));
            }
            run.addRow(row);
        }
    }
    return run.finish();
}

} // namespace tarvo::reports
