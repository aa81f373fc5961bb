#pragma once

// "Ficha de Liquidação (Contas a Receber)" of the batch that settled one instalment, read
// through SP_ERP_IMPTITULOCRBAIXADO and SP_ERP_IMPTITULOCRBAIXADOFPG.

#include "framework/report/page_model.h"

#include <QDate>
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
                                        const QString &empresa, const QDate &emissao);

} // namespace tarvo::receivables
