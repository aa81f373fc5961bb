/*
 * Lays out a points listing as bands on an A4 page and runs a query result through them. The
 * header, detail and summary bands are described first, without data; the run then takes the rows
 * one at a time and gives back the finished document. Detail fields and totals find their values
 * by column name, so the names used here have to match the query's columns, whatever their order.
 */
#include "commissions/relatorio_pontuacao.h"

#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"

namespace tarvo::commissions {

using namespace Qt::StringLiterals;
using report::Align;

report::Document ImprimePosicaoPontuacao(const db::RowSet &rows, const ImpressaoPontuacao &p)
{
    const report::Font normal = report::reportFont(8);
    const report::Font negrito = report::reportFont(8, true);
    const QString mascara = u"0.00"_s;
    report::BandReport r(report::PageSetup::a4());
    report::Band &h = r.pageHeader();
    h.height(30);
    h.text(0, 0, u":: ERP - Tarvo ::"_s, negrito);
    h.pageNumber(150, 0, 40, u"Página : %1"_s, Align::Right, normal);
    h.text(150, 4, u"Emissão : "_s + p.emissao.toString(u"dd/MM/yyyy hh:mm:ss"_s), normal,
           Align::Right, 40);
    h.text(0, 7, u"Posição por Produto"_s, report::reportFont(10, true));
    h.text(0, 13, u"Período:"_s + p.inicio + u" à "_s + p.fim, normal);
    h.text(0, 17, u"Tipo de Movimento: "_s + p.tipoMovimento, normal);
    h.text(0, 24, u"Produto"_s, negrito);
    // The number columns start at 100, 131 and 162 and are 28 wide in heading, detail and summary
    // alike; the last ends at 190, where the rules end.
    h.text(100, 24, u"Pontuação Unid."_s, negrito, Align::Right, 28);
    h.text(131, 24, u"Pontuação Fator"_s, negrito, Align::Right, 28);
    h.text(162, 24, u"Pontuação PE"_s, negrito, Align::Right, 28);
    h.line(0, 29, 190, 29);
    report::Band &d = r.detail();
    d.height(4);
    d.field(0, 0, 98, u"NOME"_s, {}, Align::Left, normal);
    d.field(100, 0, 28, u"TOTAL_UNID"_s, mascara, Align::Right, normal);
    d.field(131, 0, 28, u"TOTAL_FATOR"_s, mascara, Align::Right, normal);
    d.field(162, 0, 28, u"TOTAL_PE"_s, mascara, Align::Right, normal);
    report::Band &s = r.summary();
    s.height(7).line(0, 1, 190, 1);
    s.text(0, 2, u"Total Geral......................................"_s, negrito);
    s.sum(100, 2, 28, u"TOTAL_UNID"_s, mascara, negrito);
    s.sum(131, 2, 28, u"TOTAL_FATOR"_s, mascara, negrito);
    s.sum(162, 2, 28, u"TOTAL_PE"_s, mascara, negrito);
    report::ReportRun run(r);
    // Values are paired with names by position, so a row needs a value for each column.
    for (const QVariantList &row : rows.rows) {
        report::Row l;
        for (qsizetype c = 0; c < rows.columns.size(); ++c)
            l.insert(rows.columns[c], row[c]);
        run.addRow(l);
    }
    return run.finish();
}

} // namespace tarvo::commissions
