#include "framework/testing/statement_plans.h"

#include "framework/db/database.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

namespace tarvo::testing {

namespace {

QString firstWord(const QString &sql)
{
    static const QRegularExpression word(QStringLiteral("^[\\s(]*([A-Za-z]+)"));
    return word.match(sql).captured(1).toUpper();
}

bool readsOrChangesRows(const QString &sql)
{
    const QString word = firstWord(sql);
    if (word == QLatin1String("INSERT"))
        return sql.contains(QLatin1String("SELECT"), Qt::CaseInsensitive);
    return word == QLatin1String("SELECT") || word == QLatin1String("WITH") ||
           word == QLatin1String("UPDATE") || word == QLatin1String("DELETE");
}

// Words that may follow a table's name and are no alias of it.
bool isKeyword(const QString &word)
{
    static const QSet<QString> words = [] {
        QSet<QString> w;
        for (const char *k :
             {"WHERE", "LEFT", "RIGHT", "INNER", "OUTER", "CROSS", "FULL", "JOIN", "ON", "ORDER",
              "GROUP", "HAVING", "LIMIT", "OFFSET", "UNION", "EXCEPT", "INTERSECT", "SET",
              "VALUES", "USING", "AS", "AND", "OR", "NOT", "SELECT", "FROM", "WINDOW", "RETURNING",
              "NATURAL", "DEFAULT", "FOR", "INDEXED"})
            w.insert(QLatin1String(k));
        return w;
    }();
    return words.contains(word.toUpper());
}

// The names a statement reads each big table under: its own and the aliases it gives it.
QHash<QString, QString> namesOfBigTables(const QString &sql, const QStringList &bigTables)
{
    QHash<QString, QString> names; // upper-case name -> table
    for (const QString &table : bigTables) {
        const QRegularExpression use(
            QStringLiteral("\\b%1\\b(?:\\s+AS)?(?:\\s+([A-Za-z_][A-Za-z0-9_]*))?")
                .arg(QRegularExpression::escape(table)),
            QRegularExpression::CaseInsensitiveOption);
        auto it = use.globalMatch(sql);
        bool named = false;
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            named = true;
            const QString alias = m.captured(1);
            if (!alias.isEmpty() && !isKeyword(alias))
                names.insert(alias.toUpper(), table);
        }
        if (named)
            names.insert(table.toUpper(), table);
    }
    return names;
}

// A search bounded only by the company and branch keys: every row of one company's table. The
// constraints stand last on the plan's line, "(COD_EMP=? AND COD_PROD>?)".
bool boundOnlyByCompany(const QString &rest)
{
    static const QRegularExpression constraints(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    static const QRegularExpression column(QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)"));
    static const QSet<QString> companyKeys{QStringLiteral("COD_EMP"), QStringLiteral("COD_DIV"),
                                           QStringLiteral("COD_FIL"),
                                           QStringLiteral("COD_EMPRESA")};
    const QRegularExpressionMatch m = constraints.match(rest);
    if (!m.hasMatch() || !rest.contains(QLatin1String(" USING ")))
        return false;
    for (const QString &term : m.captured(1).split(QStringLiteral(" AND "))) {
        if (!companyKeys.contains(column.match(term).captured(1).toUpper()))
            return false;
    }
    return true;
}

} // namespace

std::vector<PlanScan> ScansOfBigTables(db::Database &db,
                                       const std::vector<db::RecordedStatement> &statements,
                                       const QStringList &bigTables)
{
    static const QRegularExpression line(
        QStringLiteral("^(SCAN|SEARCH)\\s+([A-Za-z_][A-Za-z0-9_]*)(.*)$"));
    std::vector<PlanScan> scans;
    for (const db::RecordedStatement &st : statements) {
        if (!readsOrChangesRows(st.sql))
            continue;
        const QHash<QString, QString> names = namesOfBigTables(st.sql, bigTables);
        if (names.isEmpty())
            continue;
        QSqlQuery plan = db.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + st.sql, st.firstValues);
        while (plan.next()) {
            const QString detail = plan.value(3).toString();
            const QRegularExpressionMatch m = line.match(detail);
            if (!m.hasMatch())
                continue;
            const auto table = names.constFind(m.captured(2).toUpper());
            if (table == names.constEnd())
                continue;
            const bool whole = m.captured(1) == QLatin1String("SCAN") ||
                               m.captured(3).contains(QLatin1String("AUTOMATIC")) ||
                               boundOnlyByCompany(m.captured(3));
            if (whole)
                scans.push_back({st.sql, *table, detail});
        }
    }
    return scans;
}

std::vector<db::RecordedStatement>
StatementsRunPerRow(const std::vector<db::RecordedStatement> &statements, int rows)
{
    std::vector<db::RecordedStatement> repeated;
    for (const db::RecordedStatement &st : statements)
        if (st.runs >= rows && readsOrChangesRows(st.sql))
            repeated.push_back(st);
    return repeated;
}

QString OneLine(const QString &sql, int width)
{
    QString text = sql.simplified();
    if (text.size() > width)
        text = text.left(width - 3) + QStringLiteral("...");
    return text;
}

} // namespace tarvo::testing
