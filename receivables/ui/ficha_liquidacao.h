#pragma once

// "Ficha de Liquidação (Contas a Receber)": the instalments of a settlement with their values,
// discounts and interest, their totals, and the payments that settled them, under the reports'
// standard header. Read through SP_ERP_IMPTITULOCRBAIXADO and SP_ERP_IMPTITULOCRBAIXADOFPG.

#include "framework/report/page_model.h"

#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

struct ChaveFichaLiquidacao {
    int company = 0;
    int titulo = 0;
    QString tipo;
    int parcela = 0;
    QString serie;
};

report::Document ImprimeFichaLiquidacao(db::Database &db, const ChaveFichaLiquidacao &chave,
                                        const QString &empresa, const QDateTime &emissao);

} // namespace tarvo::receivables
