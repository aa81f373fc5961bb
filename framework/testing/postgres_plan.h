#pragma once

// PostgreSQL's plan of a recorded statement, as EXPLAIN prints it on the test's database (a
// fresh one has no statistics): the lines a test reads to see which index a read goes through.

#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/statement_plans.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QStringList>

#include <vector>

namespace tarvo::testing {

// EXPLAIN takes no parameters: the statement is prepared with them numbered and its plan asked
// for with the first run's values, quoted by the driver, by `explain` ("EXPLAIN" and its
// options). A failure gives its message as the one line.
inline QStringList PostgresExplained(db::Database &db, const db::RecordedStatement &st,
                                     const QString &explain)
{
    QString sql;
    int n = 0;
    bool literal = false;
    for (const QChar ch : st.sql) {
        if (ch == u'\'')
            literal = !literal;
        sql += ch == u'?' && !literal ? QStringLiteral("$") + QString::number(++n) : QString(ch);
    }
    QStringList values;
    for (const QVariant &v : st.firstValues) {
        QSqlField field(QString(), v.metaType());
        field.setValue(v);
        values << db.qt().driver()->formatValue(field);
    }
    QSqlQuery q(db.qt());
    if (!q.exec(QStringLiteral("PREPARE tarvo_plano_teste AS ") + sql))
        return {q.lastError().text()};
    QStringList lines;
    const QString args = values.isEmpty() ? QString()
                                          : QStringLiteral("(") +
                                                values.join(QStringLiteral(", ")) +
                                                QStringLiteral(")");
    if (q.exec(explain + QStringLiteral(" EXECUTE tarvo_plano_teste") + args)) {
        while (q.next())
            lines << q.value(0).toString();
    } else {
        lines << q.lastError().text();
    }
    q.exec(QStringLiteral("DEALLOCATE tarvo_plano_teste"));
    return lines;
}

inline QStringList PostgresPlan(db::Database &db, const db::RecordedStatement &st)
{
    return PostgresExplained(db, st, QStringLiteral("EXPLAIN"));
}

// The plan PostgreSQL keeps for the statement once it has run five times on a connection,
// planned without its values, asked the same way.
inline QStringList PostgresGenericPlan(db::Database &db, const db::RecordedStatement &st)
{
    QSqlQuery q(db.qt());
    q.exec(QStringLiteral("SET plan_cache_mode = force_generic_plan"));
    QStringList lines = PostgresPlan(db, st);
    q.exec(QStringLiteral("RESET plan_cache_mode"));
    return lines;
}

// The nodes of an EXPLAIN text plan that read `table` (lower case) without `column = ...` in
// their index or recheck condition: a sequential scan, or an index read that leaves the column
// to a filter.
inline QStringList ReadsNotByColumn(const QStringList &plan, const QString &table,
                                    const QString &column)
{
    QStringList reads;
    for (qsizetype i = 0; i < plan.size(); ++i) {
        const QString &line = plan.at(i);
        if (!line.contains(QStringLiteral("Scan")) ||
            !line.contains(QStringLiteral(" on ") + table + QLatin1Char(' ')))
            continue;
        bool keyed = false;
        for (qsizetype j = i + 1; j < plan.size() && !plan.at(j).contains(QStringLiteral("->"));
             ++j)
            keyed = keyed || (plan.at(j).contains(QStringLiteral(" Cond: ")) &&
                              plan.at(j).contains(column + QStringLiteral(" = ")));
        if (!keyed)
            reads << line.trimmed();
    }
    return reads;
}

// The nodes of an EXPLAIN text plan that read `table` (lower case) other than through one of
// `indexes`: a sequential scan, or a read through another index of the table (the schema names
// each after its table).
inline QStringList ReadsNotThroughIndexes(const QStringList &plan, const QString &table,
                                          const QStringList &indexes)
{
    const QRegularExpression read(QStringLiteral("(?:Seq Scan|using (\\S+)) on ") + table +
                                  QStringLiteral("(?:\\s|$)"));
    const QRegularExpression bitmap(QStringLiteral("Bitmap Index Scan on (") + table +
                                    QStringLiteral("_\\S+)"));
    QStringList reads;
    for (const QString &line : plan) {
        QRegularExpressionMatch m = read.match(line);
        if (!m.hasMatch())
            m = bitmap.match(line);
        if (m.hasMatch() && !indexes.contains(m.captured(1)))
            reads << line.trimmed();
    }
    return reads;
}

// ReadsNotThroughIndexes in each statement's plans on PostgreSQL, the first run's and the one
// kept after the fifth: for reads by a whole key, where another index led by the company names
// the key in its condition too but, with a free column between, bounds the company alone.
// Empty on SQLite.
inline std::vector<PlanScan> ReadsOfRecordedNotThroughIndexes(
    db::Database &db, const std::vector<db::RecordedStatement> &statements, const QString &table,
    const QStringList &indexes)
{
    std::vector<PlanScan> reads;
    if (db.engine() != db::Engine::Postgres)
        return reads;
    for (const db::RecordedStatement &st : statements)
        for (const QStringList &plan : {PostgresPlan(db, st), PostgresGenericPlan(db, st)})
            for (const QString &line : ReadsNotThroughIndexes(plan, table, indexes))
                reads.push_back({st.sql, table.toUpper(), line});
    return reads;
}

// The statement run under EXPLAIN ANALYZE with its first run's values, in its first run's plan or
// (`generic`) the one PostgreSQL keeps after the fifth run: each node with the rows it gave.
inline QStringList PostgresRunPlan(db::Database &db, const db::RecordedStatement &st, bool generic)
{
    QSqlQuery q(db.qt());
    if (generic)
        q.exec(QStringLiteral("SET plan_cache_mode = force_generic_plan"));
    QStringList lines = PostgresExplained(
        db, st, QStringLiteral("EXPLAIN (ANALYZE, COSTS OFF, TIMING OFF, SUMMARY OFF)"));
    q.exec(QStringLiteral("RESET plan_cache_mode"));
    return lines;
}

// The entries the reads of `table` (lower case) in a plan of PostgresRunPlan gave or threw away
// (by a filter or a recheck), over all their loops: a walk down an index that skips other
// companies' entries counts each one it skipped.
inline int EntriesRead(const QStringList &plan, const QString &table)
{
    static const QRegularExpression rows(QStringLiteral("actual rows=(\\d+) loops=(\\d+)"));
    static const QRegularExpression removed(QStringLiteral("Rows Removed by \\w+: (\\d+)"));
    int read = 0;
    int loops = 0;
    bool inScan = false;
    for (const QString &line : plan) {
        if (const QRegularExpressionMatch m = rows.match(line); m.hasMatch()) {
            inScan = line.contains(QStringLiteral("Scan")) &&
                     line.contains(QStringLiteral(" on ") + table + QLatin1Char(' '));
            loops = m.captured(2).toInt();
            if (inScan)
                read += m.captured(1).toInt() * loops;
        } else if (const QRegularExpressionMatch r = removed.match(line); inScan && r.hasMatch()) {
            read += r.captured(1).toInt() * loops;
        }
    }
    return read;
}

// The statements whose plans on PostgreSQL, the first run's and the one kept after the fifth,
// run with their first run's values, read more than `entries` entries of `table` (lower case):
// for reads of a company's top entry, which a walk down another index may reach only past the
// other companies' entries. Each with its plan on one line. Empty on SQLite.
inline std::vector<PlanScan>
ReadsOfMoreEntries(db::Database &db, const std::vector<db::RecordedStatement> &statements,
                   const QString &table, int entries)
{
    std::vector<PlanScan> reads;
    if (db.engine() != db::Engine::Postgres)
        return reads;
    for (const db::RecordedStatement &st : statements)
        for (const bool generic : {false, true}) {
            const QStringList plan = PostgresRunPlan(db, st, generic);
            const int read = EntriesRead(plan, table);
            if (read > entries)
                reads.push_back({st.sql, table.toUpper(),
                                 QString::number(read) + QStringLiteral(" entries read for ") +
                                     QString::number(entries) + QStringLiteral(": ") +
                                     plan.join(QStringLiteral(" | ")) +
                                     (generic ? QStringLiteral(", generic plan") : QString())});
        }
    return reads;
}

} // namespace tarvo::testing
