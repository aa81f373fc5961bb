/*
 * Removes the older collation declarations from a database's columns, by a path chosen from the
 * connection's engine. On SQLite the clause is stripped from the stored table definitions and each
 * table is rebuilt by copying; on PostgreSQL the affected columns are found in the catalogue and
 * altered in place. Either way the list of affected tables is complete before the first one is
 * changed.
 */
#include "framework/db/legacy_column_collation.h"

#include "framework/db/database.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>

namespace tarvo::db {

namespace {

// Names read from the database's own catalogue, quoted as identifiers.
QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// Matches the name bare or quoted; the lookahead keeps a longer name such as PTBR2 intact. "NOME
// TEXT COLLATE PTBR," becomes "NOME TEXT,".
QString withoutLegacyCollation(QString sql)
{
    static const QRegularExpression legacy(QStringLiteral("\\s+COLLATE\\s+\"?PTBR\"?(?=\\W|$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    return sql.remove(legacy);
}

struct SqliteObject {
    QString name;
    QString sql;
};

QList<SqliteObject> sqliteObjects(Database &db, const QString &sql, const QVariantList &params)
{
    QList<SqliteObject> objects;
    QSqlQuery q = db.exec(sql, params);
    while (q.next())
        objects << SqliteObject{q.value(0).toString(), q.value(1).toString()};
    return objects;
}

// The rebuild of SQLite's documentation: a new table from the old definition, the rows copied,
// the old table dropped and the new one renamed, then its indexes and triggers made again.
void rebuildSqliteTable(Database &db, const SqliteObject &table)
{
    // Must be read before the DROP TABLE, which also removes the table's indexes and triggers.
    // Indexes SQLite makes itself for UNIQUE or PRIMARY KEY have a null sql and return with the
    // new table's definition.
    const QList<SqliteObject> dependents = sqliteObjects(
        db,
        QStringLiteral("SELECT name, sql FROM sqlite_master WHERE tbl_name = ? AND type IN "
                       "('index', 'trigger') AND sql IS NOT NULL ORDER BY type, name"),
        {table.name});
    const QString rebuilt = table.name + QStringLiteral("_TARVO_RECRIADA");
    static const QRegularExpression createHead(
        QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(\"[^\"]+\"|\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    QString create = withoutLegacyCollation(table.sql);
    // Only the name at the head of the statement changes; the rest of the definition stays, so the
    // columns keep their order and the SELECT * below lines up with them.
    create.replace(createHead, QStringLiteral("CREATE TABLE ") + quoted(rebuilt));
    db.exec(create);
    db.exec(
        QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(quoted(rebuilt), quoted(table.name)));
    db.exec(QStringLiteral("DROP TABLE %1").arg(quoted(table.name)));
    db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoted(rebuilt), quoted(table.name)));
    for (const SqliteObject &d : dependents)
        db.exec(withoutLegacyCollation(d.sql));
}

void dropSqliteCollations(Database &db)
{
    const QList<SqliteObject> tables =
        sqliteObjects(db,
                      QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' "
                                     "AND sql LIKE '%COLLATE%PTBR%' ORDER BY name"),
                      {});
    if (tables.isEmpty())
        return;
    // Views of an earlier version over these tables are not checked while they are renamed.
    db.exec(QStringLiteral("PRAGMA legacy_alter_table = ON"));
    try {
        for (const SqliteObject &table : tables)
            rebuildSqliteTable(db, table);
    } catch (...) {
        db.exec(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
        throw;
    }
    db.exec(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
}

// PostgreSQL alters a column's collation in place and rebuilds the indexes over it.
void dropPostgresCollations(Database &db)
{
    // format_type returns the type with its length, such as character varying(40), because ALTER
    // COLUMN ... TYPE needs the full type restated. A positive attnum leaves out system columns.
    QSqlQuery q = db.exec(QStringLiteral(
        "SELECT c.relname, a.attname, format_type(a.atttypid, a.atttypmod) FROM pg_attribute a "
        "JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
        "JOIN pg_collation k ON k.oid = a.attcollation WHERE n.nspname = current_schema() "
        "AND c.relkind = 'r' AND a.attnum > 0 AND NOT a.attisdropped "
        "AND k.collname = 'und-x-icu' ORDER BY c.relname, a.attnum"));
    QStringList order;
    QHash<QString, QStringList> changes;
    while (q.next()) {
        const QString table = q.value(0).toString();
        // QHash keeps no order, so this list records each table once, in the order of the query.
        if (!changes.contains(table))
            order << table;
        changes[table] << QStringLiteral("ALTER COLUMN %1 TYPE %2 COLLATE \"default\"")
                              .arg(quoted(q.value(1).toString()), q.value(2).toString());
    }
    // All columns of a table go into a single statement, so PostgreSQL can handle them together
    // instead of once per column.
    for (const QString &table : order)
        db.exec(QStringLiteral("ALTER TABLE %1 %2")
                    .arg(quoted(table), changes.value(table).join(QStringLiteral(", "))));
}

} // namespace

void dropLegacyColumnCollations(Database &db)
{
    if (db.engine() == Engine::Postgres)
        dropPostgresCollations(db);
    else
        dropSqliteCollations(db);
}

} // namespace tarvo::db
