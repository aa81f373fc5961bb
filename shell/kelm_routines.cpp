#include "shell/kelm_routines.h"

#include "framework/db/database.h"
#include "framework/db/row_set.h"

#include <QSqlQuery>

namespace tarvo::shell {

db::RowSet SP_ERP_CONS_EMPRESA(db::Database &db, int PCOD_EMP)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM TEMPRESA WHERE COD_EMP = ?"), {PCOD_EMP});
    return db::RowSet::fromQuery(q);
}

db::RowSet SP_ERP_CONS_FILIAL(db::Database &db, int PCOD_EMP, int PCOD_DIV)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"),
                          {PCOD_EMP, PCOD_DIV});
    return db::RowSet::fromQuery(q);
}

} // namespace tarvo::shell
