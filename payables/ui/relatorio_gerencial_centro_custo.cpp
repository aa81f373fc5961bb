/*
 * Lays out the cost-centre report as two grouped tables and one page of charts. The tables share
 * the header, the figure columns and the total lines, and differ in the group key, the leading
 * columns and how the comparison is totalled. Each sets up its bands first and then hands them to
 * roda, which feeds the rows in the order received, so rows of one group must arrive together. The
 * chart page has no rows and draws everything in its summary band.
 */
#include "payables/ui/relatorio_gerencial_centro_custo.h"

#include "framework/core/format_float.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "framework/report/ui/chart_view.h"

namespace tarvo::payables {

using namespace Qt::StringLiterals;
using report::Align;
using report::Band;
using report::BandReport;
using report::TextSource;

namespace {

const QString kValor = u"#,0.00;-#,0.00"_s;

// Columns of the figures, shared by both layouts.
constexpr double kTotalX = 96;
// Each figure column begins 2 mm after the previous one ends: 96 + 26 = 122 gives 124, 150 gives
// 152, 170 gives 172, and the last ends at 190. Changing a width means moving every column to its
// right.
constexpr double kComparadoX = 124;
constexpr double kPercX = 152;
constexpr double kRepX = 172;
constexpr double kLargura = 26;
constexpr double kLarguraPerc = 18;

QString data(const QDate &d)
{
    return d.toString(u"dd/MM/yyyy"_s);
}

// The standard header, the filter lines and the column titles.
void cabecalho(BandReport &r, const ImpressaoGerencial &p, const QString &titulo,
               const QStringList &primeiras)
{
    Band &cab = r.pageHeader();
    const double w = r.setup().contentWidthMm();
    double y = report::putStandardHeader(cab, w, {p.empresa, titulo, QString(), p.emissao});
    const report::Font f = report::reportFont(8);
    cab.text(0, y, u"Filial: "_s + p.filial, f)
        .text(w / 2, y, u"Títulos : "_s + p.titulos, f)
        .text(0, y + 4, u"Centro de Custo: "_s + p.centros, f)
        .text(w / 2, y + 4, u"Regime  : "_s + p.regime, f)
        .text(0, y + 8, u"Período: "_s + data(p.inicio) + u" à "_s + data(p.fim), f)
        .text(w / 2, y + 8,
              u"Comparado com: "_s + data(p.inicioComparacao) + u" à "_s + data(p.fimComparacao),
              f);
    // Clears the last filter line, at y + 8, by 5 mm.
    y += 13;
    const report::Font fb = report::reportFont(8, true);
    double x = 0;
    for (const QString &t : primeiras) {
        cab.text(x, y, t, fb);
        // The step depends on the caption's text: "Ano" takes 14 mm so that the next title stands
        // over the MES field, which the centre/month layout puts at 14. Rewording that caption
        // would shift the titles away from their fields.
        x += t == u"Ano"_s ? 14 : 30;
    }
    cab.text(kTotalX, y, u"Vr.Total"_s, fb, Align::Right, kLargura)
        .text(kComparadoX, y, u"Vr.Comparado"_s, fb, Align::Right, kLargura)
        .text(kPercX, y, u"%Comp."_s, fb, Align::Right, kLarguraPerc)
        .text(kRepX, y, u"%Repres."_s, fb, Align::Right, kLarguraPerc)
        .line(0, y + 4.5, w, y + 4.5);
    cab.height(y + 6);
}

// Adds the four figures to a detail band. Both percentages arrive ready in the rows and use the
// money mask, so they print without a percent sign.
void figuras(Band &d)
{
    const report::Font f = report::reportFont(8);
    d.field(kTotalX, 0.5, kLargura, u"VR_TOTAL"_s, kValor, Align::Right, f)
        .field(kComparadoX, 0.5, kLargura, u"VR_COMPARADO"_s, kValor, Align::Right, f)
        .field(kPercX, 0.5, kLarguraPerc, u"PERC_COMPARATIVO"_s, kValor, Align::Right, f)
        .field(kRepX, 0.5, kLarguraPerc, u"PERC_REP"_s, kValor, Align::Right, f);
}

// A total line: VR_TOTAL summed, the comparison as given, PERC_COMPARATIVO averaged.
void total(Band &b, double largura, const QString &rotulo,
           const std::function<void(Band &, const report::Font &)> &comparado)
{
    // The comparison cell is left to the callback because it can be a sum, the last row's value or
    // a fixed text, while the rest of the line is the same in each case.
    const report::Font f = report::reportFont(8, true);
    b.height(6)
        .line(kTotalX, 0.5, largura, 0.5)
        .text(kTotalX - 50, 1.5, rotulo, f, Align::Right, 48)
        .sum(kTotalX, 1.5, kLargura, u"VR_TOTAL"_s, kValor, f);
    comparado(b, f);
    // The average is taken over the rows' percentages, not recomputed from the two totals: rows of
    // 10 and 30 give 20 whatever their amounts. PERC_REP gets no total.
    b.aggregate(kPercX, 1.5, kLarguraPerc, TextSource::Average, u"PERC_COMPARATIVO"_s, kValor, f);
}

void somaComparado(Band &b, const report::Font &f)
{
    b.sum(kComparadoX, 1.5, kLargura, u"VR_COMPARADO"_s, kValor, f);
}

// Copies each row under its column names, unformatted, since the masks in the bands do the
// formatting. Rows are indexed directly, so each must hold at least as many values as there are
// columns.
report::Document roda(const BandReport &r, const db::RowSet &linhas)
{
    report::ReportRun run(r);
    for (const QVariantList &l : linhas.rows) {
        report::Row row;
        for (qsizetype c = 0; c < linhas.columns.size(); ++c)
            row.insert(linhas.columns[c], l[c]);
        run.addRow(row);
    }
    return run.finish();
}

} // namespace

report::Document ImprimeGerencialMesCentro(const db::RowSet &linhas, const ImpressaoGerencial &p)
{
    BandReport r(report::PageSetup::a4());
    const double w = r.setup().contentWidthMm();
    cabecalho(r, p, u"Gerencial por Centro de Custo: Mês/Centro de Custo"_s,
              {u"Centro de Custo"_s});
    // The key is the month and year together, so the same month of two years forms two groups. The
    // header prints MES and ANO separately.
    r.setGroup(u"PERIODO"_s).keepTogether = true;
    const report::Font fg = report::reportFont(9, true);
    r.groupHeader()
        .height(6)
        .field(0, 1, 30, u"MES"_s, {}, Align::Left, fg)
        .field(32, 1, 14, u"ANO"_s, {}, Align::Left, fg);
    Band &d = r.detail();
    // Indented 4 mm under the month; the name ends at 94, just before the total column at 96.
    d.height(4.5).field(4, 0.5, 90, u"CENTRO_CUSTO"_s, {}, Align::Left, report::reportFont(8));
    figuras(d);
    total(r.groupFooter(), w, u"Total"_s, somaComparado);
    total(r.summary(), w, u"TOTAL GERAl :"_s, somaComparado);
    return roda(r, linhas);
}

report::Document ImprimeGerencialCentroMes(const db::RowSet &linhas, const ImpressaoGerencial &p,
                                           std::optional<double> comparadoLivre)
{
    BandReport r(report::PageSetup::a4());
    const double w = r.setup().contentWidthMm();
    cabecalho(r, p, u"Gerencial por Centro de Custo: Centro de Custo/Mês"_s, {u"Ano"_s, u"Mês"_s});
    r.setGroup(u"CENTRO_CUSTO"_s);
    const report::Font fg = report::reportFont(9, true);
    r.groupHeader().height(6).field(0, 1, 120, u"CENTRO_CUSTO"_s, {}, Align::Left, fg);
    Band &d = r.detail();
    const report::Font f = report::reportFont(8);
    d.height(4.5)
        .field(0, 0.5, 12, u"ANO"_s, {}, Align::Left, f)
        .field(14, 0.5, 40, u"MES"_s, {}, Align::Left, f);
    figuras(d);
    // Tests whether a free comparison was given, not its value: a comparison of 0 still takes the
    // second path and prints as zero.
    if (!comparadoLivre) {
        total(r.groupFooter(), w, u"Total mês:"_s, somaComparado);
        total(r.summary(), w, u"TOTAL GERAL :"_s, somaComparado);
        return roda(r, linhas);
    }
    // The centre shows the comparison of its last row: values of 50, 80 and 120 print 120, where a
    // sum would print 250. The order of rows within a centre therefore matters here.
    total(r.groupFooter(), w, u"Total mês:"_s, [](Band &b, const report::Font &fb) {
        b.aggregate(kComparadoX, 1.5, kLargura, TextSource::Last, u"VR_COMPARADO"_s, kValor, fb);
    });
    const QString texto = formatFloat(kValor, *comparadoLivre);
    // The grand total is text formatted beforehand. Capturing it by reference works because total
    // calls the function before it returns.
    total(r.summary(), w, u"TOTAL GERAL :"_s, [&texto](Band &b, const report::Font &fb) {
        b.text(kComparadoX, 1.5, texto, fb, Align::Right, kLargura);
    });
    return roda(r, linhas);
}

report::Document ImprimeGraficosGerencial(const report::Chart &barras, const report::Chart &pizza,
                                          const report::Chart &linhas, const ImpressaoGerencial &p)
{
    BandReport r(report::PageSetup::a4(report::Orientation::Landscape));
    const double w = r.setup().contentWidthMm();
    Band &cab = r.pageHeader();
    double y = report::putStandardHeader(cab, w,
                                         {p.empresa,
                                          u"Gerencial por Centro de Custo: Análise por Gráficos"_s,
                                          QString(), p.emissao});
    const report::Font f = report::reportFont(8);
    cab.text(0, y, u"Filial: "_s + p.filial + u"   Centro de Custo: "_s + p.centros, f)
        .text(0, y + 4,
              u"Títulos : "_s + p.titulos + u"   Regime  : "_s + p.regime + u"   Período: "_s +
                  data(p.inicio) + u" à "_s + data(p.fim) + u"   Comparado com: "_s +
                  data(p.inicioComparacao) + u" à "_s + data(p.fimComparacao),
              f);
    cab.height(y + 9);
    // Two equal halves with 4 mm between them: a width of 280 gives 138 each, the pie starting at
    // 142 and ending at 280.
    const double metade = (w - 4) / 2;
    // The line chart starts at 84, 4 mm under the upper pair, and ends at 164, inside the band's
    // 170.
    r.summary()
        .height(170)
        .add({report::chartElement(barras, 0, 0, metade, 80)})
        .add({report::chartElement(pizza, metade + 4, 0, metade, 80)})
        .add({report::chartElement(linhas, 0, 84, w, 80)});
    // No row is added; finishing the run is enough to bring out the header and the summary with
    // the charts.
    return report::ReportRun(r).finish();
}

} // namespace tarvo::payables
