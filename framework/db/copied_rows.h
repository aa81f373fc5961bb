#pragma once

// A big read whose rows are handed over as the server sends them. A whole result reaches the
// program only once the server has made its last row, so a reader that writes a line per row
// waits for the server first and works after; streamed, the two overlap. On PostgreSQL the
// query runs as COPY (query) TO STDOUT on the connection's own handle; on other engines, and
// for a query with a column the stream cannot give as the driver gives it, it runs through
// Database::exec and forEachRowView. Either way the caller sees the same rows, values and types.
//
// COPY takes no bound values: each value goes into the statement as a literal, made by this
// code for numbers, dates and times, by libpq (PQescapeLiteral, PQescapeByteaConn) for texts
// and bytes, never spliced as given.
//
//     db::forEachCopiedRow(db, u"SELECT COD_PROD, DESCRICAO FROM CE_PRODUTOS WHERE COD_EMP = ?"_s,
//                          {empresa}, [&](const db::RowView &row) { ... });

#include "framework/db/row_set.h"

#include <QString>
#include <QVariantList>

#include <functional>

namespace tarvo::db {

class Database;

// Runs the query `sql` with `params` ("?" placeholders, in order) and hands each row to `each`
// in order; the statement is recorded as Database::exec records it. Throws DbError as exec
// does for a statement the server refuses, and for a failure met while the rows come (after
// the rows before it were handed over). A failure, or an exception from `each`, ends the read
// with the connection ready for the next statement and its transaction as the failure left it.
// `each` runs no statement on the same connection (on PostgreSQL the session is busy with the
// stream): one is refused with Error, which ends the read as any exception from `each` does.
void forEachCopiedRow(Database &db, const QString &sql, const QVariantList &params,
                      const std::function<void(const RowView &row)> &each);

} // namespace tarvo::db
