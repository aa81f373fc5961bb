#pragma once

// The database schema: each area declares its tables once, in portable DDL, in its own
// schema.sql, and registers it at start (in dependency order). applySchema() creates what is
// missing and adds the columns a later version declares, on either engine.
//
// schema.sql holds only CREATE TABLE, CREATE [UNIQUE] INDEX, CREATE TRIGRAM INDEX (see
// trigram_index.h) and CREATE VIEW statements, separated by ";". Types: INTEGER, BIGINT,
// SMALLINT, VARCHAR(n), CHAR(n), NUMERIC(p,s), DOUBLE PRECISION, DATE, TIMESTAMP, TEXT, BLOB,
// and IDENTITY: an integer the database assigns when an insert leaves it out (the table's
// one-column PRIMARY KEY; SQLite's rowid, PostgreSQL's identity column).

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tarvo::db {

class Database;

enum class ColumnKind { Integer, Numeric, Float, Text, Date, Timestamp, Blob };

struct ColumnDef {
    QString name;       // upper case
    QString type;       // as declared: "NUMERIC(15,2)"
    QString definition; // the whole column line after the name
    ColumnKind kind = ColumnKind::Text;
    int scale = -1;  // NUMERIC(p,s): s
    int length = -1; // VARCHAR(n)/CHAR(n): n
};

struct TableDef {
    QString name; // upper case
    QList<ColumnDef> columns;
    QStringList constraints; // PRIMARY KEY (…), UNIQUE (…) lines
    QStringList primaryKey;
    const ColumnDef *column(const QString &name) const;
};

// Registers one area's schema text; throws Error on a statement it does not understand.
void registerSchema(const QString &area, const QString &sql);
// Forgets every registered schema (tests).
void clearSchemas();

// What the registered schemas declare.
const TableDef *findTable(const QString &name);
bool hasColumn(const QString &table, const QString &column);
// The declared scale of a NUMERIC column; nullopt for other columns or unknown ones.
std::optional<int> columnScale(const QString &table, const QString &column);
// The declared length of a VARCHAR(n) or CHAR(n) column; nullopt for other columns or unknown
// ones.
std::optional<int> columnLength(const QString &table, const QString &column);
// A text longer than its column is refused, never cut: throws Error "O campo <field> aceita até
// N caracteres (informados M)." when `value` is longer than the declared length of
// table.column (`field` is the name the staff know it by). A column without a declared length
// takes any text.
void requireFitsColumn(const QString &table, const QString &column, const QString &value,
                       const QString &field);
// The declared tables and views by name, each sorted (the object list of the query console).
QStringList declaredTableNames();
QStringList declaredViewNames();

// Creates missing tables, indexes and views and adds missing columns; creates the server
// functions on PostgreSQL; stores schemaVersion(). Runs in one transaction.
void applySchema(Database &db);

// A digest of every registered schema: it changes whenever a declaration does.
QString schemaVersion();
// The version the database was last brought up to date to; empty when it holds none.
QString storedSchemaVersion(Database &db);
// At a start: when the stored version differs from schemaVersion(), applySchema() and then
// `seed` (the reference rows) in one transaction. A database already up to date is only read,
// outside any transaction. Returns whether the database was brought up to date.
bool bringSchemaUpToDate(Database &db, const std::function<void(Database &)> &seed = {});

// Splits schema text into statements (comments removed).
QStringList splitStatements(const QString &sql);

} // namespace tarvo::db
