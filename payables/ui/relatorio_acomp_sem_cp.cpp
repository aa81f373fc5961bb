/*
 * Lays out three weekly reports, titles, cheques and a summary by type, on one shared frame: a
 * landscape page with a common header and five columns. Each public function builds the frame,
 * adds its groups inside the day group, sets detail and totals, and passes the rows through roda.
 * Field and group names are the column names of the row set, so the data and the layout must agree
 * on them. Groups are added from the outside in, and that order fixes the indexes used for their
 * footers.
 */
#include "payables/ui/relatorio_acomp_sem_cp.h"

#include "framework/core/format_float.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"

namespace tarvo::payables {

using namespace Qt::StringLiterals;
using report::Align;
using report::Band;
using report::BandReport;
using report::TextSource;

namespace {

const QString kValor = u"#,##0.00"_s;
constexpr int kColunas = 5;
constexpr double kEntreColunas = 3;

// A landscape page of five day columns under the shared header.
BandReport semanal(const ImpressaoAcompSemanal &p, const QString &titulo)
{
    BandReport r(report::PageSetup::a4(report::Orientation::Landscape));
    r.setColumns(kColunas, kEntreColunas);
    const double w = r.setup().contentWidthMm();
    Band &cab = r.pageHeader();
    double y = report::putStandardHeader(cab, w, {p.empresa, titulo, QString(), p.emissao});
    const report::Font f = report::reportFont(8);
    cab.text(0, y, u":: Controle Semanal ::"_s, report::reportFont(8, true), Align::Center, w)
        .text(0, y + 4,
              u"Período : "_s + p.inicio.toString(u"dd/MM/yyyy"_s) + u" à "_s +
                  p.fim.toString(u"dd/MM/yyyy"_s),
              f)
        .text(w / 2, y + 4, u"Situação : "_s + p.situacao, f)
        .line(0, y + 8.5, w, y + 8.5);
    // Leaves 1.5 mm under the rule at y + 8.5, so the columns do not touch it.
    cab.height(y + 10);
    return r;
}

// A text of the row's field, as "Dia    : 12/06/2024".
void campo(Band &b, double x, double largura, const QString &nome, const QString &modelo,
           const QString &mascara = QString(), bool negrito = true)
{
    b.field(x, 0.5, largura, nome, mascara, Align::Left, report::reportFont(7, negrito));
    // Sets the pattern on the element that field has just appended, so nothing may be added to the
    // band between these two lines.
    b.elements().back().pattern = modelo;
}

// Makes the day the outermost group, index 0. Each new day starts a column, so five days fill a
// page when each fits in one column.
void dia(BandReport &r)
{
    r.setGroup(u"DIA"_s).newColumnPerGroup = true;
    const double w = r.columnWidthMm();
    r.groupHeader().height(5).shade(0, 0, w, 5);
    campo(r.groupHeader(), 1, w - 2, u"DIA"_s, u"Dia    : %1"_s, u"dd/MM/yyyy"_s);
}

// A sum line under the value column that ends at the column's right.
void soma(Band &b, double largura, const QString &rotulo, const QString &campoValor)
{
    // The amount's box starts 22 mm from the right and is 22 mm wide, so it ends at the same edge
    // as the 18 mm amounts of detalhe, with 4 mm more for larger totals.
    const report::Font f = report::reportFont(7, true);
    b.height(5)
        .line(largura - 20, 0.3, largura, 0.3)
        .text(0, 0.8, rotulo, f)
        .sum(largura - 22, 0.8, 22, campoValor, kValor, f);
}

void filial(report::GroupLevel &g, double largura)
{
    g.grouping.keepTogether = true;
    g.header.height(4.5);
    campo(g.header, 0, largura, u"FILIAL"_s, u"Filial : %1"_s);
}

void detalhe(Band &d, double largura, const QString &nome, double larguraMeio, const QString &meio,
             const QString &valor)
{
    const report::Font f = report::reportFont(7);
    // Positions are worked out from the right edge. With largura 50 and larguraMeio 14 the amount
    // starts at 32 and the middle field at 18, while the name runs from 1 to 17, which leaves 1 mm
    // free before the middle field.
    const double valorX = largura - 18;
    const double meioX = valorX - larguraMeio;
    d.height(4)
        .field(1, 0.3, meioX - 2, nome, QString(), Align::Left, f)
        .field(meioX, 0.3, larguraMeio, meio, QString(), Align::Left, f)
        .field(valorX, 0.3, 18, valor, kValor, Align::Right, f);
}

void totalGeral(Band &b, const QString &campoValor)
{
    const report::Font f = report::reportFont(8, true);
    b.height(5).text(0, 0.5, u"Total Geral  :"_s, f).sum(24, 0.5, 28, campoValor, kValor, f);
}

// Keys each value by its column name, so the order of the columns does not matter. The order of
// the rows does: nothing here sorts them, and they must arrive by day and then by the inner groups
// for each group to print once.
report::Document roda(const BandReport &r, const db::RowSet &linhas)
{
    report::ReportRun run(r);
    for (const QVariantList &l : linhas.rows) {
        report::Row row;
        // The value is read by the column's index, so each row must hold at least as many values
        // as there are columns.
        for (qsizetype c = 0; c < linhas.columns.size(); ++c)
            row.insert(linhas.columns[c], l[c]);
        run.addRow(row);
    }
    return run.finish();
}

} // namespace

report::Document ImprimeAcompSemanalTitulos(const db::RowSet &linhas, const db::RowSet &medias,
                                            const ImpressaoAcompSemanal &p)
{
    BandReport r = semanal(p, u":: Análise Boletos/Duplicatas - CP ::"_s);
    const double w = r.columnWidthMm();
    dia(r);
    filial(r.addGroup(u"FILIAL"_s), w);
    detalhe(r.detail(), w, u"RAZAO_SOCIAL"_s, 14, u"DOC"_s, u"VR_PARCELA"_s);
    // Index 1 is the branch, the first group added after the day; groupFooter below belongs to the
    // day itself.
    soma(r.group(1).footer, w, u"Sub-total"_s, u"VR_PARCELA"_s);
    soma(r.groupFooter(), w, u"Total"_s, u"VR_PARCELA"_s);
    Band &rodape = r.pageFooter();
    totalGeral(rodape, u"VR_PARCELA"_s);
    const report::Font f = report::reportFont(8, true);
    // Must follow totalGeral, which sets the height to 5. The overall average is computed by the
    // report from the rows, while the supplier and expense averages come ready from the first row
    // of medias and are printed as fixed text.
    rodape.height(10)
        .text(60, 0.5, u"Média Diária - Total :"_s, f)
        .aggregate(96, 0.5, 28, TextSource::Average, u"VR_PARCELA"_s, kValor, f)
        .text(130, 0.5, u" - Fornecedor :"_s, f)
        .text(154, 0.5, formatFloat(kValor, medias.value(0, u"MEDIA_FORN"_s).toDouble()), f,
              Align::Right, 28)
        .text(190, 0.5, u" - Despesa    :"_s, f)
        .text(214, 0.5, formatFloat(kValor, medias.value(0, u"MEDIA_DESP"_s).toDouble()), f,
              Align::Right, 28);
    return roda(r, linhas);
}

report::Document ImprimeAcompSemanalCheques(const db::RowSet &linhas,
                                            const ImpressaoAcompSemanal &p)
{
    BandReport r = semanal(p, u":: Análise de Cheques - CP ::"_s);
    const double w = r.columnWidthMm();
    dia(r);
    // The bank gets no header or footer of its own. Its value is printed in the branch header
    // instead, in the first 18 mm before the branch.
    r.addGroup(u"BANCO"_s).grouping.keepTogether = true;
    report::GroupLevel &g = r.addGroup(u"FILIAL"_s);
    g.grouping.keepTogether = true;
    g.header.height(4.5);
    campo(g.header, 0, 18, u"BANCO"_s, u"%1 -"_s);
    campo(g.header, 18, w - 18, u"FILIAL"_s, u"%1"_s);
    detalhe(r.detail(), w, u"RAZAO_SOCIAL"_s, 10, u"CHEQUE_ID"_s, u"VALOR_CHEQ"_s);
    soma(g.footer, w, u"Sub-total"_s, u"VALOR_CHEQ"_s);
    soma(r.groupFooter(), w, u"Total"_s, u"VALOR_CHEQ"_s);
    totalGeral(r.pageFooter(), u"VALOR_CHEQ"_s);
    return roda(r, linhas);
}

report::Document ImprimeAcompSemanalSintetico(const db::RowSet &linhas,
                                              const ImpressaoAcompSemanal &p)
{
    BandReport r = semanal(p, u":: Análise Sintética - Títulos/Cheques - CP ::"_s);
    const double w = r.columnWidthMm();
    dia(r);
    filial(r.addGroup(u"FILIAL"_s), w);
    const report::Font f = report::reportFont(7);
    // The type ends 2 mm before the amount: with a width of 50 it runs from 1 to 30 and the amount
    // from 32 to 50.
    r.detail()
        .height(4)
        .field(1, 0.3, w - 21, u"TIPO"_s, QString(), Align::Left, f)
        .field(w - 18, 0.3, 18, u"VALOR"_s, kValor, Align::Right, f);
    soma(r.group(1).footer, w, u"Sub-total"_s, u"VALOR"_s);
    soma(r.groupFooter(), w, u"Total"_s, u"VALOR"_s);
    totalGeral(r.pageFooter(), u"VALOR"_s);
    return roda(r, linhas);
}

} // namespace tarvo::payables
