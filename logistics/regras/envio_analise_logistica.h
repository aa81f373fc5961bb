#pragma once

// The logistics analysis centre's workbook and its mailing: the pivot grid as shown (grand
// totals in bold, collapsed groups collapsed) written as .xlsx, and sent from the current user's
// mail account (TUSUARIOS) with the password opened from the secret store for the send only.

#include "framework/app/envio_planilha_usuario.h"
#include "framework/core/ry_email.h"
#include "framework/db/row_set.h"
#include "framework/report/pivot_model.h"

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

// The grid's grand totals: "Total" after the column values, "Total Geral" below the rows.
void TotaisAnaliseLogistica(report::PivotModel &model);

// "<home>/Relatorios_Logistica/Analise_Logistica.xlsx", the mail's work file.
QString ArquivoAnaliseLogistica();

// Writes the grid the model shows over the rows; throws Error on failure.
void ExportaAnaliseLogistica(const report::PivotModel &model, const db::RowSet &rows,
                             const QString &file);

using EnvioAnaliseLogistica = app::EnvioPlanilha;
using ResultadoEnvioAnaliseLogistica = app::ResultadoEnvioPlanilha;

// Writes the workbook, then sends it; blank mail settings stop after the workbook, which stays
// in its folder, as it does after a failed send. Sent, the workbook is deleted.
ResultadoEnvioAnaliseLogistica EnviaAnaliseLogisticaEmail(
    db::Database &db, int company, int user, const report::PivotModel &model,
    const db::RowSet &rows, const EnvioAnaliseLogistica &envio,
    const QString &file = ArquivoAnaliseLogistica(), const EmailOptions &options = EmailOptions());

} // namespace tarvo::logistics
