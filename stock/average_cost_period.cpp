#include "stock/average_cost_period.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"

namespace tarvo::stock {

bool PeriodoFechadoCustoMedio(db::Database &db, int company, int branch, int year, int month)
{
    try {
        return !db.scalar(
                      QStringLiteral("SELECT COD_EMP FROM NF_FECHTO_CUSTOMEDIO WHERE COD_EMP = ?"
                                     " AND COD_DIV = ? AND ANO = ? AND MES = ?"
                                     " AND STATUS_FECHADO = 'Fechado'"),
                      {company, branch, year, month})
                    .isNull();
    } catch (const db::DbError &e) {
        throw Error(
            QStringLiteral("Erro na pesquisa referente a data de entrada!\rMsg.Original: ") +
            e.originalMessage());
    }
}

} // namespace tarvo::stock
