/*
 * Writes the sales pivot grid to a workbook and mails it; the mailing gets the export as a
 * callback, so the same function produces the file in both uses.
 */
#include "reports/envio_analise_vendas.h"

#include "framework/core/app_home.h"
#include "framework/report/pivot_export.h"

namespace tarvo::reports {

using namespace Qt::StringLiterals;

QString ArquivoAnaliseVendas()
{
    return homePath(u"Relatorios_Vendas/Analise_Vendas.xlsx"_s);
}

void ExportaAnaliseVendas(const report::PivotModel &model, const db::RowSet &rows,
                          const QString &file)
{
    // The pivot table is built anew from the model and the rows on each call, so the sheet follows
    // the model's state at that moment.
    report::ExportaTabelaDinamica(report::buildPivotTable(model, rows.columns, rows.rows),
                                  u"Analise_Vendas"_s, file);
}

app::ResultadoEnvioPlanilha EnviaAnaliseVendasEmail(db::Database &db, int company, int user,
                                                    const report::PivotModel &model,
                                                    const db::RowSet &rows,
                                                    const app::EnvioPlanilha &envio,
                                                    const QString &file,
                                                    const EmailOptions &options)
{
    // The lambda holds `model` and `rows` by reference and writes to the path it is handed.
    return app::EnviaPlanilhaDoUsuario(
        db, company, user, envio, file,
        [&](const QString &arquivo) { ExportaAnaliseVendas(model, rows, arquivo); }, options);
}

} // namespace tarvo::reports
