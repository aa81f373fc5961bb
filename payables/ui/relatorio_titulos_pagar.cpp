/*
 * Builds the printed payables reports (open, overdue, by due date, by issue date, by payment) from
 * rows the caller has already read. Each public function lays out the bands of an A4 BandReport
 * and hands it to roda, which feeds the rows and returns the finished document. In the page header
 * a running y in millimetres passes from the standard header through the filter lines to the
 * column captions, and the band's height is taken from it last. One list of Coluna places both
 * captions and detail fields, so the two stay aligned. Fields find their values by database column
 * name, and per-row changes are made in beforePrint callbacks registered before roda runs.
 */
#include "payables/ui/relatorio_titulos_pagar.h"

#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"

namespace tarvo::payables {

using namespace Qt::StringLiterals;
using report::Align;
using report::Band;
using report::BandReport;
using report::TextSource;

namespace {

// Default mask of the money columns and their sums; the due-date and payment reports use masks of
// their own.
const QString kValor = u"#,0.00;-#,0.00"_s;
const QString kData = u"dd/MM/yy"_s;

// Turns row i of the set into the name-to-value form the bands read. The keys are the query's
// column names, so a column renamed in the query must be renamed in the Coluna lists, sums, groups
// and callbacks below as well.
report::Row linhaDe(const db::RowSet &linhas, qsizetype i)
{
    report::Row r;
    for (qsizetype c = 0; c < linhas.columns.size(); ++c) {
        // The DT_ prefix alone decides the conversion, so a date column named otherwise reaches
        // the masks as the database gave it. A null date stays null instead of passing through
        // toDate.
        const QString &coluna = linhas.columns[c];
        const QVariant &v = linhas.rows[i][c];
        // SQLite hands dates back as text; the masks print dates.
        r.insert(coluna, coluna.startsWith(u"DT_"_s) && !v.isNull() ? QVariant(db::toDate(v)) : v);
    }
    return r;
}

// The filter lines under the titles; returns the height they take.
double linhasFiltro(Band &b, double y, double largura, const ImpressaoTitulosPagar &p,
                    const QString &data)
{
    // Two columns: the left one starts at 0 and the right one at half the content width. The date
    // text is composed by the caller, since its wording differs between reports.
    const report::Font f = report::reportFont(8);
    b.text(0, y, u"Filial: "_s + p.filtros.filial, f)
        .text(largura / 2, y, data, f)
        .text(0, y + 4, u"Origem: "_s + p.filtros.origem, f)
        .text(largura / 2, y + 4, u"Tipo do Documento: "_s + p.filtros.tipoDocumento, f);
    // The two fixed lines take 8 mm. Each filled optional filter adds 4 and an empty one leaves no
    // gap, so the result is 8, 12 or 16; the caller must add it to its y before placing anything
    // lower.
    double h = 8;
    if (!p.filtros.centroCusto.isEmpty()) {
        b.text(0, y + h, p.filtros.centroCusto, f);
        h += 4;
    }
    if (!p.filtros.contaResultado.isEmpty()) {
        // Placed at the current h, so it moves up to y + 8 when there is no cost centre and sits
        // at y + 12 when there is one.
        b.text(0, y + h, u"Conta de Resultado: "_s + p.filtros.contaResultado, f);
        h += 4;
    }
    return h;
}

// One printed column, in millimetres from the left edge of the content. An empty titulo gives a
// column without caption, and an empty mascara is passed for values that are not dates or amounts.
// The order of the members matters, because the lists below fill them by position.
struct Coluna {
    double x;
    double largura;
    QString titulo;
    QString campo;
    QString mascara;
    Align alinha = Align::Left;
};

// Prints the captions with the same x, width and alignment the detail fields use, then a rule
// across the page 4.5 mm lower. Callers pass y + 1 and make the band y + 6 high, which puts the
// rule at y + 5.5, inside the band.
void colunas(Band &cab, double y, const std::vector<Coluna> &cols, double largura)
{
    const report::Font f = report::reportFont(8, true);
    for (const Coluna &c : cols)
        cab.text(c.x, y, c.titulo, f, c.alinha, c.largura);
    cab.line(0, y + 4.5, largura, y + 4.5);
}

// The detail line and its observation line, tall or short by the chosen observation.
void detalhe(BandReport &r, const std::vector<Coluna> &cols, bool daParcela, double alto,
             double baixo)
{
    Band &d = r.detail();
    const report::Font f = report::reportFont(8);
    // Starting height only; the callback below sets it again for each row.
    d.height(alto);
    for (const Coluna &c : cols)
        d.field(c.x, 0.5, c.largura, c.campo, c.mascara, c.alinha, f);
    d.text(20, 4, u"Obs.:"_s, f).named(u"lblObs"_s);
    // Both observations are placed on the same spot, and the callback shows at most one of them.
    // The names given here are the ones show() looks for, so they must match.
    d.field(32, 4, 150, u"TIT_OBS"_s, QString(), Align::Left, f).named(u"TIT_OBS"_s);
    d.field(32, 4, 150, u"PAR_OBS"_s, QString(), Align::Left, f).named(u"PAR_OBS"_s);
    // The values are captured by copy because rows are added in roda, after this function has
    // returned.
    d.beforePrint([daParcela, alto, baixo](Band &b, const report::Row &row) {
        const bool tem =
            !ObservacaoDaLinha(row.value(u"TIT_OBS"_s), row.value(u"PAR_OBS"_s), daParcela)
                 .isEmpty();
        // The observation line starts at 4 mm, which is still inside the short band, so shrinking
        // alone would not remove it: a blank observation also hides the caption and both fields.
        // In the open titles report such a row takes 5.03 mm instead of 8.2.
        b.height(tem ? alto : baixo);
        b.show(u"lblObs"_s, tem);
        b.show(u"TIT_OBS"_s, tem && !daParcela);
        b.show(u"PAR_OBS"_s, tem && daParcela);
    });
}

// The sum lands under the value column (x, width).
void rodape(Band &b, double largura, const QString &registros, const QString &total,
            double valorX, double valorLargura)
{
    const report::Font f = report::reportFont(8, true);
    // With the value at 72 mm the caption starts at 46 and the count, 14 mm wide from 30, ends at
    // 44. A value column further left than 70 mm would bring the caption over the count.
    b.height(6)
        .line(0, 0.5, largura, 0.5)
        .text(0, 1.5, registros, f)
        // The count ends before the value's caption, which starts 26 mm before the value.
        .aggregate(30, 1.5, 14, TextSource::Count, u"TITULO"_s, u"0"_s, f)
        .text(valorX - 26, 1.5, total, f)
        .sum(valorX, 1.5, valorLargura, u"VR_PARCELA"_s, kValor, f);
}

// Last step of every report: all bands, groups and callbacks must be set by now. Rows go in
// exactly as the set orders them, and nothing here sorts, so the query has to deliver them ordered
// by the group column for each group to come out in one piece.
report::Document roda(const BandReport &r, const db::RowSet &linhas)
{
    report::ReportRun run(r);
    for (qsizetype i = 0; i < linhas.size(); ++i)
        run.addRow(linhaDe(linhas, i));
    return run.finish();
}

} // namespace

// Prints the open titles. The columns and totals are the same in the three layouts; the layout
// decides the group column and its heading.
report::Document ImprimeTitulosAbertosPagar(const db::RowSet &linhas,
                                            const ImpressaoTitulosPagar &p, LeiauteAbertos leiaute,
                                            const QDate &de, const QDate &ate, int tipoData)
{
    BandReport r(report::PageSetup::a4());
    const double w = r.setup().contentWidthMm();
    Band &cab = r.pageHeader();
    // The returned y is where the standard header ends; everything below is placed relative to it,
    // so these calls keep their order.
    double y = report::putStandardHeader(
        cab, w, {p.empresa, u"Contas a Pagar - Títulos em Aberto"_s, QString(), p.emissao});
    // Any tipoData other than 1 is worded as issue date. This affects the text alone; the rows
    // were already chosen by the caller.
    const QString periodo = u"Período: "_s + de.toString(u"dd/MM/yyyy"_s) + u" Até "_s +
                            ate.toString(u"dd/MM/yyyy"_s) +
                            (tipoData == 1 ? u" por Vencimento"_s : u" por Emissão"_s);
    y += linhasFiltro(cab, y, w, p, periodo);
    const std::vector<Coluna> cols{
        {0, 16, u"Título"_s, u"TITULO"_s, QString(), Align::Right},
        {18, 8, QString(), u"TIPO_TITULO"_s, QString()},
        {28, 20, u"Dt.Emissão"_s, u"DT_EMISSAO"_s, kData},
        {50, 20, u"Dt.Vencto"_s, u"DT_VENCTO"_s, kData},
        {72, 28, u"Valor"_s, u"VR_PARCELA"_s, kValor, Align::Right},
        {104, 22, u"Dias em Atraso"_s, u"DIAS_ATRASO"_s, u"0"_s, Align::Right},
        {130, 14, u"OP."_s, u"OPERACAO"_s, QString()},
        {146, 44, u"Documento"_s, u"DOC"_s, QString()}};
    colunas(cab, y + 1, cols, w);
    // Set once y is final. If both optional filters are filled, y has grown by 16, so the captions
    // stand 17 mm below the standard header and the band ends at 22 mm below it.
    cab.height(y + 6);
    detalhe(r, cols, p.observacaoDaParcela, kAbertoAltoMm, kAbertoBaixoMm);
    const report::Font fg = report::reportFont(9, true);
    // Fornecedor and Despesa break on the name and print the code beside it; Geral breaks on
    // QUEBRA, prints its value without a caption, and asks for its groups to be kept together. The
    // group's own sums come from the shared footer set after the switch.
    switch (leiaute) {
    case LeiauteAbertos::Fornecedor:
        r.setGroup(u"FANTASIA"_s);
        r.groupHeader().height(6).text(0, 1, u"Fornecedor:"_s, fg).field(25, 1, 110, u"FANTASIA"_s, {}, Align::Left, fg).field(140, 1, 20, u"COD_FORN"_s, {}, Align::Left, fg);
        break;
    case LeiauteAbertos::Despesa:
        r.setGroup(u"DESCRICAO"_s);
        r.groupHeader().height(6).text(0, 1, u"Despesa:"_s, fg).field(25, 1, 110, u"DESCRICAO"_s, {}, Align::Left, fg).field(140, 1, 20, u"COD_CONTA"_s, {}, Align::Left, fg);
        break;
    case LeiauteAbertos::Geral:
        r.setGroup(u"QUEBRA"_s).keepTogether = true;
        r.groupHeader().height(6).field(0, 1, 160, u"QUEBRA"_s, {}, Align::Left, fg);
        break;
    }
    // 72 and 28 repeat the x and width of the VR_PARCELA column above; move that column and these
    // two calls must follow, or the sums leave their column.
    rodape(r.groupFooter(), w, u"Registros:"_s, u"Total:"_s, 72, 28);
    rodape(r.summary(), w, u"Total de Registros:"_s, u"Valor Total:"_s, 72, 28);
    return roda(r, linhas);
}

// Prints the overdue titles as one ungrouped list, so the totals appear in the summary alone. It
// shares the detail and footer helpers with the open titles, with its own heights and value
// position.
report::Document ImprimeTitulosAtrasoPagar(const db::RowSet &linhas,
                                           const ImpressaoTitulosPagar &p, int origem,
                                           const QDate &base)
{
    BandReport r(report::PageSetup::a4());
    const double w = r.setup().contentWidthMm();
    Band &cab = r.pageHeader();
    double y = report::putStandardHeader(cab, w,
                                         {p.empresa, u"Títulos em Atraso"_s, QString(), p.emissao});
    y += linhasFiltro(cab, y, w, p, u"Data Base : "_s + base.toString(u"dd/MM/yyyy"_s));
    // The origin changes the caption alone: the column reads DESCRICAO in all cases. 1 gives
    // supplier, 2 expense, and any other value the combined caption.
    const QString nome = origem == 1   ? u"Fornecedor"_s
                         : origem == 2 ? u"Despesa"_s
                                       : u"Fornecedor / Despesa"_s;
    const std::vector<Coluna> cols{
        {0, 16, u"Titulo"_s, u"TITULO"_s, QString(), Align::Right},
        {18, 8, QString(), u"TIPO_TITULO"_s, QString()},
        {28, 18, u"Emissão"_s, u"DT_EMISSAO"_s, kData},
        {48, 62, nome, u"DESCRICAO"_s, QString()},
        {112, 18, u"Vencimento"_s, u"DT_VENCTO"_s, kData},
        {131, 26, u"Valor"_s, u"VR_PARCELA"_s, kValor, Align::Right},
        {159, 10, u"OP."_s, u"OPERACAO"_s, QString()},
        {170, 20, u"Documento"_s, u"DOC"_s, QString()}};
    colunas(cab, y + 1, cols, w);
    cab.height(y + 6);
    detalhe(r, cols, p.observacaoDaParcela, kAtrasoAltoMm, kAtrasoBaixoMm);
    // 131 and 26 are the position and width of the VR_PARCELA column above.
    rodape(r.summary(), w, u"Total de Registros:"_s, u"Valor Total:"_s, 131, 26);
    return roda(r, linhas);
}

namespace {

// Period text shared by the due-date and issue-date reports.
QString periodoDeA(const QDate &de, const QDate &ate)
{
    return u"Período: "_s + de.toString(u"dd/MM/yyyy"_s) + u" a "_s + ate.toString(u"dd/MM/yyyy"_s);
}

} // namespace

// Prints titles and issued cheques in one list grouped by due date. Both kinds of row share the
// columns of the first line; the second line changes its content by FLAG.
report::Document ImprimeTitulosVencimentoPagar(const db::RowSet &linhas,
                                               const ImpressaoTitulosPagar &p,
                                               const QString &situacao, const QString &boleto,
                                               const QDate &de, const QDate &ate)
{
    BandReport r(report::PageSetup::a4());
    const double w = r.setup().contentWidthMm();
    Band &cab = r.pageHeader();
    double y = report::putStandardHeader(
        cab, w,
        {p.empresa, u"[ Contas a Pagar - Títulos por Vencimento - "_s + situacao + u"]"_s,
         QString(), p.emissao});
    y += linhasFiltro(cab, y, w, p, periodoDeA(de, ate));
    // This report has one filter line more than the others, in the right half under the shared
    // ones. y then moves 4 mm so the captions start below it.
    cab.text(w / 2, y, u"Boleto vinculado: "_s + boleto, report::reportFont(8));
    y += 4;
    const QString kValorVenc = u"#,###,##0.00"_s;
    const std::vector<Coluna> cols{
        {0, 8, u"Fil."_s, u"COD_DIV"_s, QString(), Align::Right},
        {10, 16, u"Título"_s, u"TITULO"_s, QString(), Align::Right},
        {28, 8, QString(), u"TIPO"_s, QString()},
        {37, 8, u"Parc."_s, u"PARCELA"_s, QString()},
        {46, 17, u"Emissão"_s, u"DT_EMISSAO"_s, kData},
        {64, 24, u"Valor"_s, u"VR_PAGO"_s, kValorVenc, Align::Right},
        {90, 8, u"OP."_s, u"OPERACAO"_s, QString()},
        {99, 18, u"Documento"_s, u"DOC"_s, QString()},
        {118, 50, u"Fornecedor / Despesa"_s, u"NOME_DESC"_s, QString()},
        {169, 6, u"Bol."_s, u"BOLETO"_s, QString()},
        {176, 14, u"Conta"_s, u"COD_CONTA"_s, QString()}};
    colunas(cab, y + 1, cols, w);
    cab.height(y + 6);
    const report::Font f = report::reportFont(8);
    Band &d = r.detail();
    // Fixed height, unlike the other detailed lists: the second line is reserved on each row, even
    // when its observations are blank.
    d.height(8.5);
    for (const Coluna &c : cols)
        d.field(c.x, 0.5, c.largura, c.campo, c.mascara, c.alinha, f);
    // From here two sets of items overlap at 4.2 mm: the title's two observations, and the
    // cheque's bank, branch and account. The callback shows one set and hides the other, so an
    // item added to either must be named and listed there too.
    d.field(10, 4.2, 90, u"OBS"_s, QString(), Align::Left, f).named(u"OBS"_s);
    d.field(102, 4.2, 88, u"OBS_PARC"_s, QString(), Align::Left, f).named(u"OBS_PARC"_s);
    d.text(10, 4.2, u"CHQ EMIT. BANCO:"_s, f).named(u"lblBanco"_s);
    d.field(40, 4.2, 14, u"COD_BAN"_s, QString(), Align::Left, f).named(u"COD_BAN"_s);
    d.text(56, 4.2, u"AG.:"_s, f).named(u"lblAgencia"_s);
    d.field(64, 4.2, 20, u"AGENCIA"_s, QString(), Align::Left, f).named(u"AGENCIA"_s);
    d.text(86, 4.2, u"CC.:"_s, f).named(u"lblConta"_s);
    d.field(94, 4.2, 30, u"CONTA_CORRENTE"_s, QString(), Align::Left, f).named(u"CONTA_CORRENTE"_s);
    d.beforePrint([](Band &b, const report::Row &row) {
        // A null, empty or blank FLAG marks the cheque row; any other content marks a title.
        const bool titulo = !row.value(u"FLAG"_s).toString().trimmed().isEmpty();
        for (const QString &n : {u"lblBanco"_s, u"COD_BAN"_s, u"lblAgencia"_s, u"AGENCIA"_s,
                                 u"lblConta"_s, u"CONTA_CORRENTE"_s})
            b.show(n, !titulo);
        b.show(u"OBS"_s, titulo);
        b.show(u"OBS_PARC"_s, titulo);
    });
    const report::Font fg = report::reportFont(9, true);
    r.setGroup(u"DT_VENCTO"_s);
    r.groupHeader().height(6).text(0, 1, u"Vencimento: "_s, fg).field(25, 1, 30, u"DT_VENCTO"_s, u"dd/MM/yyyy"_s, Align::Left, fg);
    const report::Font fb = report::reportFont(8, true);
    // Both sums stand at 64 mm with a width of 24, the place of the VR_PAGO column, which this
    // report captions as the value. The subtotal covers one due date and the summary the whole
    // report.
    r.groupFooter().height(6).line(0, 0.5, w, 0.5).text(40, 1.5, u"Sub Total:"_s, fb).sum(64, 1.5, 24, u"VR_PAGO"_s, kValorVenc, fb);
    r.summary().height(6).line(0, 0.5, w, 0.5).text(40, 1.5, u"Valor Total:"_s, fb).sum(64, 1.5, 24, u"VR_PAGO"_s, kValorVenc, fb);
    return roda(r, linhas);
}

// Prints the titles grouped by issue date, with a total per day. The average term is calculated by
// the caller and printed as received.
report::Document ImprimeTitulosEmissaoPagar(const db::RowSet &linhas,
                                            const ImpressaoTitulosPagar &p, int origem,
                                            bool comPagamento, double prazoMedio,
                                            const QDate &de, const QDate &ate)
{
    BandReport r(report::PageSetup::a4());
    const double w = r.setup().contentWidthMm();
    Band &cab = r.pageHeader();
    double y = report::putStandardHeader(
        cab, w, {p.empresa, u"[ Contas a Pagar - Títulos por Emissão ]"_s, QString(), p.emissao});
    y += linhasFiltro(cab, y, w, p, periodoDeA(de, ate));
    const QString nome = origem == 1   ? u"Fornecedor"_s
                         : origem == 2 ? u"Despesa"_s
                                       : u"Fornecedor / Despesa"_s;
    std::vector<Coluna> cols{{0, 8, u"OP."_s, u"OPERACAO"_s, QString()},
                             {9, 16, u"Título"_s, u"COD_TITULO"_s, QString(), Align::Right},
                             {27, 8, QString(), u"TIPO_TITULO"_s, QString()},
                             {36, 20, u"Documento"_s, u"DOC"_s, QString()},
                             {57, 20, u"Vencimento"_s, u"DT_VENCTO"_s, u"dd/MM/yyyy"_s}};
    // Without payments the space from 78 to 98 mm stays empty and the later columns do not move.
    // That is why the sums can use the fixed position 99 whether or not this column is there.
    if (comPagamento)
        cols.push_back({78, 20, u"Pagamento"_s, u"DT_PAGTO"_s, u"dd/MM/yyyy"_s});
    cols.push_back({99, 26, u"Valor"_s, u"VR_PAGO_TIT"_s, kValor, Align::Right});
    cols.push_back({128, 62, nome, u"NOME"_s, QString()});
    colunas(cab, y + 1, cols, w);
    cab.height(y + 6);
    Band &d = r.detail();
    const report::Font f = report::reportFont(8);
    const double alto = 8.73; // 0.3437 in
    const double baixo = 4.76; // 0.1875 in
    d.height(alto);
    // The same list as the captions, so the optional payment column appears in both or in neither.
    for (const Coluna &c : cols)
        d.field(c.x, 0.5, c.largura, c.campo, c.mascara, c.alinha, f);
    d.text(9, 4.2, u"Obs:"_s, f).named(u"lblObs"_s);
    d.field(20, 4.2, 160, u"OBS"_s, QString(), Align::Left, f).named(u"OBS"_s);
    d.field(20, 4.2, 160, u"OBS_1"_s, QString(), Align::Left, f).named(u"OBS_1"_s);
    const bool daParcela = p.observacaoDaParcela;
    // Same rule as in detalhe, written out here because this query names the observations OBS and
    // OBS_1 and the line has other positions and heights.
    d.beforePrint([daParcela, alto, baixo](Band &b, const report::Row &row) {
        const bool tem =
            !ObservacaoDaLinha(row.value(u"OBS"_s), row.value(u"OBS_1"_s), daParcela).isEmpty();
        b.height(tem ? alto : baixo);
        b.show(u"lblObs"_s, tem);
        b.show(u"OBS"_s, tem && !daParcela);
        b.show(u"OBS_1"_s, tem && daParcela);
    });
    const report::Font fg = report::reportFont(9, true);
    r.setGroup(u"DT_EMISSAO"_s);
    r.groupHeader().height(6).text(0, 1, u"Data de Emissão:"_s, fg).field(32, 1, 30, u"DT_EMISSAO"_s, u"dd/MM/yyyy"_s, Align::Left, fg);
    const report::Font fb = report::reportFont(8, true);
    r.groupFooter().height(6).line(0, 0.5, w, 0.5).text(70, 1.5, u"Total do dia:"_s, fb).sum(99, 1.5, 26, u"VR_PAGO_TIT"_s, kValor, fb);
    r.summary()
        .height(10)
        .line(0, 0.5, w, 0.5)
        .text(0, 1.5, u"Total de Registros: "_s + QString::number(linhas.size()), fb)
        .text(70, 1.5, u"Valor Total:"_s, fb)
        .sum(99, 1.5, 26, u"VR_PAGO_TIT"_s, kValor, fb)
        .text(0, 5.5, u"Prazo Médio de Pagamento:"_s, fb)
        .text(40, 5.5, formatFloat(prazoMedio, 2).rightJustified(12), fb);
    return roda(r, linhas);
}

namespace {

// Creditor heading of the payment report. Supplier and expense captions lie on the same spot and
// the row's FLAG picks one; the code and name fields serve both kinds.
void cabecalhoCredor(Band &b)
{
    const report::Font fg = report::reportFont(9, true);
    b.height(6)
        .text(0, 1, u"Fornecedor: "_s, fg)
        .named(u"lblFornecedor"_s)
        .text(0, 1, u"Despesa: "_s, fg)
        .named(u"lblDespesa"_s)
        .field(24, 1, 16, u"COD_FORN"_s, QString(), Align::Right, fg)
        .text(42, 1, u"-"_s, fg)
        .field(46, 1, 120, u"NOME"_s, QString(), Align::Left, fg);
    b.beforePrint([](Band &band, const report::Row &row) {
        // Trimmed so that a value padded with spaces, such as "F ", still matches.
        const QString flag = row.value(u"FLAG"_s).toString().trimmed();
        if (flag == u"F"_s || flag == u"D"_s) {
            band.show(u"lblFornecedor"_s, flag == u"F"_s);
            band.show(u"lblDespesa"_s, flag == u"D"_s);
        }
    });
}

} // namespace

// Prints the paid titles by creditor in one of two forms. The analytic form has a row per title,
// an observation line, sums per creditor and a block of totals; the synthetic form has short rows
// by branch and one line of totals.
report::Document ImprimeTitulosPagamentoPagar(const db::RowSet &linhas,
                                              const ImpressaoTitulosPagar &p, bool analitico,
                                              const QDate &de, const QDate &ate)
{
    BandReport r(report::PageSetup::a4());
    const double w = r.setup().contentWidthMm();
    Band &cab = r.pageHeader();
    double y = report::putStandardHeader(
        cab, w,
        {p.empresa,
         analitico ? u"[ Contas a Pagar - Títulos por Pagamento - Analítico ]"_s
                   : u"[ Contas a Pagar - Títulos por Pagamento - Sintético ]"_s,
         QString(), p.emissao});
    y += linhasFiltro(cab, y, w, p,
                      u"De "_s + de.toString(u"dd/MM/yyyy"_s) + u" Até "_s +
                          ate.toString(u"dd/MM/yyyy"_s));
    const QString m = analitico ? u"###,##0.00"_s : u"#,###,##0.00"_s;
    // The two forms list the same four amounts, VR_PARCELA, VR_PAGO, JUROS and DESCONTOS, in
    // different order and width. Both carry the mask m, which somas uses again for the totals.
    const std::vector<Coluna> cols =
        analitico ? std::vector<Coluna>{{0, 8, u"Fil."_s, u"COD_DIV"_s, QString(), Align::Right},
                                        {9, 14, u"Título"_s, u"TITULO"_s, QString(), Align::Right},
                                        {24, 7, QString(), u"TIPO_TITULO"_s, QString()},
                                        {32, 18, u"Documento"_s, u"DOC"_s, QString()},
                                        {51, 16, u"Emissão"_s, u"DT_EMISSAO"_s, kData},
                                        {68, 22, u"Valor"_s, u"VR_PARCELA"_s, m, Align::Right},
                                        {92, 16, u"Vencto"_s, u"DT_VENCTO"_s, kData},
                                        {109, 16, u"Pagto"_s, u"DT_PAGTO"_s, kData},
                                        {126, 22, u"Vr.Pago"_s, u"VR_PAGO"_s, m, Align::Right},
                                        {149, 20, u"Juros"_s, u"JUROS"_s, m, Align::Right},
                                        {170, 20, u"Descontos"_s, u"DESCONTOS"_s, m, Align::Right}}
                  : std::vector<Coluna>{{0, 20, u"Filial"_s, u"COD_DIV"_s, QString(), Align::Right},
                                        {30, 30, u"Valor"_s, u"VR_PARCELA"_s, m, Align::Right},
                                        {65, 30, u"Descontos"_s, u"DESCONTOS"_s, m, Align::Right},
                                        {100, 30, u"Juros"_s, u"JUROS"_s, m, Align::Right},
                                        {135, 30, u"Vr.Pago"_s, u"VR_PAGO"_s, m, Align::Right}};
    colunas(cab, y + 1, cols, w);
    cab.height(y + 6);
    // Groups are kept together in the synthetic form, where rows are 5 mm high; the analytic form
    // lets a creditor run over a page.
    r.setGroup(u"COD_FORN_FLAG"_s).keepTogether = !analitico;
    cabecalhoCredor(r.groupHeader());
    const report::Font fb = report::reportFont(8, true);
    // Puts a sum under each amount column, taking right alignment as the sign of an amount.
    // COD_DIV and TITULO are right-aligned codes and are excluded by name; another right-aligned
    // column that is not an amount would need the same exclusion, or it would be added up.
    const auto somas = [&](Band &b, double yy) {
        for (const Coluna &c : cols)
            if (c.alinha == Align::Right && c.campo != u"COD_DIV"_s && c.campo != u"TITULO"_s)
                b.sum(c.x, yy, c.largura, c.campo, m, fb);
    };
    if (analitico) {
        Band &d = r.detail();
        const report::Font f = report::reportFont(8);
        const double alto = 8.73; // 0.3437 in
        const double baixo = 5.03; // 0.1979 in
        d.height(alto);
        for (const Coluna &c : cols)
            d.field(c.x, 0.5, c.largura, c.campo, c.mascara, c.alinha, f);
        d.text(9, 4.2, u"Obs:"_s, f).named(u"lblObs"_s);
        // The choice is made once for the whole report, so a single field is placed, bound to the
        // chosen column. It is named OBS in either case, which lets the callback use one name.
        const QString obs = p.observacaoDaParcela ? u"OBS_1"_s : u"OBS"_s;
        d.field(20, 4.2, 160, obs, QString(), Align::Left, f).named(u"OBS"_s);
        d.beforePrint([obs, alto, baixo](Band &b, const report::Row &row) {
            const bool tem = !row.value(obs).toString().trimmed().isEmpty();
            b.height(tem ? alto : baixo);
            b.show(u"lblObs"_s, tem);
            b.show(u"OBS"_s, tem);
        });
        r.groupFooter().height(6).line(0, 0.5, w, 0.5);
        somas(r.groupFooter(), 1.5);
        // Five lines, 4 mm apart from 1.5 to 17.5; the height of 22 leaves 4.5 mm for the last
        // one. A further line needs a taller band.
        r.summary()
            .height(22)
            .line(0, 0.5, w, 0.5)
            .text(0, 1.5, u"Total de Registros:"_s, fb)
            .aggregate(40, 1.5, 20, TextSource::Count, u"COD_TITULO"_s, u"0"_s, fb)
            .text(0, 5.5, u"Valor Total:"_s, fb)
            .sum(40, 5.5, 30, u"VR_PARCELA"_s, m, fb)
            .text(0, 9.5, u"Total de Juros:"_s, fb)
            .sum(40, 9.5, 30, u"JUROS"_s, m, fb)
            .text(0, 13.5, u"Total de Descontos:"_s, fb)
            .sum(40, 13.5, 30, u"DESCONTOS"_s, m, fb)
            .text(0, 17.5, u"Valor Total Pago:"_s, fb)
            .sum(40, 17.5, 30, u"VR_PAGO"_s, m, fb);
    } else {
        Band &d = r.detail();
        const report::Font f = report::reportFont(8);
        d.height(5);
        for (const Coluna &c : cols)
            d.field(c.x, 0.5, c.largura, c.campo, c.mascara, c.alinha, f);
        // The totals line starts at 0 mm, in the space of the branch column, which somas skips;
        // the first sum begins at 30.
        r.summary().height(6).line(0, 0.5, w, 0.5).text(0, 1.5, u"Totais:"_s, fb);
        somas(r.summary(), 1.5);
    }
    return roda(r, linhas);
}

} // namespace tarvo::payables
