/*
 * Turns a declarative fiscal layout (filters, legend, columns, groups, summary) and a row set into
 * a paged, banded report. MontaLayoutFiscal sets up the page header, group bands, detail and
 * summary first, and only then feeds the rows to the run. The helpers above it draw titles, sums
 * and fixed lines on whatever band they are given; those that can take a variable height return
 * it, so the caller can move its own y and size the band. ComColuna stands apart: it adds a
 * computed column to a row set.
 */
#include "invoicing/layout_fiscal.h"

#include "framework/report/standard_header.h"

#include <algorithm>
#include <cmath>

namespace tarvo::invoicing {

namespace {

using report::Align;
using report::Band;

// The field every row carries once, so that a sum of it counts the rows.
const QString kUm = QStringLiteral("__UM");
// Millimetres from one text line to the next in filters, sums, fixed lines and detail; column
// titles and the legend use a tighter 3.5.
const double kLinha = 4.0;
const double kXLegenda = 120; // the legend of codes on the right of the filters

report::Font fonte(bool bold = false)
{
    return report::fixedFont(7, bold);
}

// A title may hold line breaks; each part goes 3.5 mm below the previous one, in the column's own
// box and alignment, so shorter titles leave their lower lines blank.
void titulosColunas(Band &band, double y, const std::vector<ColunaFiscal> &colunas)
{
    for (const ColunaFiscal &c : colunas) {
        const QStringList lines = c.titulo.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i)
            band.text(c.x, y + i * 3.5, lines.at(i), fonte(true), c.alinhamento, c.largura);
    }
}

// The tallest title decides the height reserved for all of them: "Base\nICMS" counts as 2. It
// starts at 1, so an empty column list still reserves a line.
int linhasTitulo(const std::vector<ColunaFiscal> &colunas)
{
    int n = 1;
    for (const ColunaFiscal &c : colunas)
        n = std::max(n, int(c.titulo.count(QLatin1Char('\n'))) + 1);
    return n;
}

// Group footers sum every column marked soma; the report summary also requires noResumo. The
// overlap test and the drawing both ask here, so they agree on which columns count.
bool somada(const ColunaFiscal &c, report::TextSource source)
{
    return c.soma && (c.noResumo || source != report::TextSource::ReportSum);
}

// Where a label painted from the left edge ends, its trailing blanks left out: the fixed face
// takes 0.6 of its size a character.
double fimDoRotulo(const QString &label)
{
    qsizetype n = label.size();
    while (n > 0 && label.at(n - 1).isSpace())
        --n;
    // Points become millimetres through 25.4 / 72: at 7 pt, ten characters end at 10 * 0.6 * 7 *
    // 25.4 / 72, about 14.8 mm.
    return double(n) * 0.6 * fonte(true).pointSize * 25.4 / 72.0;
}

// Whether the label ends before the first summed column's box.
bool rotuloAntesDasSomas(const QString &label, const std::vector<ColunaFiscal> &colunas,
                         report::TextSource source)
{
    // One millimetre of air is required after the label. Every summed column is checked, so the
    // columns need not be sorted by x.
    const double fim = fimDoRotulo(label);
    for (const ColunaFiscal &c : colunas)
        if (somada(c, source) && c.x < fim + 1.0)
            return false;
    return true;
}

// The sums of the summed columns, under their columns, after the label; a label that would run
// into the first column's sum takes a line of its own above them. Gives the lines taken.
int somas(Band &band, double y, const QString &label, const std::vector<ColunaFiscal> &colunas,
          report::TextSource source)
{
    band.text(0, y, label, fonte(true));
    const int linhas = rotuloAntesDasSomas(label, colunas, source) ? 1 : 2;
    const double ys = y + double(linhas - 1) * kLinha;
    // somaDe lets a column print one field in the detail and sum another; when it is empty the
    // printed field is summed.
    for (const ColunaFiscal &c : colunas)
        if (somada(c, source))
            band.sum(c.x, ys, c.largura, c.somaDe.isEmpty() ? c.campo : c.somaDe, c.mascara,
                     fonte(true), source);
    return linhas;
}

// The fixed lines from `y`, a line each; gives the height they took.
double linhasFixas(Band &band, double y, const std::vector<LinhaFixa> &linhas,
                   report::TextSource source)
{
    // A piece with a campo prints its sum and ignores texto; one with neither prints nothing. An
    // empty line still takes its height, so it works as a spacer.
    for (const LinhaFixa &linha : linhas) {
        for (const PecaLinha &p : linha) {
            if (p.campo.isEmpty()) {
                if (!p.texto.isEmpty())
                    band.text(p.x, y, p.texto, fonte(true), p.alinhamento, p.largura);
            } else
                band.sum(p.x, y, p.largura, p.campo, p.mascara, fonte(true), source);
        }
        y += kLinha;
    }
    return double(linhas.size()) * kLinha;
}

bool temSomaResumo(const std::vector<ColunaFiscal> &colunas)
{
    for (const ColunaFiscal &c : colunas)
        if (c.soma && c.noResumo)
            return true;
    return false;
}

bool temSoma(const std::vector<ColunaFiscal> &colunas)
{
    for (const ColunaFiscal &c : colunas)
        if (c.soma)
            return true;
    return false;
}

} // namespace

