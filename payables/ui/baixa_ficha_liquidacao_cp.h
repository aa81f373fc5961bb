#pragma once

// "Ficha de Liquidação (Contas a Pagar)" of the batch that settled one instalment, read through
// SP_ERP_IMPTITULOCPBAIXADO and SP_ERP_IMPTITULOCPBAIXADOFPG.

#include "framework/report/page_model.h"

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::payables {

struct ChaveFichaLiquidacaoCP {
    int company = 0;
    int codFil = 0;
    int titulo = 0;
    QString tipo;
    int parcela = 0;
    QString flag; // "F" supplier, "D" expense account
    int codForn = 0;
};

report::Document ImprimeFichaLiquidacaoCP(db::Database &db, const ChaveFichaLiquidacaoCP &chave,
                                          const QString &empresa, const QDate &emissao);

} // namespace tarvo::payables
