#pragma once

// Many rows written into one table in few statements, no value spliced into SQL: as VALUES
// lists of at most kValuesPerStatement bound values, or, where the engine takes rows faster so
// (Dialect::copiesRows, PostgreSQL), through one COPY on the connection's own handle, inside
// its open transaction. Each column reads what a bound value would have given it.
//
//     db::insertRows(db, u"PCP_NECESSIDADES_ITENS"_s, {u"COD_EMP"_s, u"COD_PROD"_s},
//                    {{1, 10}, {1, 11}});

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace tarvo::db {

class Database;

// Writes `rows` (one value per column each, in the order of `columns`) into `table`. The
// table and column names are the code's own plain upper-case names; throws Error before any
// statement for any other name or for a row of another width. Nothing happens without rows.
void insertRows(Database &db, const QString &table, const QStringList &columns,
                const QList<QVariantList> &rows);

// Whether a bound value goes to PostgreSQL as NULL, as the driver sends it: no value, or a null
// text, bytes, date, time or moment. For the library's own writers of literal rows.
bool sentAsNull(const QVariant &v);

} // namespace tarvo::db
