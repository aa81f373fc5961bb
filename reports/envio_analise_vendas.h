#pragma once

// The sales analyses centre's workbook and its mailing (framework/app/envio_planilha_usuario.h):
// the pivot grid as shown written as .xlsx, sent from the current user's mail account.

#include "framework/app/envio_planilha_usuario.h"
#include "framework/db/row_set.h"
#include "framework/report/pivot_model.h"

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

// "<home>/Relatorios_Vendas/Analise_Vendas.xlsx", the mail's work file.
QString ArquivoAnaliseVendas();

// Writes the grid the model shows over the rows, sheet "Analise_Vendas"; throws on failure.
void ExportaAnaliseVendas(const report::PivotModel &model, const db::RowSet &rows,
                          const QString &file);

app::ResultadoEnvioPlanilha EnviaAnaliseVendasEmail(db::Database &db, int company, int user,
                                                    const report::PivotModel &model,
                                                    const db::RowSet &rows,
                                                    const app::EnvioPlanilha &envio,
                                                    const QString &file = ArquivoAnaliseVendas(),
                                                    const EmailOptions &options = EmailOptions());

} // namespace tarvo::reports
