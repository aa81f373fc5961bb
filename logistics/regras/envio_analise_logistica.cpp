#include "logistics/regras/envio_analise_logistica.h"

#include "framework/app/envio_planilha_usuario.h"
#include "framework/core/app_home.h"
#include "framework/report/pivot_export.h"

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

void TotaisAnaliseLogistica(report::PivotModel &model)
{
    model.setGrandTotals(u"Total"_s, u"Total Geral"_s);
}

QString ArquivoAnaliseLogistica()
{
    return homePath(u"Relatorios_Logistica/Analise_Logistica.xlsx"_s);
}

void ExportaAnaliseLogistica(const report::PivotModel &model, const db::RowSet &rows,
                             const QString &file)
{
    report::ExportaTabelaDinamica(report::buildPivotTable(model, rows.columns, rows.rows),
                                  u"Analise_Logistica"_s, file);
}

ResultadoEnvioAnaliseLogistica EnviaAnaliseLogisticaEmail(
    db::Database &db, int company, int user, const report::PivotModel &model,
    const db::RowSet &rows, const EnvioAnaliseLogistica &envio, const QString &file,
    const EmailOptions &options)
{
    return app::EnviaPlanilhaDoUsuario(
        db, company, user, envio, file,
        [&](const QString &arquivo) { ExportaAnaliseLogistica(model, rows, arquivo); }, options);
}

} // namespace tarvo::logistics
