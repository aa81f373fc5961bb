/*
 * Prints both commission summaries, V and VI, through one A4 layout, with the faturamento flag
 * choosing titles and filter lines. The page heading is built from top to bottom, each position
 * depending on the lines above it, and its height is known only at the end. ImprimeComissaoResumo
 * then sets up the seller group, the detail and the totals before it feeds the rows unchanged and
 * in the order received. The totals are sums kept by the bands themselves.
 */
#include "commissions/relatorio_comissao_resumo.h"

#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"

namespace tarvo::commissions {

using namespace Qt::StringLiterals;
using report::Align;

namespace {

const QString kValor = u"#,0.00;-#,0.00"_s;

report::Font fonte(double pontos = 8, bool negrito = false)
{
    return report::reportFont(pontos, negrito);
}

void cabecalho(report::BandReport &r, const ImpressaoResumo &p)
{
    report::Band &h = r.pageHeader();
    const QString data = u"dd/MM/yyyy"_s;
    QStringList linhas{u"Período          : "_s + p.inicio.toString(data) + u" à "_s +
                           p.fim.toString(data),
                       u"Vendedor         : "_s + p.vendedor,
                       u"Tipo de Consulta : "_s + p.tipoConsulta};
    // VI has this fourth line, so the branch text below starts at 28 mm there and at 24 mm in V.
    if (p.faturamento)
        linhas << u"Tipo de Data     : "_s + p.tipoData;
    h.text(0, 0, u":: ERP - Tarvo ::"_s, fonte(9, true));
    h.pageNumber(150, 0, 40, p.faturamento ? u"Página : %1"_s : u"Página  : %1"_s, Align::Right,
                 fonte());
    h.text(150, 4, u"Emissão : "_s + p.emissao.toString(u"dd/MM/yyyy hh:mm:ss"_s), fonte(),
           Align::Right, 40);
    h.text(0, 6,
           p.faturamento ? u"Comissão VI (Faturamento)"_s : u"Comissão V (Liquidação)"_s,
           fonte(10, true));
    double y = 12;
    for (const QString &l : linhas) {
        h.text(0, y, l, fonte());
        y += 4;
    }
    // VI's branch list wraps over as many lines as it needs, the headings below it.
    h.textBlock(0, y, 150, (p.faturamento ? u"Filial           : "_s : u"Filial  : "_s) + p.filial,
                fonte());
    // The division is between integers, so 4 mm are added per full 90 characters of the branch
    // list. In VI a list of 200 characters gives 28 + 4 + 2 × 4 = 40, with the titles at 42 and
    // the band 48 high; V always gets 28.
    const double titulos = y + 4 + (p.faturamento ? double(p.filial.size() / 90) * 4 : 0);
    h.text(0, titulos + 2, u"Vendedor"_s, fonte(8, true));
    h.text(90, titulos + 2, u"Valor Vendas"_s, fonte(8, true), Align::Right, 30);
    h.text(125, titulos + 2, u"% Comissão"_s, fonte(8, true), Align::Right, 25);
    h.text(155, titulos + 2, u"Valor Comissão"_s, fonte(8, true), Align::Right, 35);
    h.line(0, titulos + 7, 190, titulos + 7);
    h.height(titulos + 8);
}

} // namespace

report::Document ImprimeComissaoResumo(const db::RowSet &rows, const ImpressaoResumo &p)
{
    report::BandReport r(report::PageSetup::a4());
    cabecalho(r, p);
    // The key is the seller's name, not a code, so neighbouring rows with the same name share one
    // group.
    report::Grouping &g = r.setGroup(u"NOME"_s);
    g.keepTogether = true;
    r.groupHeader().height(5).field(0, 0.5, 120, u"NOME"_s, {}, Align::Left, fonte(8, true));
    r.detail().height(4);
    r.detail().field(90, 0, 30, u"VR_VENDAS"_s, kValor, Align::Right, fonte());
    // COMISSAO is the percentage here and VR_COMISSAO the amount; just the amount is totalled, as
    // percentages do not add up.
    r.detail().field(125, 0, 25, u"COMISSAO"_s, kValor, Align::Right, fonte());
    r.detail().field(155, 0, 35, u"VR_COMISSAO"_s, kValor, Align::Right, fonte());
    // With a single seller these sums would only repeat the summary's figures.
    if (p.todosVendedores) {
        report::Band &f = r.groupFooter();
        f.height(9).line(90, 0.5, 190, 0.5);
        f.text(40, 1, u"Vr. Total de Vendas:"_s, fonte(8, true));
        f.sum(90, 1, 30, u"VR_VENDAS"_s, kValor, fonte(8, true));
        f.text(40, 5, u"Vr. Total de Comissão:"_s, fonte(8, true));
        f.sum(155, 5, 35, u"VR_COMISSAO"_s, kValor, fonte(8, true));
    }
    report::Band &s = r.summary();
    s.height(14).line(0, 1, 190, 1);
    s.text(0, 2, u"Total de Registros:"_s, fonte(8, true));
    s.aggregate(30, 2, 20, report::TextSource::Count, u"NOME"_s, {}, fonte(8, true));
    s.text(40, 6, u"Vr. Total de Vendas:"_s, fonte(8, true));
    s.sum(90, 6, 30, u"VR_VENDAS"_s, kValor, fonte(8, true));
    s.text(40, 10, u"Vr. Total de Comissão:"_s, fonte(8, true));
    s.sum(155, 10, 35, u"VR_COMISSAO"_s, kValor, fonte(8, true));
    report::ReportRun run(r);
    for (const QVariantList &row : rows.rows) {
        report::Row l;
        // The column names become the field keys, so a column renamed in the query must be renamed
        // in the bands too.
        for (qsizetype c = 0; c < rows.columns.size(); ++c)
            l.insert(rows.columns[c], row[c]);
        run.addRow(l);
    }
    return run.finish();
}

} // namespace tarvo::commissions
