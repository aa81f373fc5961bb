/*
 * Builds the three commission printouts from one ImpressaoComissaoCR. Each builder first lays out
 * the bands of a BandReport, then opens a ReportRun on it, feeds it rows and returns the finished
 * document. Fields and sums find their values by name, so the names in the column tables must
 * match the row keys, which linha takes from the RowSet columns. The analytic and supervisor
 * reports pass through finaliza, which appends the deductions list and the receipt; the synthetic
 * one does not.
 */
#include "payables/ui/relatorio_comissao_cr.h"

#include "framework/core/format_float.h"
#include "framework/core/valor_extenso.h"
#include "framework/db/database.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "receivables/comissao_liquidacao.h"

namespace tarvo::payables {

namespace {

using namespace Qt::StringLiterals;
using report::Align;

// The masks carry one section for positive and one for negative values. They are named objects
// with static lifetime because Coluna keeps a pointer to its mask: a temporary string there would
// be gone by the time the column is drawn.
const QString kValor = u"#,0.00;-#,0.00"_s;
const QString kPeso = u"#,0.000;-#,0.000"_s;
const QString kMedia = u"$#,0.00;-$#,0.00"_s;
const QString kPerc = u"0.00 %"_s;

report::Font fonte(bool negrito = false)
{
    return report::reportFont(7, negrito);
}

// One printed column. The mask does two jobs: it formats the value and, by being non-null, makes
// colunas right-align both the title and the value. The width is in millimetres and includes the 1
// mm gap before the next column.
struct Coluna {
    const char16_t *titulo;
    const char16_t *campo;
    double largura;
    const QString *mascara; // null: text
};

// The header of the three layouts; returns the height taken.
double cabecalho(report::Band &b, double largura, const QString &sistema, const QString &titulo,
                 const ImpressaoComissaoCR &p, bool comOrdenacao, bool comVendedor)
{
    // Both texts sit at height 0: the system name from the left edge, the issue time right-aligned
    // across the full width.
    b.text(0, 0, sistema, report::reportFont(9, true));
    b.text(0, 0, u"Emissão : "_s + p.emissao.toString(u"dd/MM/yyyy hh:mm:ss"_s), fonte(),
           Align::Right, largura);
    b.text(0, 4.5, titulo, report::reportFont(10, true), Align::Center, largura);
    b.pageNumber(0, 4.5, largura, u"Página : %1"_s, Align::Right, fonte());
    b.text(0, 10, u"Período : "_s + p.ini.toString(u"dd/MM/yyyy"_s) + u" à "_s +
                      p.fim.toString(u"dd/MM/yyyy"_s),
           fonte());
    double y = 14;
    // An empty tipoConsulta drops the whole line, p.tipo included, and everything below moves up 4
    // mm. With that line and the seller line the rule lands at 14 + 4 + 4 + 4 = 26 and the result
    // is 27; with neither, the rule is at 18 and the result 19.
    if (!p.tipoConsulta.isEmpty()) {
        b.text(0, y, u"Tipo de Consulta : "_s + p.tipoConsulta, fonte());
        b.text(90, y, u"Tipo : "_s + p.tipo, fonte());
        y += 4;
    }
    b.text(0, y, u"Supervisor : "_s + p.supervisor, fonte());
    y += 4;
    // The ordering shares the seller's line, so comOrdenacao has no effect unless comVendedor is
    // also true.
    if (comVendedor) {
        b.text(0, y, u"Vendedor   : "_s + p.vendedor, fonte());
        if (comOrdenacao)
            b.text(90, y, u"Ordenação : "_s + p.ordenacao, fonte());
        y += 4;
    }
    b.line(0, y, largura, y);
    // The extra 1 mm keeps the caller's first line off the rule. Callers must place their titles
    // from this value, since the header height varies with the optional lines.
    return y + 1;
}

// Column titles under the header, the detail fields and the row's height.
void colunas(report::Band &cab, double y, report::Band &det, std::initializer_list<Coluna> cs)
{
    double x = 0;
    // Title and field take the same x, width and alignment in their two bands, which is what keeps
    // a value under its heading. The order of the list is the printed order.
    for (const Coluna &c : cs) {
        const Align a = c.mascara ? Align::Right : Align::Left;
        cab.text(x, y, QString::fromUtf16(c.titulo), fonte(true), a, c.largura - 1);
        det.field(x, 0.5, c.largura - 1, QString::fromUtf16(c.campo),
                  c.mascara ? *c.mascara : QString(), a, fonte());
        // Advances by the full width although only largura - 1 was drawn, leaving 1 mm between
        // neighbours.
        x += c.largura;
    }
    det.height(4);
}

// Turns row i of the set into a report row keyed by column name. Dates become text here, so date
// columns need no mask in the tables; other non-text values go through unchanged for the masks to
// format.
report::Row linha(const db::RowSet &r, qsizetype i)
{
    report::Row row;
    for (qsizetype c = 0; c < r.columns.size(); ++c) {
        // value(c) gives an invalid QVariant when a row is shorter than the column list, where
        // plain indexing would run past its end.
        const QVariant v = r.rows[i].value(c);
        const QString &nome = r.columns[c];
        // Dates are recognised by column name, not by type: a date column must start with DT_ or
        // be called DATA to get the short format. A null date prints as blank.
        if (nome.startsWith(u"DT_"_s) || nome == u"DATA"_s)
            row.insert(nome, v.isNull() ? QString() : db::toDate(v).toString(u"dd/MM/yy"_s));
        else if (v.typeId() == QMetaType::QString)
            row.insert(nome, v.toString().trimmed());
        else
            row.insert(nome, v);
    }
    // Every row carries a 1, so summing QTD counts rows: three deductions give 3 in the list's
    // footer.
    row.insert(u"QTD"_s, 1);
    return row;
}

// The deductions under the summary; `quem` captions the name column.
void listaDeducoes(report::BandReport &r, double largura, const QString &quem)
{
    // The columns add up to 195 mm (16 + 10 + 10 + 10 + 55 + 18 + 26 + 24 + 26), within the 197.3
    // mm left on A4 by the two 6.35 mm margins. Widening one means narrowing another.
    report::SummaryList &l = r.addSummaryList();
    l.header.text(0, 2, u"Deduções da Comissão"_s, report::reportFont(9, true));
    // The name column's title is picked from two literals because Coluna stores a bare character
    // pointer. Any `quem` other than "Vendedor" gives "Supervisor".
    colunas(l.header, 7, l.detail,
            {{u"Título", u"TITULO", 16, nullptr},
             {u"Tipo", u"TIPO", 10, nullptr},
             {u"Série", u"SERIE", 10, nullptr},
             {u"Parc", u"STR_PARCELA", 10, nullptr},
             {quem == u"Vendedor"_s ? u"Vendedor" : u"Supervisor", u"NOME_FANTASIA", 55, nullptr},
             {u"Dt.Emis.", u"DT_EMISSAO", 18, nullptr},
             {u"Vlr.Bruto", u"VR_PAR_BRUTO", 26, &kValor},
             {u"Desconto", u"DESCONTO", 24, &kValor},
             {u"Vlr.Líquido", u"VR_PAR_LIQ", 26, &kValor}});
    l.header.line(0, 11, largura, 11).height(12);
    l.footer.line(0, 0.5, largura, 0.5);
    // These totals are band sums over the list's own rows, so they depend on linha having added
    // QTD.
    l.footer.text(0, 1.5, u"Qtd.Registros"_s, fonte(true)).sum(22, 1.5, 15, u"QTD"_s, u"0"_s,
                                                                 fonte(true));
    l.footer.text(60, 1.5, u"Total Parcelas Bruto"_s, fonte(true))
        .sum(100, 1.5, 30, u"VR_PAR_BRUTO"_s, kValor, fonte(true));
    l.footer.text(60, 5.5, u"Total Parcelas Líquido"_s, fonte(true))
        .sum(100, 5.5, 30, u"VR_PAR_LIQ"_s, kValor, fonte(true));
    l.footer.text(0, 10, u"Líquido = Bruto - Desconto Financeiro"_s, fonte());
    l.footer.text(0, 14, u"Valores expressos em R$"_s, fonte());
    l.footer.height(19);
}

// Draws the receipt at fixed positions in the band it is given; finaliza passes the closing band.
// Captions are bold and start at 5 mm, and most values share the 39 mm column.
void recibo(report::Band &b, double largura, const ReciboComissao &rc)
{
    b.box(0, 2, largura, 78);
    b.text(0, 5, u"Recibo"_s, report::reportFont(12, true), Align::Center, largura);
    // The values start clear of the widest caption, "Recebi(emos) de:".
    b.text(5, 15, u"Recebi(emos) de:"_s, report::reportFont(9, true));
    b.text(39, 15, rc.pagador, report::reportFont(9));
    b.text(5, 22, u"O valor de.....:"_s, report::reportFont(9, true));
    b.text(39, 22, formatFloat(u"#,##0.00"_s, rc.valor), report::reportFont(9, true));
    // Figures and words both come from rc.valor, so they cannot disagree. The block starts at 39
    // and is largura - 44 wide, ending 5 mm short of the right edge; the next caption at 40 leaves
    // it 12 mm of height.
    b.textBlock(39, 28, largura - 44, ValorPorExtenso(rc.valor).toUpper(), report::reportFont(9));
    b.text(5, 40, u"Referente ao período :"_s, report::reportFont(9, true));
    b.text(45, 40, rc.referencia, report::reportFont(9));
    b.text(5, 50, rc.localData, report::reportFont(9));
    b.text(5, 64, u"Assinatura :"_s, report::reportFont(9, true));
    b.line(30, 67, 140, 67);
    b.text(30, 68, rc.assinatura, report::reportFont(9), Align::Center, 110);
    b.text(5, 74, u"Relatório baixado em : "_s + rc.baixadoEm.toString(u"dd/MM/yyyy"_s),
           report::reportFont(8));
    b.height(82);
}

// The one page set-up for all three layouts. The column tables are sized for its width, so a
// change of margin affects each of them.
report::BandReport pagina()
{
    return report::BandReport(report::PageSetup::a4().margins(6.35, 6.35, 6.35, 6.35));
}

// Prints the analytic summary as ready-made text. The figures are worked out by ResumoDasComissoes
// from the whole row set before the run starts, not accumulated by band sums as in the synthetic
// report.
void resumoAnalitico(report::Band &s, double largura, const db::RowSet &rows)
{
    const receivables::ResumoComissao t = receivables::ResumoDasComissoes(rows);
    const report::Font n = fonte(true);
    s.line(0, 0.5, largura, 0.5);
    // A label with its value right-aligned in the 28 mm from x + 38, so a pair ends at x + 66. The
    // second column at 70 therefore starts 4 mm clear of the first.
    const auto par = [&](double x, double y, const QString &rotulo, const QString &valor) {
        s.text(x, y, rotulo, n);
        s.text(x + 38, y, valor, n, Align::Right, 28);
    };
    par(0, 2, u"Qtd.Registros"_s, QString::number(t.registros));
    par(0, 6, u"Total Parcelas Bruto"_s, formatFloat(kValor, t.totalParcelasBruto));
    par(0, 10, u"Total Parcelas Líquido"_s, formatFloat(kValor, t.totalParcelasLiquido));
    par(70, 2, u"Total Comissão Bruta"_s, formatFloat(kValor, t.totalComissaoBruta));
    par(70, 6, u"Total Comissão Liquida"_s, formatFloat(kValor, t.totalComissaoLiquida));
    par(70, 10, u"Total Peso Liq"_s, formatFloat(kPeso, t.totalPeso));
    // Averages have longer labels, so their values get a separate column, from 50 to 75 mm.
    const auto media = [&](double y, const QString &rotulo, const QString &valor) {
        s.text(0, y, rotulo, fonte());
        s.text(50, y, valor, fonte(), Align::Right, 25);
    };
    media(16, u"Média de Comissão Líquida       :"_s, formatFloat(kMedia, t.mediaComissaoLiquida));
    media(20, u"Média de Comissão Bruta         :"_s, formatFloat(kMedia, t.mediaComissaoBruta));
    media(24, u"Perc. Médio de Comissão Líquida :"_s,
          formatFloat(kPerc, t.percMedioComissaoLiquida));
    media(28, u"Perc. Médio de Comissão Bruta   :"_s,
          formatFloat(kPerc, t.percMedioComissaoBruta));
    s.text(0, 34, u"Líquido = Bruto-((Desconto Financeiro + Juros) x Com.Vend.) "_s, fonte());
    s.text(0, 38, u"Valores expressos em R$"_s, fonte());
    s.text(0, 42,
           u"Observação: Título com marcação (*) se refere a digitação do pedido como"
           " Atendimento Interno."_s,
           fonte());
    s.height(47);
}

// The deductions (when any) and the receipt (when settled) after the summary.
void finaliza(report::BandReport &r, double largura, const ImpressaoComissaoCR &p,
              const QString &quem)
{
    // The list exists only when there are deductions. The callers repeat this test before
    // linhasDeducoes, and the two conditions must stay the same.
    if (!p.deducoes.isEmpty())
        listaDeducoes(r, largura, quem);
    // The closing band is requested only for a settled commission, so otherwise nothing is laid
    // out there.
    if (p.comRecibo)
        recibo(r.closing(), largura, p.recibo);
}

// Index 0 is the list added by finaliza, the only summary list in these reports. Adding another
// one ahead of it would send these rows to the wrong list.
void linhasDeducoes(report::ReportRun &run, const ImpressaoComissaoCR &p)
{
    for (qsizetype i = 0; i < p.deducoes.size(); ++i)
        run.addListRow(0, linha(p.deducoes, i));
}

} // namespace

// Header, detail, summary and endings are all laid out before the ReportRun is created; then the
// instalments are added in the order received, followed by the deductions.
report::Document MontaComissaoAnalitico(const ImpressaoComissaoCR &p)
{
    report::BandReport r = pagina();
    const double largura = r.setup().contentWidthMm();
    report::Band &cab = r.pageHeader();
    const double y = cabecalho(cab, largura, u":: ERP - Tarvo ::"_s, u"Comissão - CR"_s, p,
                               true, true);
    // The fifteen widths add up to 196 mm of the 197.3 available, so a new column has to take its
    // space from the others.
    colunas(cab, y, r.detail(),
            {{u"Título", u"TITULO", 13, nullptr},
             {u"", u"ATEND_INT", 3, nullptr},
             {u"Parc", u"PARCELA", 7, nullptr},
             {u"Tipo", u"TIPO", 8, nullptr},
             {u"Série", u"SERIE", 8, nullptr},
             {u"Cliente", u"NOME_FANTASIA", 36, nullptr},
             {u"Dt.Emis.", u"DATA", 12, nullptr},
             {u"Dt.Baixa", u"DT_BX_COMISSAO", 12, nullptr},
             {u"Dt.Pagto", u"DT_PAGTO", 12, nullptr},
             {u"Vlr.Bruto", u"VR_PAR", 16, &kValor},
             {u"Desconto", u"VR_DESCONTO", 13, &kValor},
             {u"Vlr.Liq", u"VR_PAR_LIQ", 16, &kValor},
             {u"% Com.", u"VR_MED_COM", 11, &kPerc},
             {u"Com.Liq.", u"VR_COMISSAO_LIQ", 15, &kValor},
             {u"Peso Liq", u"PESO", 14, &kPeso}});
    // The titles take 4 mm below y, then the rule, then 1 mm of space. With every header line
    // present y is 27, the rule is at 31 and the band is 32 high.
    cab.line(0, y + 4, largura, y + 4).height(y + 5);
    resumoAnalitico(r.summary(), largura, p.comissoes);
    finaliza(r, largura, p, u"Vendedor"_s);
    report::ReportRun run(r);
    for (qsizetype i = 0; i < p.comissoes.size(); ++i)
        run.addRow(linha(p.comissoes, i));
    if (!p.deducoes.isEmpty())
        linhasDeducoes(run, p);
    return run.finish();
}

report::Document MontaComissaoSupervisor(const ImpressaoComissaoCR &p)
{
    report::BandReport r = pagina();
    const double largura = r.setup().contentWidthMm();
    report::Band &cab = r.pageHeader();
    // A copy with tipoConsulta cleared makes cabecalho leave out the query-type line, while p
    // itself stays as given for the ending and the rows.
    ImpressaoComissaoCR semTipo = p;
    semTipo.tipoConsulta.clear();
    const double y = cabecalho(cab, largura, u" :: ERP - Tarvo :: "_s,
                               u"Informações do Supervisor de Vendas"_s, semTipo, false, false);
    cab.height(y);
    report::Band &d = r.detail();
    // The detail band prints once in this report, so the captions live in it beside their fields
    // and the page header carries no column titles.
    d.text(0, 1, u"Cód."_s, fonte(true)).field(0, 5, 15, u"COD_SUP_VDA"_s, QString(), Align::Left,
                                                fonte());
    d.text(18, 1, u"Supervisor"_s, fonte(true)).field(18, 5, 70, u"NOME"_s, QString(),
                                                       Align::Left, fonte());
    d.text(90, 1, u"% de Supervisão"_s, fonte(true), Align::Right, 30)
        .field(90, 5, 30, u"PERC_COM_SUP"_s, kPerc, Align::Right, fonte());
    d.text(122, 1, u"Base Calc."_s, fonte(true), Align::Right, 35)
        .field(122, 5, 35, u"BASE"_s, u"R$ #,0.00;-R$ #,0.00"_s, Align::Right, fonte());
    d.text(159, 1, u"Comissão Total"_s, fonte(true), Align::Right, 37)
        .field(159, 5, 37, u"COMISSAO_TOTAL"_s, kMedia, Align::Right, fonte());
    d.line(0, 10, largura, 10).height(11);
    finaliza(r, largura, p, u"Supervisor"_s);
    report::ReportRun run(r);
    // The only detail row is assembled from the supervisor's group figures. From comissoes it
    // takes just the code, read from the first row; the total is derived from the base and the
    // percentage.
    run.addRow({{u"COD_SUP_VDA"_s, p.comissoes.value(0, u"COD_SUP_VDA"_s)},
                {u"NOME"_s, p.nomeSupervisor},
                {u"PERC_COM_SUP"_s, p.percSupervisor},
                {u"BASE"_s, p.baseSupervisor},
                {u"COMISSAO_TOTAL"_s,
                 receivables::ComissaoTotalSupervisor(p.baseSupervisor, p.percSupervisor)}});
    if (!p.deducoes.isEmpty())
        linhasDeducoes(run, p);
    return run.finish();
}

report::Document MontaComissaoSintetico(const ImpressaoComissaoCR &p)
{
    report::BandReport r = pagina();
    const double largura = r.setup().contentWidthMm();
    report::Band &cab = r.pageHeader();
    const double y = cabecalho(cab, largura, u":: ERP - Tarvo ::"_s, u"Comissão - CR"_s, p,
                               false, true);
    report::Band &d = r.detail();
    d.field(0, 0.5, 14, u"COD_VEND"_s, QString(), Align::Left, fonte());
    d.field(14, 0.5, 60, u"NOME"_s, QString(), Align::Left, fonte());
    cab.text(0, y, u"Vendedor"_s, fonte(true));
    // The figures start 1 mm after the name field, which ends at 14 + 60 = 74. Their widths then
    // take them to 196.
    double x = 75;
    // One table drives the heading, the detail field and the summary sum, so the three stay
    // aligned and a new figure needs a single entry.
    const Coluna valores[] = {{u"Peso Liq", u"PESO", 22, &kPeso},
                              {u"Vlr.Bruto", u"VR_PAR", 25, &kValor},
                              {u"Desconto", u"VR_DESCONTO", 25, &kValor},
                              {u"Vlr. Líquido", u"VR_PAR_LIQ", 25, &kValor},
                              {u"Com.Liq.", u"VR_COMISSAO_LIQ", 24, &kValor}};
    report::Band &s = r.summary();
    s.line(0, 0.5, largura, 0.5);
    s.text(0, 1.5, u"Total de Registros :"_s, fonte(true))
        .sum(30, 1.5, 15, u"QTD"_s, u"0"_s, fonte(true));
    for (const Coluna &c : valores) {
        cab.text(x, y, QString::fromUtf16(c.titulo), fonte(true), Align::Right, c.largura - 1);
        d.field(x, 0.5, c.largura - 1, QString::fromUtf16(c.campo), *c.mascara, Align::Right,
                fonte());
        s.sum(x, 1.5, c.largura - 1, QString::fromUtf16(c.campo), *c.mascara, fonte(true));
        x += c.largura;
    }
    d.height(4);
    s.height(6);
    cab.line(0, y + 4, largura, y + 4).height(y + 5);
    report::ReportRun run(r);
    for (qsizetype i = 0; i < p.comissoes.size(); ++i) {
        report::Row row = linha(p.comissoes, i);
        // Replaces the code with text such as "12 -" to stand before the name. The number
        // conversion drops leading zeros, and a value that is not a number becomes "0 -".
        row.insert(u"COD_VEND"_s, QString::number(row.value(u"COD_VEND"_s).toInt()) + u" -"_s);
        run.addRow(row);
    }
    // Deductions and receipt present in p are not printed by this layout.
    return run.finish();
}

} // namespace tarvo::payables
