#pragma once

// "Ficha de Liquidação (Contas a Pagar)": one settled instalment with its values, interest and
// discount and their totals, then the payment lines of the batch that settled it, under the
// reports' standard header. Read through SP_ERP_IMPTITULOCPBAIXADO and
// SP_ERP_IMPTITULOCPBAIXADOFPG.

#include "framework/report/page_model.h"

#include <QDateTime>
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
                                          const QString &empresa, const QDateTime &emissao);

} // namespace tarvo::payables