db::RowSet ComColuna(db::RowSet rows, const QString &column,
                     const std::function<QVariant(const db::RowSet &, qsizetype)> &value)
{
    // All values are computed before the row set is touched, so the callback sees the original
    // columns and rows whichever row it is asked about.
    QList<QVariant> values;
    for (qsizetype i = 0; i < rows.size(); ++i)
        values << value(rows, i);
    rows.columns << column.toUpper();
    // The value goes at the end of each row, so it lines up with the new column only if the row
    // held exactly one value per existing column.
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows.rows[i] << values.at(i);
    return rows;
}

report::Document MontaLayoutFiscal(const LayoutFiscal &layout, const db::RowSet &rows,
                                   const EmissaoFiscal &emissao)
{
    report::BandReport r(report::PageSetup::a4(layout.paisagem ? report::Orientation::Landscape
                                                               : report::Orientation::Portrait));
    const double width = r.setup().contentWidthMm();
    Band &header = r.pageHeader();
    double y = report::putStandardHeader(header, width,
                                         {emissao.empresa, layout.titulo, {}, emissao.quando});
    const double topo = y;
    // The values stop before the legend on their right.
    const double larguraValor = (layout.legenda.isEmpty() ? width : kXLegenda - 2) - 22;
    // Precedence is page number, then field, then fixed value. Without rows there is nothing to
    // read a field from, so valor is printed instead.
    for (const FiltroFiscal &filtro : layout.filtros) {
        header.text(0, y, filtro.rotulo, fonte(true));
        if (filtro.pagina)
            header.pageNumber(22, y, larguraValor, QStringLiteral("%1"), Align::Left, fonte());
        else if (!filtro.campo.isEmpty() && !rows.isEmpty())
            header.field(22, y, larguraValor, filtro.campo, QString(), Align::Left, fonte());
        else
            header.text(22, y, filtro.valor, fonte());
        y += kLinha;
    }
    for (qsizetype i = 0; i < layout.legenda.size(); ++i)
        header.text(kXLegenda, topo + double(i) * 3.5, layout.legenda.at(i), fonte());
    y = std::max(y, topo + double(layout.legenda.size()) * 3.5);
    header.line(0, y + 0.5, width, y + 0.5);
    titulosColunas(header, y + 1.5, layout.colunas);
    y += 1.5 + linhasTitulo(layout.colunas) * 3.5;
    header.line(0, y + 0.5, width, y + 0.5);
    header.height(y + 1.5);

    // The first level uses group 0 and is configured through setGroup; each later one is added
    // with its field, in the order of layout.grupos.
    for (std::size_t level = 0; level < layout.grupos.size(); ++level) {
        const GrupoFiscal &g = layout.grupos[level];
        report::GroupLevel &group = level == 0 ? r.group(0) : r.addGroup(g.campo);
        if (level == 0)
            r.setGroup(g.campo).keepTogether = g.juntos;
        else
            group.grouping.keepTogether = g.juntos;
        if (!g.rotulo.isEmpty() || !g.campoTitulo.isEmpty()) {
            group.header.height(kLinha + 1);
            if (!g.rotulo.isEmpty())
                group.header.text(0, 0.5, g.rotulo, fonte(true));
            // Without a label the title moves to the left edge; without campoTitulo the grouping
            // field itself is shown.
            group.header.field(g.rotulo.isEmpty() ? 0 : 22, 0.5, 120,
                               g.campoTitulo.isEmpty() ? g.campo : g.campoTitulo, QString(),
                               Align::Left, fonte(true));
            if (!g.campoExtra.isEmpty())
                group.header.text(60, 0.5, g.rotuloExtra, fonte(true))
                    .field(72, 0.5, 40, g.campoExtra, QString(), Align::Left, fonte(true));
        }
        // fy is the footer height used so far; zero means nothing was printed, and then no height
        // is set. Totals on one line give 5, and two fixed lines after them give 13.
        double fy = 0;
        if (!g.rotuloTotais.isEmpty()) {
            group.footer.line(0, 0.3, width, 0.3);
            fy = double(somas(group.footer, 1, g.rotuloTotais, layout.colunas,
                              report::TextSource::Sum)) *
                     kLinha +
                 1;
        }
        if (!g.linhasRodape.empty())
            fy = (fy > 0 ? fy : 1) + linhasFixas(group.footer, fy > 0 ? fy : 1, g.linhasRodape,
                                                 report::TextSource::Sum);
        if (!g.campoRodape.isEmpty()) {
            group.footer.text(0, fy + 0.5, g.rotuloRodape, fonte(true))
                .field(22, fy + 0.5, 150, g.campoRodape, QString(), Align::Left, fonte());
            fy += kLinha;
        }
        if (fy > 0)
            group.footer.height(fy + 1);
    }

    Band &detail = r.detail();
    detail.height(kLinha);
    for (const ColunaFiscal &c : layout.colunas) {
        if (c.campo.isEmpty())
            detail.text(c.x, 0.3, c.fixo, fonte(), c.alinhamento, c.largura);
        else
            detail.field(c.x, 0.3, c.largura, c.campo, c.mascara, c.alinhamento, fonte());
    }
    // Hiding acts only at print time: the row has still been added to the run with its kUm of 1,
    // so this does not filter the data.
    if (layout.detalheVisivel)
        detail.beforePrint([visivel = layout.detalheVisivel](Band &band, const report::Row &row) {
            if (visivel(row))
                return;
            band.height(0);
            for (report::BandItem &item : band.elements())
                item.visible = false;
        });

    // Without rotuloTotal neither the column sums nor linhasResumo are printed.
    const bool sums =
        !layout.rotuloTotal.isEmpty() && (temSoma(layout.colunas) || !layout.linhasResumo.empty());
    if (sums || !layout.rotuloContagem.isEmpty() || !layout.textosResumo.isEmpty()) {
        Band &summary = r.summary();
        double sy = 1.0;
        summary.line(0, 0.5, width, 0.5);
        if (!layout.rotuloContagem.isEmpty()) {
            summary.text(0, sy, layout.rotuloContagem, fonte(true))
                .sum(30, sy, 15, kUm, QStringLiteral("0"), fonte(true),
                     report::TextSource::ReportSum);
            sy += kLinha;
        }
        if (sums) {
            // Fixed lines that carry the summary's sums print their own labels.
            if (temSomaResumo(layout.colunas)) {
                sy += double(somas(summary, sy, layout.rotuloTotal, layout.colunas,
                                   report::TextSource::ReportSum)) *
                      kLinha;
            }
            sy += linhasFixas(summary, sy, layout.linhasResumo, report::TextSource::ReportSum);
        }
        // The texts line up after the longest of their labels, at 30 mm when they all fit.
        double xTexto = 30;
        // A 19-character label ends near 28.2 mm and keeps the texts at 30; one of 20 ends near
        // 29.6 and moves them all to 32.
        for (const auto &par : layout.textosResumo)
            xTexto = std::max(xTexto, std::ceil(fimDoRotulo(par.first) + 1.5));
        for (const auto &[label, text] : layout.textosResumo) {
            summary.text(0, sy, label, fonte(true)).text(xTexto, sy, text, fonte(true));
            sy += kLinha;
        }
        summary.height(sy + 1);
    }

    report::ReportRun run(r);
    for (const QVariantList &values : rows.rows) {
        report::Row row;
        // value(c) gives an invalid QVariant when a row is shorter than the column list, where
        // at(c) would be out of range.
        for (qsizetype c = 0; c < rows.columns.size(); ++c)
            row.insert(rows.columns.at(c), values.value(c));
        // The summary's row count sums this field, so each row must carry it.
        row.insert(kUm, 1);
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::invoicing
