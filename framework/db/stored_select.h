#pragma once

// SQL text that users keep in the database (a wallet's free text, saved filters, report
// queries) runs through here and nowhere else: one SELECT, its named parameters (":NAME")
// bound from values by name, in a read-only transaction, at most a given number of rows.

#include "framework/db/row_set.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace tarvo::db {

class Database;

// The text as the engine runs it: every ":NAME" outside quotes and comments turned into "?",
// the names in the order they stand (upper case, a repeated name once per use).
struct StoredSelect {
    QString sql;
    QStringList parameters;
};

// Throws Error "O texto SQL configurado deve ser uma única consulta SELECT." when the text is
// not one statement beginning with SELECT or WITH.
StoredSelect parseStoredSelect(const QString &sql);

// Runs the text read-only and returns at most `maxRows` rows. Values are found by the
// parameter's name without its colon, in any case. Throws Error for a text that is not one
// SELECT or names a parameter without a value ("Parâmetro :X do texto SQL não informado."), and
// DbError when the engine refuses it (a write hidden inside is refused by the read-only mode).
// Inside the caller's transaction it runs under a savepoint and leaves nothing behind.
// The statement may run `timeoutSeconds` (0: no limit); past it the run stops with DbError
// StatementTimeout::message().
inline constexpr int kStoredSelectTimeoutSeconds = 180;
RowSet runStoredSelect(Database &db, const QString &sql, const QVariantMap &values,
                       int maxRows = 1000, int timeoutSeconds = kStoredSelectTimeoutSeconds);

} // namespace tarvo::db
