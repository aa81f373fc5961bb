/*
 * Builds the printed log as a band report: a header band repeated by page, one detail band, and a
 * run that feeds it one row per log line.
 */
#include "nfe/log_cancelamento_relatorio.h"

#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"

namespace tarvo::nfe {

report::Document RelatorioLogCancelamento(const QStringList &linhas, const QDateTime &emissao)
{
    report::PageSetup pagina = report::PageSetup::a4();
    pagina.leftMm = pagina.topMm = pagina.rightMm = pagina.bottomMm = 6.35;
    report::BandReport r(pagina);
    const report::Font fonte = report::fixedFont(9, true);
    // On a sheet 210 mm wide this leaves 197.3 mm, so the right-hand block of 60 mm starts at
    // 137.3.
    const double largura = pagina.widthMm - pagina.leftMm - pagina.rightMm;
    r.pageHeader()
        .height(16)
        .text(0, 0, QStringLiteral(":: MorvicZUdEreziz ::"), fonte)
        .text(0, 5, QStringLiteral("Cancelamento de NF-e"), fonte)
        .text(largura - 60, 0,
              QStringLiteral("Emissão: ") + emissao.toString(QStringLiteral("dd/MM/yyyy HH:mm")),
              fonte)
        .pageNumber(largura - 60, 5, 60, QStringLiteral("Página : %1"), report::Align::Left, fonte)
        .line(0, 14, largura, 14);
    // The memo takes its text from the row's LINHA, so the key given to addRow must keep this
    // name.
    r.detail().height(4).memo(0, 0, largura, QStringLiteral("LINHA"), fonte);
    report::ReportRun run(r);
    for (const QString &linha : linhas)
        run.addRow({{QStringLiteral("LINHA"), linha}});
    return run.finish();
}

} // namespace tarvo::nfe
