#include "framework/db/statistics.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace tarvo::db {

namespace {

// Tables asked for rows in one statement (SQLite allows 500 terms of a compound select).
constexpr qsizetype kTablesPerProbe = 200;

void boundSqliteAnalysis(Database &db)
{
    if (db.engine() == Engine::Sqlite)
        db.exec(QStringLiteral("PRAGMA analysis_limit = %1").arg(kSqliteAnalysisLimit));
}

// A name goes into the statement itself: only a plain identifier may.
bool plainName(const QString &table)
{
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identificador.match(table).hasMatch();
}

QStringList databaseTables(Database &db)
{
    QSqlQuery q = db.exec(
        db.engine() == Engine::Sqlite
            ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                             "LIKE 'sqlite%' ORDER BY name")
            : QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                             "table_schema = current_schema() AND table_type = 'BASE TABLE' "
                             "ORDER BY table_name"));
    // A table of another name was not made by the program: it keeps the statistics it has.
    QStringList tables;
    while (q.next())
        if (const QString name = q.value(0).toString(); plainName(name))
            tables << name;
    return tables;
}

// PostgreSQL takes a column with more distinct values than a tenth of the rows it analysed for
// one whose values grow with the table: over fewer than ten rows of one company, the company
// looks as selective as the key, and any index led by it ties with the key.
constexpr int kPostgresRowsToAnalyse = 10;

// The tables that hold rows enough now, each asked for its first ones only.
QStringList tablesWithRows(Database &db, const QStringList &tables)
{
    const bool postgres = db.engine() == Engine::Postgres;
    QStringList filled;
    for (qsizetype start = 0; start < tables.size(); start += kTablesPerProbe) {
        QStringList probes;
        for (const QString &table : tables.mid(start, kTablesPerProbe))
            probes << (postgres ? QStringLiteral("SELECT '%1' WHERE (SELECT COUNT(*) FROM (SELECT 1"
                                                 " FROM %1 LIMIT %2) AS L) = %2")
                                      .arg(table)
                                      .arg(kPostgresRowsToAnalyse)
                                : QStringLiteral("SELECT '%1' WHERE EXISTS (SELECT 1 FROM %1)")
                                      .arg(table));
        QSqlQuery q = db.exec(probes.join(QStringLiteral(" UNION ALL ")));
        while (q.next())
            filled << q.value(0).toString();
    }
    return filled;
}

// An empty table analysed is taken for one that stays empty: once it fills, the plans over
// it read it whole until it is analysed again. Left without statistics, it is planned as a
// table of some size, through its keys; its first real load gathers them. On PostgreSQL the
// same goes for a table of a few rows (see kPostgresRowsToAnalyse).
void analyseThoseWithRows(Database &db, const QStringList &tables)
{
    const QStringList filled = tablesWithRows(db, tables);
    if (filled.isEmpty())
        return;
    boundSqliteAnalysis(db);
    for (const QString &table : filled)
        db.exec(QStringLiteral("ANALYZE %1").arg(table));
}

} // namespace

void updateStatistics(Database &db)
{
    analyseThoseWithRows(db, databaseTables(db));
}

void gatherMissingStatistics(Database &db, const QStringList &tables)
{
    QStringList names;
    for (const QString &table : tables) {
        if (!plainName(table))
            throw Error(QStringLiteral("Nome de tabela inválido para estatísticas: \"%1\".")
                            .arg(table));
        names << table.toLower();
    }
    if (db.engine() != Engine::Postgres || tables.isEmpty())
        return;
    // A table analysed over kPostgresRowsToAnalyse rows or more is never analysed here again:
    // once this session found it so, the catalogue is not asked of it any more.
    QStringList marks;
    QVariantList asked;
    for (const QString &name : std::as_const(names)) {
        if (db.settledTables().contains(name))
            continue;
        marks << QStringLiteral("?");
        asked << name;
    }
    if (asked.isEmpty())
        return;
    // Never analysed (reltuples is -1 until the first ANALYZE) and written to, or analysed over
    // fewer rows than kPostgresRowsToAnalyse and grown past the pages they took then: asked of
    // the catalogue alone, so a save that finds them analysed reads none of the tables. Those
    // analysed over enough rows come back as settled.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT c.relname, CASE WHEN c.reltuples >= %2 THEN 1 ELSE 0 END FROM "
                       "pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname "
                       "= current_schema() AND c.relkind = 'r' AND (c.reltuples >= %2 OR "
                       "(c.reltuples < 0 AND pg_relation_size(c.oid) > 0) OR (c.reltuples < "
                       "%2 AND pg_relation_size(c.oid) > CAST(c.relpages AS BIGINT) * "
                       "CAST(current_setting('block_size') AS BIGINT))) AND c.relname IN (%1)")
            .arg(marks.join(QStringLiteral(", ")))
            .arg(kPostgresRowsToAnalyse),
        asked);
    QStringList missing;
    QStringList settled;
    while (q.next())
        (q.value(1).toInt() == 1 ? settled : missing) << q.value(0).toString();
    q.finish();
    for (const QString &table : std::as_const(missing))
        db.exec(QStringLiteral("ANALYZE %1").arg(table));
    // Inside a transaction what was found may go with its rollback (a table made anew in it).
    if (!db.inTransaction())
        for (const QString &table : std::as_const(settled))
            db.settledTables().insert(table);
}

void updateStatistics(Database &db, const QStringList &tables)
{
    for (const QString &table : tables)
        if (!plainName(table))
            throw Error(QStringLiteral("Nome de tabela inválido para estatísticas: \"%1\".")
                            .arg(table));
    analyseThoseWithRows(db, tables);
}

} // namespace tarvo::db
