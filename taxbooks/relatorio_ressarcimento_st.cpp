/*
 * Builds the printed ST refund report from rows that were already computed and stored.
 * ValidaCamposRelRicms checks the filter, ConsultaRelRicms picks the grouped or the per-sale
 * source by the same analitico flag, and one of the two layout functions turns the rows into a
 * document. These steps do not call each other, so the caller has to pair the rows with the
 * matching layout. Fields are bound to the row set by column name, which makes the queries' column
 * names part of the layout's contract.
 */
#include "taxbooks/relatorio_ressarcimento_st.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "taxbooks/ressarcimento_st.h"

namespace tarvo::taxbooks {

using namespace Qt::StringLiterals;
using report::Align;
using report::Band;

namespace {

// The part after the semicolon is the mask for negative amounts, which keeps their minus sign.
const QString kValor = u"#,0.00;-#,0.00"_s;

report::PageSetup pagina(report::Orientation o)
{
    report::PageSetup p = report::PageSetup::a4(o);
    p.margins(6.35, 6.35, 6.35, 6.35);
    return p;
}

// The header both layouts share, down to the rule above the column titles; returns where the
// titles start.
double cabecalho(Band &topo, const QString &tipo, const CabecalhoRelRicms &cab)
{
    // The positions are the same on both orientations; the right-hand block at 141 and 159 has to
    // fit the narrower portrait page.
    const report::Font b = report::reportFont(9, true);
    topo.text(0, 0, u":: ERP - Tarvo ::"_s, b)
        .text(141, 0, u"Emissão :"_s, b)
        .text(159, 0, cab.emissao.toString(u"dd/MM/yyyy HH:mm:ss"_s), b)
        .text(141, 4.5, u"Página :"_s, b)
        .pageNumber(159, 4.5, 20, u"%1"_s, Align::Left, b)
        .text(0, 9, u"Relatório de Ressarcimento de ICMS"_s, b)
        .text(0, 13.5, u"Tipo Impressão: "_s + tipo, b)
        .text(0, 18, u"Período       : "_s + cab.periodoIni + u" à "_s + cab.periodoFim, b)
        .text(0, 22.5, u"UF            : "_s + cab.uf.trimmed(), b);
    // The text lines are 4.5 apart and the last one starts at 22.5, so 27.5 leaves it room above
    // the rule.
    return 27.5;
}

// Feeds the rows to the run in the order received, each keyed by column name so that the bands'
// fields can find their values.
void roda(report::ReportRun &run, const db::RowSet &rows)
{
    for (const QVariantList &linha : rows.rows) {
        report::Row row;
        for (qsizetype c = 0; c < rows.columns.size(); ++c) {
            // SQLite hands dates back as text: the layout's date patterns need dates.
            const QString &coluna = rows.columns.at(c);
            // QList::value gives an invalid QVariant when a row is shorter than the column list;
            // it counts as null below and is passed on without conversion.
            const QVariant v = linha.value(c);
            // The DT_ prefix alone decides the conversion. A date column added under another name
            // would reach its mask unconverted.
            row.insert(coluna, coluna.startsWith(u"DT_"_s) && !v.isNull()
                                   ? QVariant(db::toDateTime(v))
                                   : v);
        }
        run.addRow(row);
    }
}

} // namespace

// The checks run in a fixed order and the first failure wins, so one message is given at a time.
// The company is not checked.
std::optional<RecusaRelRicms> ValidaCamposRelRicms(const FiltroRelRicms &f)
{
    if (f.filial <= 0)
        return RecusaRelRicms{u"Filial"_s, u"Filial deve ser informada!"_s};
    if (f.uf.trimmed().isEmpty())
        return RecusaRelRicms{u"UF"_s, u"UF deve ser informada!"_s};
    // Equal dates pass, giving a one-day period. An unset end date sorts before any valid date and
    // is refused here, while an unset start passes and is stopped later by the query's own period
    // check.
    if (f.fim < f.inicio)
        return RecusaRelRicms{u"Periodo"_s, u"A data inicial não pode ser maior que a final!"_s};
    // The grouped report covers the products of the whole selection, so a missing product matters
    // only to the analytic one.
    if (f.analitico && f.codProd <= 0)
        return RecusaRelRicms{u"Produto"_s, u"Produto deve ser informado!"_s};
    return std::nullopt;
}

db::RowSet ConsultaRelRicms(db::Database &db, const FiltroRelRicms &f)
{
    try {
        // The product goes only to the analytic source; a codProd left over in the filter has no
        // effect on the grouped report.
        if (f.analitico)
            return SP_ERP_CONS_RICMS_ANALITICO(db, {.PCOD_EMP = f.empresa,
                                                    .PCOD_DIV = f.filial,
                                                    .PDT_INICIAL = f.inicio,
                                                    .PDT_FINAL = f.fim,
                                                    .PUF = f.uf.trimmed(),
                                                    .PCOD_PROD = f.codProd});
        return SP_ERP_CONS_RICMS_SINTETICO(db, {.PCOD_EMP = f.empresa,
                                                .PCOD_DIV = f.filial,
                                                .PDT_INICIAL = f.inicio,
                                                .PDT_FINAL = f.fim,
                                                .PUF = f.uf.trimmed()});
    } catch (const std::exception &e) {
        // The original error's text is kept after "Msg Org:", so the cause still reaches the user.
        throw Error(u"Erro ao gerar informações da movimentação de ressarcimento! Msg Org: "_s +
                    errorMessage(e));
    }
}

// Expects the grouped rows: COD_PROD, PROD_DESCRICAO and TOT_ICMS_A_RESSARCIR.
report::Document RelatorioRicmsSintetico(const db::RowSet &rows, const CabecalhoRelRicms &cab)
{
    report::BandReport r(pagina(report::Orientation::Portrait));
    const report::Font f = report::reportFont(8);
    const report::Font b = report::reportFont(8, true);
    constexpr double largura = 197.3;
    Band &topo = r.pageHeader();
    double y = cabecalho(topo, u"Sintético"_s, cab);
    topo.line(0, y, largura, y);
    y += 1;
    // The title, the detail field and the total share x = 147.4 and width 30, right-aligned, so
    // the amounts line up; move the three together.
    topo.text(0, y, u"Produto"_s, b).text(147.4, y, u"ICMS a Ressarcir"_s, b, Align::Right, 30);
    y += 4.5;
    // With the header ending at 27.5, the titles start at 28.5, this rule falls at 33 and the band
    // is 34 high, leaving 1 mm before the first row.
    topo.line(0, y, largura, y).height(y + 1);
    r.detail()
        .height(4)
        .field(0, 0, 18, u"COD_PROD"_s, {}, Align::Right, f)
        .field(20.6, 0, 125, u"PROD_DESCRICAO"_s, {}, Align::Left, f)
        .field(147.4, 0, 30, u"TOT_ICMS_A_RESSARCIR"_s, kValor, Align::Right, f);
    // ReportSum adds the named column over the whole report, so the name must be the one the
    // detail prints.
    r.summary()
        .height(8)
        .line(0, 1, largura, 1)
        .text(100, 2.5, u"Total A Ressarcir:"_s, b, Align::Right, 45)
        .sum(147.4, 2.5, 30, u"TOT_ICMS_A_RESSARCIR"_s, kValor, b, report::TextSource::ReportSum);
    report::ReportRun run(r);
    roda(run, rows);
    return run.finish();
}

// Prints each row on two lines of one detail band and expects the full columns of the analytic
// source.
report::Document RelatorioRicmsAnalitico(const db::RowSet &rows, const CabecalhoRelRicms &cab)
{
    report::BandReport r(pagina(report::Orientation::Landscape));
    const report::Font f = report::reportFont(7);
    const report::Font b = report::reportFont(7, true);
    constexpr double largura = 284.3;
    // Column, title, x, width, alignment, mask: line 1 of the row, then line 2.
    struct Coluna {
        // `campo` must match a row set column exactly. An empty `titulo` leaves the column
        // untitled.
        const char16_t *campo, *titulo;
        double x, w;
        Align a;
        const char16_t *mascara;
    };
    // PROD_DESCRICAO has no title of its own and sits under "Produto", beside the code. DT_EMISSAO
    // carries a date mask, which relies on the conversion done in roda.
    static const Coluna linha1[] = {
        {u"NF", u"DANFE", 1.6, 11.5, Align::Right, u""},
        {u"DT_EMISSAO", u"Dt Venda", 14.3, 14, Align::Center, u"dd/MM/yy"},
        {u"CLI_RAZAOSOCIAL", u"Cliente", 29.4, 50.3, Align::Left, u""},
        // A CNPJ's fourteen digits take 22 mm: both CNPJ columns have them, the supplier's
        // ending at the right margin; the description keeps clear of the product code.
        {u"CLI_CNPJCPF", u"CNPJ", 80.2, 22.0, Align::Left, u""},
        {u"CLI_CIDADE", u"Cidade", 104.0, 23.0, Align::Left, u""},
        {u"COD_PROD", u"Produto", 127.3, 7.2, Align::Right, u""},
        {u"PROD_DESCRICAO", u"", 136.2, 67.0, Align::Left, u""},
        {u"PROD_NBM", u"NCM", 203.5, 17.7, Align::Left, u""},
        {u"FOR_RAZAOSOCIAL", u"Fornecedor", 221.5, 39.5, Align::Left, u""},
        {u"FOR_CNPJCPF", u"CNPJ", 262.3, 22.0, Align::Left, u""}};
    // Quantities show three decimals, amounts and rates two.
    static const Coluna linha2[] = {
        {u"QTD", u"Qtd", 109.3, 15.3, Align::Right, u"#,0.000;-#,0.000"},
        {u"VR_UNIT_CUSTO", u"Vr. Unit.", 124.9, 20.3, Align::Right, u"#,0.00;-#,0.00"},
        {u"VR_CUSTO_TOTAL", u"Custo Total", 145.5, 20.6, Align::Right, u"#,0.00;-#,0.00"},
        {u"ALIQ_ICMS", u"ICMS", 166.4, 10.3, Align::Right, u"#,0.00;-#,0.00"},
        {u"RED_BC_ICMS", u"% Red. BC.", 177.0, 18.0, Align::Right, u"#,0.00;-#,0.00"},
        {u"IVA_ST", u"IVA", 195.3, 8.9, Align::Right, u"#,0.00;-#,0.00"},
        {u"BCNFCOMPRA", u"BC NF Compra", 204.5, 26.2, Align::Right, u"#,0.00;-#,0.00"},
        {u"ICMS_PROPRIA", u"ICMS Própr.", 231.0, 22.7, Align::Right, u"#,0.00;-#,0.00"},
        {u"ICMS_A_RESSARCIR", u"A Ressarcir", 254.0, 20.8, Align::Right, u"#,0.00;-#,0.00"}};
    Band &topo = r.pageHeader();
    double y = cabecalho(topo, u"Analítico"_s, cab);
    topo.line(0, y, largura, y);
    y += 1;
    Band &det = r.detail().height(7.2);
    // Places the title and its field from one table entry, so they cannot drift apart. `y` is
    // captured by reference: the loops must run before it is advanced past the titles. A
    // second-line title lands at 28.5 + 3.2 = 31.7, its field at 3.2 within the detail band.
    const auto poe = [&](const Coluna &c, double dy) {
        const QString campo = QString::fromUtf16(c.campo);
        // For an empty title the first character is the terminating zero.
        if (*c.titulo)
            topo.text(c.x, y + dy, QString::fromUtf16(c.titulo), b, c.a, c.w);
        det.field(c.x, dy, c.w, campo, QString::fromUtf16(c.mascara), c.a, f);
    };
    for (const Coluna &c : linha1)
        poe(c, 0);
    for (const Coluna &c : linha2)
        poe(c, 3.2);
    y += 7.2;
    // The rule falls at 28.5 + 7.2 = 35.7 and the band ends at 36.7.
    topo.line(0, y, largura, y).height(y + 1);
    // The total ends at 254.8 + 20 = 274.8, the same right edge as the "A Ressarcir" column at
    // 254.0 + 20.8.
    r.summary()
        .height(9)
        .line(0, 1, largura, 1)
        .line(0, 1.8, largura, 1.8)
        .text(200, 3, u"Total A Ressarcir:"_s, b, Align::Right, 51)
        .sum(254.8, 3, 20, u"ICMS_A_RESSARCIR"_s, {}, b, report::TextSource::ReportSum);
    report::ReportRun run(r);
    roda(run, rows);
    return run.finish();
}

} // namespace tarvo::taxbooks
