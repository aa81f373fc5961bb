#pragma once

// Server functions used inside SQL text. Each is one C++ body for SQLite (registered on every
// connection as it opens) and one CREATE FUNCTION text for PostgreSQL (run by the schema
// update). Register them before connections open.

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <functional>

struct sqlite3;

namespace tarvo::db {

class Database;

struct ServerFunction {
    QString name;     // lower case, as written in SQL
    int argumentCount = 1;
    bool deterministic = true;
    std::function<QVariant(const QVariantList &)> sqliteBody;
    QString postgresDefinition; // CREATE OR REPLACE FUNCTION …
};

void registerServerFunction(ServerFunction function);
const QList<ServerFunction> &serverFunctions();

// While a SQLite body runs, the connection it runs on, so that a body may read tables of the
// same database (inside the caller's transaction); nullptr otherwise.
sqlite3 *currentSqliteConnection();

// Called by Database when a SQLite connection opens.
void installSqliteFunctions(const QSqlDatabase &db);
// Called by the schema update on PostgreSQL.
void createPostgresFunctions(Database &db);

// Upper case without accents: "São João" → "SAO JOAO". Behind tarvo_fold.
QString foldText(const QString &text);

} // namespace tarvo::db
