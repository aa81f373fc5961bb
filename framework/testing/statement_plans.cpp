#include "framework/testing/statement_plans.h"

#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/statistics.h"
#include "framework/testing/large_tables.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlQuery>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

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
             {"WHERE",   "LEFT",    "RIGHT",     "INNER",  "OUTER",  "CROSS",  "FULL",
              "JOIN",    "ON",      "ORDER",     "GROUP",  "HAVING", "LIMIT",  "OFFSET",
              "UNION",   "EXCEPT",  "INTERSECT", "SET",    "VALUES", "USING",  "AS",
              "AND",     "OR",      "NOT",       "SELECT", "FROM",   "WINDOW", "RETURNING",
              "NATURAL", "DEFAULT", "FOR",       "INDEXED"})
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

bool isCompanyKey(const QString &column)
{
    // MDFE_DIV: the branch that issues a load's manifest.
    static const QSet<QString> companyKeys{
        QStringLiteral("COD_EMP"),  QStringLiteral("COD_DIV"),     QStringLiteral("COD_FIL"),
        QStringLiteral("COD_EMPR"), QStringLiteral("COD_EMPRESA"), QStringLiteral("MDFE_DIV")};
    return companyKeys.contains(column.toUpper());
}

// Whether every term of a condition "a = ? AND b > ?" constrains a company or branch key: the
// leading column of each term, past its parentheses and its table's name.
bool onlyCompanyKeys(const QString &condition)
{
    static const QRegularExpression column(
        QStringLiteral("^[\\s(]*(?:[A-Za-z_][A-Za-z0-9_]*\\.)?([A-Za-z_][A-Za-z0-9_]*)"));
    const QStringList terms = condition.split(QStringLiteral(" AND "));
    for (const QString &term : terms)
        if (!isCompanyKey(column.match(term).captured(1)))
            return false;
    return !terms.isEmpty();
}

// A search bounded only by the company and branch keys: every row of one company's table. The
// constraints stand last on the plan's line, "(COD_EMP=? AND COD_PROD>?)".
bool boundOnlyByCompany(const QString &rest)
{
    static const QRegularExpression constraints(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    const QRegularExpressionMatch m = constraints.match(rest);
    if (!m.hasMatch() || !rest.contains(QLatin1String(" USING ")))
        return false;
    return onlyCompanyKeys(m.captured(1));
}

// Whether a SQLite search goes through a partial index ("USING INDEX X (COD_EMP=?)" where X
// holds only the open rows). Its line shows no predicate, as it shows a test for null as "=?":
// both bound the read by more than the company.
bool throughPartialIndex(db::Database &db, const QString &table, const QString &rest)
{
    static const QRegularExpression index(
        QStringLiteral("\\bUSING (?:COVERING )?INDEX ([A-Za-z_][A-Za-z0-9_]*)"));
    const QRegularExpressionMatch m = index.match(rest);
    if (!m.hasMatch())
        return false;
    QSqlQuery q = db.exec(QStringLiteral("SELECT 1 FROM pragma_index_list(?) WHERE partial = 1"
                                         " AND UPPER(name) = UPPER(?)"),
                          {table, m.captured(1)});
    return q.next();
}

// The columns of a SQLite index in their order, upper case.
QStringList sqliteIndexColumns(db::Database &db, const QString &index)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT UPPER(name) FROM pragma_index_info(?) ORDER BY seqno"), {index});
    QStringList columns;
    while (q.next())
        columns << q.value(0).toString();
    return columns;
}

// The columns a WHERE clause tests each for one value, upper case, when that is all it tests
// ("COD_EMP = ? AND P.COD_DIV = 1"); none when a term does anything else.
QSet<QString> columnsOfOneValue(const QString &where)
{
    static const QRegularExpression term(
        QStringLiteral("^\\s*(?:[A-Za-z_][A-Za-z0-9_]*\\.)?([A-Za-z_][A-Za-z0-9_]*)\\s*=\\s*"
                       "(?:\\?|-?[0-9]+|'[^']*')\\s*$"));
    static const QRegularExpression conjunction(QStringLiteral("\\s+AND\\s+"),
                                                QRegularExpression::CaseInsensitiveOption);
    QSet<QString> columns;
    for (const QString &t : where.split(conjunction)) {
        const QRegularExpressionMatch m = term.match(t);
        if (!m.hasMatch())
            return {};
        columns.insert(m.captured(1).toUpper());
    }
    return columns;
}

// Whether SQLite's only search of a statement reads one entry of its index: MAX or MIN of the
// column that follows the bound ones in the index (its min/max optimisation seeks the end of
// the range and stops there), or a row of ORDER BY … LIMIT 1 with no temporary B-tree (the
// index gives the order). The plan's line shows the search alone, "USING INDEX X (COD_EMP=?)",
// and no filter, so the statement's WHERE must test nothing but the bound columns.
bool sqliteTopEntry(db::Database &db, const QString &sql, const QString &rest)
{
    static const QRegularExpression search(QStringLiteral(
        "\\bUSING (?:COVERING )?INDEX ([A-Za-z_][A-Za-z0-9_]*) \\(([^()]*)\\)\\s*$"));
    static const QRegularExpression extreme(
        QStringLiteral("^\\s*SELECT\\s+(?:COALESCE\\(\\s*)?(?:MAX|MIN)\\(\\s*"
                       "(?:[A-Za-z_][A-Za-z0-9_]*\\.)?([A-Za-z_][A-Za-z0-9_]*)\\s*\\)"
                       "(?:\\s*,\\s*0\\s*\\))?\\s+FROM\\s+[A-Za-z_][A-Za-z0-9_]*"
                       "(?:\\s+(?:AS\\s+)?[A-Za-z_][A-Za-z0-9_]*)?\\s+WHERE\\s+(.*?)\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression top(
        QStringLiteral("^\\s*SELECT\\s+(.*?)\\s+FROM\\s+[A-Za-z_][A-Za-z0-9_]*"
                       "(?:\\s+(?:AS\\s+)?[A-Za-z_][A-Za-z0-9_]*)?\\s+WHERE\\s+(.*?)"
                       "\\s+ORDER\\s+BY\\s+[^()]*?\\s+LIMIT\\s+1\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression aggregate(
        QStringLiteral("\\b(?:DISTINCT|COUNT|SUM|MIN|MAX|AVG|TOTAL|GROUP_CONCAT)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch s = search.match(rest);
    if (!s.hasMatch())
        return false;
    QSet<QString> bound;
    for (const QString &c : s.captured(2).split(QStringLiteral(" AND "))) {
        if (!c.endsWith(QLatin1String("=?")))
            return false;
        bound.insert(c.chopped(2).toUpper());
    }
    const QStringList columns = sqliteIndexColumns(db, s.captured(1));
    if (columns.size() < bound.size() ||
        QSet<QString>(columns.begin(), columns.begin() + bound.size()) != bound)
        return false;
    const QRegularExpressionMatch e = extreme.match(sql);
    if (e.hasMatch())
        return columnsOfOneValue(e.captured(2)) == bound && columns.size() > bound.size() &&
               columns.at(bound.size()) == e.captured(1).toUpper();
    const QRegularExpressionMatch t = top.match(sql);
    return t.hasMatch() && !aggregate.match(t.captured(1)).hasMatch() &&
           columnsOfOneValue(t.captured(2)) == bound;
}

// The table of the index a SQLite plan's line goes through, upper case; empty when the line
// names none (a scan, the rowid, an automatic index).
QString sqliteIndexTable(db::Database &db, const QString &rest)
{
    static const QRegularExpression index(
        QStringLiteral("\\bUSING (?:COVERING )?INDEX ([A-Za-z_][A-Za-z0-9_]*)"));
    const QRegularExpressionMatch m = index.match(rest);
    if (!m.hasMatch())
        return {};
    return db
        .scalar(QStringLiteral("SELECT UPPER(tbl_name) FROM sqlite_master WHERE type = 'index'"
                               " AND UPPER(name) = UPPER(?)"),
                {m.captured(1)})
        .toString();
}

void sqliteScans(db::Database &db, const db::RecordedStatement &st,
                 const QHash<QString, QString> &names, std::vector<PlanScan> &scans)
{
    static const QRegularExpression line(
        QStringLiteral("^(SCAN|SEARCH)\\s+([A-Za-z_][A-Za-z0-9_]*)(.*)$"));
    QSqlQuery plan = db.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + st.sql, st.firstValues);
    QStringList details;
    while (plan.next())
        details << plan.value(3).toString();
    // One search and nothing else: no sort, no other table, no subquery.
    const bool alone = details.size() == 1;
    for (const QString &detail : std::as_const(details)) {
        const QRegularExpressionMatch m = line.match(detail);
        if (!m.hasMatch())
            continue;
        const auto named = names.constFind(m.captured(2).toUpper());
        if (named == names.constEnd())
            continue;
        // The line names the alias, which the halves of a UNION may give to other tables too:
        // an index tells whose read it is.
        QString table = *named;
        if (const QString owner = sqliteIndexTable(db, m.captured(3)); !owner.isEmpty()) {
            const auto big = std::find_if(names.begin(), names.end(), [&](const QString &t) {
                return t.compare(owner, Qt::CaseInsensitive) == 0;
            });
            if (big == names.end())
                continue;
            table = *big;
        }
        const bool whole =
            m.captured(1) == QLatin1String("SCAN") ||
            m.captured(3).contains(QLatin1String("AUTOMATIC")) ||
            (boundOnlyByCompany(m.captured(3)) && !throughPartialIndex(db, table, m.captured(3)) &&
             !(alone && sqliteTopEntry(db, st.sql, m.captured(3))));
        if (whole)
            scans.push_back({st.sql, table, detail});
    }
}

// The statement with its "?" numbered as PostgreSQL's "$1", "$2"…, leaving quoted text alone.
QByteArray numberedPlaceholders(const QString &sql)
{
    QString out;
    out.reserve(sql.size() + 16);
    int next = 0;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++next);
            continue;
        }
        out += c;
    }
    return out.toUtf8();
}

// A value in PostgreSQL's text form, as a parameter; null stays null.
std::optional<QByteArray> postgresText(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toLatin1();
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("hh:mm:ss.zzz")).toLatin1();
    case QMetaType::Bool:
        return QByteArray(value.toBool() ? "true" : "false");
    case QMetaType::Double:
    case QMetaType::Float:
        return QByteArray::number(value.toDouble(), 'g', 17);
    case QMetaType::QByteArray:
        return QByteArray("\\x") + value.toByteArray().toHex();
    default:
        return value.toString().toUtf8();
    }
}

PGconn *postgresConnection(db::Database &db)
{
    const QVariant handle = db.qt().driver()->handle();
    // The driver's handle names the type by its typedef or by its struct.
    const char *type = handle.typeName();
    if (!type || (std::strcmp(type, "PGconn*") != 0 && std::strcmp(type, "pg_conn*") != 0))
        throw std::runtime_error("the plan check found no PostgreSQL connection");
    return *static_cast<PGconn *const *>(handle.constData());
}

// Runs a command on the connection's own session, past Qt; its values bound.
std::string runRaw(PGconn *conn, const char *sql, const char *value = nullptr)
{
    PGresult *result = PQexecParams(conn, sql, value ? 1 : 0, nullptr, &value, nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(result);
    const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    const std::string error = ok ? std::string() : std::string(PQresultErrorMessage(result));
    PQclear(result);
    return error;
}

// A column that leads an index of a big table and holds each of its values once in the test's
// rows (an access key, a document's number), in a table never analysed: planned without
// statistics it is taken for 200 values over the table's million rows, so its own index looks
// unselective. Each value once is what ANALYZE would find and scale with the table (n_distinct
// as a negative fraction), as a real database of that size holds it; so the column is given
// that. A column whose values repeat keeps no statistics and is planned as it was.
void keepHeldUniqueColumnsUnique(db::Database &db, const QByteArray &names)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT DISTINCT c.oid, c.relname, a.attnum, a.attname FROM pg_index i"
                       " JOIN pg_class c ON c.oid = i.indrelid"
                       " JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = i.indkey[0]"
                       " WHERE c.relkind = 'r' AND c.relname = ANY (CAST(? AS name[]))"
                       " AND pg_relation_size(c.oid) > 0 AND NOT EXISTS (SELECT 1 FROM"
                       " pg_statistic s WHERE s.starelid = c.oid AND s.staattnum = a.attnum)"),
        {QString::fromUtf8(names)});
    struct Column {
        QVariant table;
        QString tableName;
        QVariant attnum;
        QString name;
    };
    std::vector<Column> columns;
    while (q.next())
        if (!isCompanyKey(q.value(3).toString()))
            columns.push_back(
                {q.value(0), q.value(1).toString(), q.value(2), q.value(3).toString()});
    for (const Column &c : columns) {
        const QString column = QLatin1Char('"') + c.name + QLatin1Char('"');
        db.exec(QStringLiteral(
                    "INSERT INTO pg_statistic (starelid, staattnum, stainherit, stanullfrac,"
                    " stawidth, stadistinct, stakind1, stakind2, stakind3, stakind4, stakind5,"
                    " staop1, staop2, staop3, staop4, staop5, stacoll1, stacoll2, stacoll3,"
                    " stacoll4, stacoll5) SELECT CAST(? AS oid), CAST(? AS smallint), false,"
                    " 1 - CAST(n AS real) / t, CAST(w AS integer), -(CAST(n AS real) / t),"
                    " 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 FROM (SELECT COUNT(*) AS t,"
                    " COUNT(%1) AS n, COUNT(DISTINCT %1) AS d, COALESCE(AVG(pg_column_size(%1)),"
                    " 0) AS w FROM \"%2\") x WHERE n >= 2 AND d = n")
                    .arg(column, c.tableName),
                {c.table, c.attnum});
    }
}

// The planner's view of a database of real size that was never analysed, the state right after
// an import: without column statistics, each big table holding a million rows over the pages
// it has (a small test table would make every read cost alike). Set in a transaction that is
// rolled back at the end, so the database keeps no statistics. Needs the right to change the
// catalogue (the tests' server is the superuser's); without it the tables keep their own size.
// `restored`: the state a restore leaves (pg_restore, or a bulk load then CREATE INDEX): the
// sizes known, no column statistics (those the test's database has are set aside too) and no
// column taken for unique but by a unique index of its own, as the planner itself does.
// A restore builds each index over the table's rows, so CREATE INDEX counts a partial index's
// entries: over a million rows, the share of the test's rows its predicate holds (a small test
// table's own count would make the index of every order not cancelled look like a few). Counted
// by the predicate, not by ANALYZE, which writes the sizes in place, past the rollback.
void countPartialIndexesAsARestore(db::Database &db, const QByteArray &names)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT x.indexrelid, quote_ident(t.relname),"
                                         " pg_get_expr(x.indpred, x.indrelid) FROM pg_index x"
                                         " JOIN pg_class t ON t.oid = x.indrelid"
                                         " WHERE x.indpred IS NOT NULL AND t.relkind = 'r'"
                                         " AND t.relname = ANY (CAST(? AS name[]))"
                                         " AND pg_relation_size(t.oid) > 0"),
                          {QString::fromUtf8(names)});
    struct Partial {
        QVariant index;
        QString table;
        QString predicate;
    };
    std::vector<Partial> partials;
    while (q.next())
        partials.push_back({q.value(0), q.value(1).toString(), q.value(2).toString()});
    for (const Partial &p : partials) {
        // The table's name and the predicate as the catalogue gives them.
        db.exec(
            QStringLiteral("UPDATE pg_class SET reltuples = (SELECT COALESCE(1000000.0 * COUNT(*)"
                           " FILTER (WHERE %2) / NULLIF(COUNT(*), 0), 0) FROM %1), relpages ="
                           " GREATEST(1,"
                           " pg_relation_size(oid) / current_setting('block_size')::integer)"
                           " WHERE oid = CAST(? AS oid)")
                .arg(p.table, p.predicate),
            {p.index});
    }
    // Nothing vacuumed yet: no page is known all visible.
    db.exec(QStringLiteral("UPDATE pg_class SET relallvisible = 0 WHERE relkind = 'r'"
                           " AND relname = ANY (CAST(? AS name[]))"),
            {QString::fromUtf8(names)});
}

class RealSizeWithoutStatistics {
public:
    RealSizeWithoutStatistics(db::Database &db, const QStringList &bigTables,
                              bool restored = false)
        : conn_(postgresConnection(db))
    {
        if (db.inTransaction())
            throw std::runtime_error("the plan check runs outside the road's transaction");
        checked(runRaw(conn_, "BEGIN"));
        checked(runRaw(conn_, "SAVEPOINT tarvo_tamanho"));
        const QByteArray names = "{" + bigTables.join(QLatin1Char(',')).toLower().toUtf8() + "}";
        const std::string refused = runRaw(
            conn_,
            "UPDATE pg_class SET reltuples = 1000000, relpages = GREATEST(1,"
            " pg_relation_size(oid) / current_setting('block_size')::integer)"
            " WHERE relkind = 'r' AND relname = ANY ($1::name[]) AND pg_relation_size(oid) > 0",
            names.constData());
        if (!refused.empty())
            checked(runRaw(conn_, "ROLLBACK TO SAVEPOINT tarvo_tamanho"));
        else if (restored) {
            countPartialIndexesAsARestore(db, names);
            checked(runRaw(conn_,
                           "DELETE FROM pg_statistic WHERE starelid IN (SELECT oid FROM pg_class"
                           " WHERE relkind = 'r' AND relname = ANY ($1::name[]))",
                           names.constData()));
        } else
            keepHeldUniqueColumnsUnique(db, names);
        // A million rows over the few pages a test table has: each row read costs as the page
        // it would take on a table of that size.
        checked(runRaw(conn_, "SET LOCAL cpu_tuple_cost = 1"));
        checked(runRaw(conn_, "SET LOCAL cpu_index_tuple_cost = 0.5"));
        QSqlQuery q = db.exec(QStringLiteral("SELECT relname FROM pg_class WHERE relkind = 'r'"
                                             " AND relname = ANY (CAST(? AS name[]))"
                                             " AND pg_relation_size(oid) = 0"),
                              {QString::fromUtf8(names)});
        while (q.next())
            empty_.insert(q.value(0).toString().toUpper());
    }
    ~RealSizeWithoutStatistics() { runRaw(conn_, "ROLLBACK"); }

    // A table without rows has no size to give: PostgreSQL plans it as a small one, whatever
    // its index, so what a statement does with it says nothing.
    bool empty(const QString &table) const { return empty_.contains(table.toUpper()); }

private:
    static void checked(const std::string &error)
    {
        if (!error.empty())
            throw std::runtime_error("the plan check could not start: " + error);
    }
    PGconn *conn_;
    QSet<QString> empty_;
};

// PostgreSQL's EXPLAIN of the statement with its values bound, one line of the plan a row.
QStringList postgresPlan(db::Database &db, const db::RecordedStatement &st,
                         const QByteArray &explain = "EXPLAIN ")
{
    const QByteArray sql = explain + numberedPlaceholders(st.sql);
    std::vector<std::optional<QByteArray>> texts;
    for (const QVariant &v : st.firstValues)
        texts.push_back(postgresText(db.dialect().toDbValue(v)));
    std::vector<const char *> values;
    for (const std::optional<QByteArray> &t : texts)
        values.push_back(t ? t->constData() : nullptr);
    PGconn *conn = postgresConnection(db);
    PGresult *result = PQexecParams(conn, sql.constData(), int(values.size()), nullptr,
                                    values.data(), nullptr, nullptr, 0);
    QStringList lines;
    const bool ok = PQresultStatus(result) == PGRES_TUPLES_OK;
    if (ok)
        for (int row = 0; row < PQntuples(result); ++row)
            lines << QString::fromUtf8(PQgetvalue(result, row, 0));
    const std::string error = ok ? std::string() : std::string(PQresultErrorMessage(result));
    PQclear(result);
    if (!ok)
        throw std::runtime_error("EXPLAIN failed: " + error + "\n  " + sql.toStdString());
    return lines;
}

// The columns of a PostgreSQL index in their order, lower case; "(expression)" for an
// expression's place.
QStringList indexColumns(db::Database &db, const QString &index)
{
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT COALESCE(a.attname, '(expression)') FROM pg_class c"
                               " JOIN pg_index i ON i.indexrelid = c.oid"
                               " CROSS JOIN generate_series(0, i.indnatts - 1) AS k(n)"
                               " LEFT JOIN pg_attribute a ON a.attrelid = i.indrelid"
                               " AND a.attnum = i.indkey[k.n] AND i.indkey[k.n] <> 0"
                               " WHERE c.relname = ? ORDER BY k.n"),
                {index});
    QStringList columns;
    while (q.next())
        columns << q.value(0).toString().toLower();
    return columns;
}

// The columns an index condition's terms constrain, lower case: the leading one of each term,
// "(expression)" for a term on a function of columns. `broad` holds those whose every term picks
// a share of the company's rows rather than a few: a test for null (the open instalments), a
// status (the finalised orders). `open` holds the broad ones tested IS NOT NULL: a range over
// the index (NULL is one key, the rest many), so the columns after such a column bound no walk
// of it.
struct Constrained {
    QSet<QString> columns;
    QSet<QString> broad;
    QSet<QString> open;
};

// A status column: its few values each hold a share of the company's rows.
bool isStatusColumn(const QString &name)
{
    return name == QLatin1String("situacao") || name == QLatin1String("status") ||
           name.endsWith(QLatin1String("_situacao"));
}

Constrained constrainedColumns(const QString &condition)
{
    static const QRegularExpression column(
        QStringLiteral("^[\\s(]*(?:[A-Za-z_][A-Za-z0-9_]*\\.)?([A-Za-z_][A-Za-z0-9_]*)(\\s*\\()?"));
    static const QRegularExpression nullTest(QStringLiteral("\\sIS\\s+(?:NOT\\s+)?NULL\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression notNull(QStringLiteral("\\sIS\\s+NOT\\s+NULL\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    Constrained c;
    QSet<QString> keyed;
    for (const QString &term : condition.split(QStringLiteral(" AND "))) {
        const QRegularExpressionMatch m = column.match(term);
        QString name;
        if (!m.captured(2).isEmpty())
            name = QStringLiteral("(expression)");
        else if (!m.captured(1).isEmpty())
            name = m.captured(1).toLower();
        else
            continue;
        c.columns.insert(name);
        if (isStatusColumn(name) || nullTest.match(term).hasMatch())
            c.broad.insert(name);
        else
            keyed.insert(name);
        if (notNull.match(term).hasMatch())
            c.open.insert(name);
    }
    c.broad.subtract(keyed);
    c.open.intersect(c.broad);
    return c;
}

// Whether the leading columns of an index that the constrained ones cover go beyond the company
// and branch keys and the broad conditions: a read bounded by more than a share of the
// company's rows. The walk ends at a column tested IS NOT NULL: the index reads every entry
// past it, checking the later columns on each.
bool keyedBeyondCompany(const QStringList &index, const Constrained &constrained)
{
    for (const QString &column : index) {
        if (!constrained.columns.contains(column))
            return false;
        if (!isCompanyKey(column) && !constrained.broad.contains(column))
            return true;
        if (constrained.open.contains(column))
            return false;
    }
    return false;
}

// One node of a PostgreSQL plan that reads a big table, with its index, index condition and
// the filter over the rows it reads (a bitmap index scan's is its heap scan's).
struct PostgresRead {
    QString table;
    QString kind;
    QString index;
    QString line;
    QString condition;
    QString filter;
    bool underTopLimit = false; // the only input of a Limit of one row
};

// The indexes of a PostgreSQL table but one.
QStringList otherIndexes(db::Database &db, const QString &table, const QString &index)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT c.relname FROM pg_index i JOIN pg_class c ON"
                                         " c.oid = i.indexrelid WHERE i.indrelid ="
                                         " CAST(? AS regclass) AND c.relname <> ?"),
                          {table.toLower(), index});
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// The columns a filter bounds from one side only ("nf > 0", "(data + 0) >= $1"): every row
// past a threshold, which may be all of them, so no narrower key than a status.
QSet<QString> boundOnOneSide(const QString &filter)
{
    static const QRegularExpression bound(QStringLiteral(
        "^[\\s(]*(?:[A-Za-z_][A-Za-z0-9_]*\\.)?([A-Za-z_][A-Za-z0-9_]*)(?:\\s*[-+]\\s*[0-9]+\\))?"
        "\\s*(>=?|<=?)\\s*[^<>=]*$"));
    static const QRegularExpression column(
        QStringLiteral("^[\\s(]*(?:[A-Za-z_][A-Za-z0-9_]*\\.)?([A-Za-z_][A-Za-z0-9_]*)"));
    QHash<QString, int> sides; // 1 from below, 2 from above, 4 anything else
    for (const QString &term : filter.split(QStringLiteral(" AND "))) {
        const QRegularExpressionMatch m = bound.match(term);
        const QString name =
            (m.hasMatch() ? m.captured(1) : column.match(term).captured(1)).toLower();
        if (name.isEmpty())
            continue;
        sides[name] |= !m.hasMatch() ? 4 : m.captured(2).startsWith(QLatin1Char('>')) ? 1 : 2;
    }
    QSet<QString> oneSided;
    for (auto it = sides.cbegin(); it != sides.cend(); ++it)
        if (it.value() == 1 || it.value() == 2)
            oneSided.insert(it.key());
    return oneSided;
}

// Whether a read bounded by the company and broad conditions leaves in its filter a key that
// leads another index of the table past the company's columns and those broad ones: the open
// instalments of a company read whole where their due dates would bound them. With no such key
// the open rows are what the statement asks for.
bool leavesAKeyOfAnotherIndex(db::Database &db, const PostgresRead &r, const Constrained &bound)
{
    const Constrained filtered = constrainedColumns(r.filter);
    QSet<QString> keys = filtered.columns;
    keys.subtract(filtered.broad);
    keys.subtract(boundOnOneSide(r.filter));
    if (keys.isEmpty())
        return false;
    for (const QString &index : otherIndexes(db, r.table, r.index))
        for (const QString &column : indexColumns(db, index)) {
            if (isCompanyKey(column) || bound.broad.contains(column) ||
                filtered.broad.contains(column))
                continue;
            if (keys.contains(column))
                return true;
            break;
        }
    return false;
}

// The column of one term of a condition, lower case, as constrainedColumns names it.
QString columnOf(const QString &term)
{
    const QSet<QString> columns = constrainedColumns(term).columns;
    return columns.isEmpty() ? QString() : *columns.begin();
}

// The columns a list of values in a read's filter tests ("cod_prod = ANY (ARRAY[$4, $5 …])",
// what PostgreSQL makes of an IN list it does not walk the index by) that lead another index of
// the table past its company columns: a key the read left to be checked on every row it reads.
QSet<QString> listedKeysOfAnotherIndex(db::Database &db, const PostgresRead &r,
                                       const Constrained &bound)
{
    static const QRegularExpression list(
        QStringLiteral("(?:[A-Za-z_][A-Za-z0-9_]*\\.)?([A-Za-z_][A-Za-z0-9_]*)\\s*=\\s*ANY\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    QSet<QString> listed;
    for (auto it = list.globalMatch(r.filter); it.hasNext();) {
        const QString column = it.next().captured(1).toLower();
        if (!bound.columns.contains(column))
            listed.insert(column);
    }
    QSet<QString> keys;
    if (listed.isEmpty())
        return keys;
    for (const QString &index : otherIndexes(db, r.table, r.index))
        for (const QString &column : indexColumns(db, index)) {
            if (isCompanyKey(column))
                continue;
            if (listed.contains(column))
                keys.insert(column);
            break;
        }
    return keys;
}

// The columns a condition bounds by a range open on one side only ("dt_movimento < $3").
QSet<QString> rangesOpenOnOneSide(const QStringList &terms)
{
    static const QRegularExpression range(QStringLiteral(
        "^[\\s(]*(?:[A-Za-z_][A-Za-z0-9_]*\\.)?[A-Za-z_][A-Za-z0-9_]*\\s*(<=|>=|<|>|=)"));
    QHash<QString, QSet<QChar>> sides; // '<', '>' or '=' for each column
    for (const QString &term : terms) {
        const QRegularExpressionMatch m = range.match(term);
        if (m.hasMatch())
            sides[columnOf(term)].insert(m.captured(1).at(0));
    }
    QSet<QString> open;
    for (auto it = sides.cbegin(); it != sides.cend(); ++it)
        if (it.value().size() == 1 && !it.value().contains(QLatin1Char('=')))
            open.insert(it.key());
    return open;
}

// A read as its index bounds it, the terms of its condition that bound no walk moved to its
// filter: those on the columns past one tested IS NOT NULL, and, beside a list of another
// index's keys left to the filter, a range open on one side (a product's history before a
// date): over a list of codes PostgreSQL's generic plan takes that for a few rows, and reads
// every row of the company's history to test each against the list.
PostgresRead asBounded(db::Database &db, const PostgresRead &r)
{
    if (r.condition.isEmpty() || r.index.isEmpty())
        return r;
    const Constrained all = constrainedColumns(r.condition);
    QSet<QString> unbound;
    bool past = false;
    for (const QString &column : indexColumns(db, r.index)) {
        if (past)
            unbound.insert(column);
        past = past || all.open.contains(column);
    }
    const QStringList terms = r.condition.split(QStringLiteral(" AND "));
    if (!listedKeysOfAnotherIndex(db, r, all).isEmpty())
        unbound.unite(rangesOpenOnOneSide(terms));
    if (unbound.isEmpty())
        return r;
    QStringList bound;
    QStringList moved;
    for (const QString &term : terms)
        (unbound.contains(columnOf(term)) ? moved : bound) << term;
    PostgresRead b = r;
    b.condition = bound.join(QStringLiteral(" AND "));
    if (!r.filter.isEmpty())
        moved.prepend(r.filter);
    b.filter = moved.join(QStringLiteral(" AND "));
    return b;
}

// The columns of a partial index's predicate, lower case: the index holds a share of the
// company's rows (the open instalments), a broad condition like a test for null.
QSet<QString> predicateColumns(db::Database &db, const QString &index)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT pg_get_expr(i.indpred, i.indrelid) FROM pg_index i"
                                         " JOIN pg_class c ON c.oid = i.indexrelid"
                                         " WHERE c.relname = ? AND i.indpred IS NOT NULL"),
                          {index});
    return q.next() ? constrainedColumns(q.value(0).toString()).columns : QSet<QString>();
}

// Whether one of the keys leads another index of the table past the company's columns and the
// broad ones.
bool leadsAnotherIndex(db::Database &db, const PostgresRead &r, const QSet<QString> &keys,
                       const QSet<QString> &broad)
{
    for (const QString &index : otherIndexes(db, r.table, r.index))
        for (const QString &column : indexColumns(db, index)) {
            if (isCompanyKey(column) || broad.contains(column))
                continue;
            if (keys.contains(column))
                return true;
            break;
        }
    return false;
}

// Whether a read bounded by the company and broad conditions bounds, past a leading column of
// its index it leaves free, a key another index is led by: it walks the whole share of the
// company's rows (the paid instalments, whatever their payment dates) and tests the later
// column entry by entry, as a filter would, where that index would bound it.
bool boundsAKeyPastAFreeColumn(db::Database &db, const PostgresRead &r, const Constrained &bound,
                               const QSet<QString> &past)
{
    QSet<QString> keys;
    for (const QString &column : past)
        if (!isCompanyKey(column) && !bound.broad.contains(column) &&
            column != QLatin1String("(expression)"))
            keys.insert(column);
    return !keys.isEmpty() && leadsAnotherIndex(db, r, keys, bound.broad);
}

// Whether a term of an index condition tests its column for one value: "cod_emp = $1",
// "(texto)::text = 'x'::text", "dt_pagto IS NULL"; not a list ("= ANY (…)") nor a range.
bool isEqualityTerm(const QString &term)
{
    static const QRegularExpression equality(
        QStringLiteral("^[\\s(]*(?:[A-Za-z_][A-Za-z0-9_]*\\.)?[A-Za-z_][A-Za-z0-9_]*\\)?"
                       "(?:::[A-Za-z ]+)?\\s*=\\s*(?!ANY\\s*\\()"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression isNull(QStringLiteral("\\sIS\\s+NULL\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    return equality.match(term).hasMatch() || isNull.match(term).hasMatch();
}

// A statement that skips rows before its Limit counts: a Limit of one row then reads them all.
bool skipsRows(const QString &sql)
{
    static const QRegularExpression offset(QStringLiteral("\\bOFFSET\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    return offset.match(sql).hasMatch();
}

// Whether a read is the top entry of an index: the one input of a Limit of one row, an index
// scan with no filter whose condition bounds the index's leading columns, each by one value
// but the last one bound. So PostgreSQL reads MAX and MIN of the column after the bound ones
// ("Index Only Scan Backward … Index Cond: cod_emp = $1 AND cod_ped IS NOT NULL" under the
// InitPlan's Limit) and ORDER BY the index's columns LIMIT 1: no sort between, since the
// index gives the statement's order. A filter or a column left free before a bound one is
// tested entry by entry until one passes, which may be every entry of the company.
bool readsTopEntry(db::Database &db, const PostgresRead &r)
{
    if (!r.underTopLimit || !r.filter.isEmpty() || r.index.isEmpty() ||
        (r.kind != QLatin1String("Index Scan") && r.kind != QLatin1String("Index Only Scan")))
        return false;
    const QStringList columns = indexColumns(db, r.index);
    QHash<qsizetype, bool> single; // index column -> every term on it is an equality
    qsizetype last = -1;
    const QStringList terms =
        r.condition.isEmpty() ? QStringList() : r.condition.split(QStringLiteral(" AND "));
    for (const QString &term : terms) {
        const QString column = columnOf(term);
        const qsizetype at = column == QLatin1String("(expression)") ? -1 : columns.indexOf(column);
        if (at < 0)
            return false;
        single[at] = single.value(at, true) && isEqualityTerm(term);
        last = std::max(last, at);
    }
    for (qsizetype at = 0; at < last; ++at)
        if (!single.value(at, false))
            return false;
    return true;
}

// A sequential scan, or an index read with no condition or one that bounds the index's leading
// columns by the company and branch keys only: every row of the company. Bounded also by broad
// conditions (the open rows, a partial index's), it is so where the statement gave a key of
// another index that the read left for its filter or bounds only past a free leading column.
bool readsWhole(db::Database &db, const PostgresRead &read)
{
    if (read.kind == QLatin1String("Bitmap Heap Scan"))
        return false; // its bitmap index scan below says how it is bounded
    if (readsTopEntry(db, read))
        return false;
    const PostgresRead r = asBounded(db, read);
    if (r.kind.endsWith(QLatin1String("Seq Scan")) || r.condition.isEmpty())
        return true;
    const QStringList columns = indexColumns(db, r.index);
    Constrained bound = constrainedColumns(r.condition);
    if (keyedBeyondCompany(columns, bound))
        return false;
    // The broad conditions that bound the index's leading columns, past the company's, and
    // those of a partial index's predicate.
    const QSet<QString> predicate = predicateColumns(db, r.index);
    bound.broad.unite(predicate);
    bool broad = !predicate.isEmpty();
    QSet<QString> past = bound.columns; // those the condition bounds past a free leading column
    for (const QString &column : columns) {
        if (!bound.columns.contains(column))
            break;
        past.remove(column);
        broad = broad || bound.broad.contains(column);
    }
    return !broad || leavesAKeyOfAnotherIndex(db, r, bound) ||
           boundsAKeyPastAFreeColumn(db, r, bound, past);
}

// The plan PostgreSQL keeps for a prepared statement once it has run five times on a
// connection: planned without its values, so a condition like "? = 0" or a value's own rows can
// no longer steer it. Asked with the plan cache forced to it, nulls for the values (a generic
// plan never looks at them). The cache mode is set back for the statements planned after.
QStringList postgresGenericPlan(db::Database &db, const db::RecordedStatement &st,
                                const QByteArray &explain = "EXPLAIN (FORMAT JSON) ")
{
    PGconn *conn = postgresConnection(db);
    const auto checked = [&](const std::string &error) {
        if (!error.empty())
            throw std::runtime_error("generic EXPLAIN failed: " + error + "\n  " +
                                     st.sql.toStdString());
    };
    checked(runRaw(conn, "SET LOCAL plan_cache_mode = force_generic_plan"));
    PGresult *prepared = PQprepare(conn, "tarvo_plano_generico",
                                   numberedPlaceholders(st.sql).constData(), 0, nullptr);
    const bool ok = PQresultStatus(prepared) == PGRES_COMMAND_OK;
    const std::string error = ok ? std::string() : std::string(PQresultErrorMessage(prepared));
    PQclear(prepared);
    checked(error);
    QStringList nulls;
    for (qsizetype i = 0; i < st.firstValues.size(); ++i)
        nulls << QStringLiteral("NULL");
    const QByteArray execute =
        explain + "EXECUTE tarvo_plano_generico" +
        (nulls.isEmpty() ? QByteArray() : "(" + nulls.join(QLatin1Char(',')).toLatin1() + ")");
    PGresult *result = PQexec(conn, execute.constData());
    QStringList lines;
    const bool explained = PQresultStatus(result) == PGRES_TUPLES_OK;
    if (explained)
        for (int row = 0; row < PQntuples(result); ++row)
            lines << QString::fromUtf8(PQgetvalue(result, row, 0));
    const std::string failure =
        explained ? std::string() : std::string(PQresultErrorMessage(result));
    PQclear(result);
    checked(failure);
    checked(runRaw(conn, "DEALLOCATE tarvo_plano_generico"));
    checked(runRaw(conn, "SET LOCAL plan_cache_mode = auto"));
    return lines;
}

// TARVO_PLANOS_GENERICOS=1 asks for the generic plans even where a check was told First: a
// survey of the legs that opted out.
bool genericAsked(PlanRuns runs)
{
    return runs == PlanRuns::AlsoGeneric || qEnvironmentVariable("TARVO_PLANOS_GENERICOS") == u"1";
}

// The line of a plan's node without its costs, which differ between the two plans of a read.
QString withoutCosts(const QString &line)
{
    const qsizetype cost = line.indexOf(QLatin1String("  (cost="));
    return cost < 0 ? line : line.left(cost);
}

void postgresScans(db::Database &db, const db::RecordedStatement &st, const QStringList &bigTables,
                   std::vector<PlanScan> &scans, bool generic)
{
    static const QRegularExpression node(QStringLiteral(
        "^\\s*(?:->\\s*)?((?:Parallel )?(?:Bitmap Heap Scan|Bitmap Index Scan|Index Only Scan|"
        "Index Scan|Seq Scan))(?: Backward)?(?: using (\\S+))? on (\\S+)"));
    static const QRegularExpression indexCondition(QStringLiteral("^\\s*Index Cond: (.*)$"));
    static const QRegularExpression filter(QStringLiteral("^\\s*Filter: (.*)$"));
    // A Limit of one row: its node's line, and the next node's line is its only input.
    static const QRegularExpression topLimit(
        QStringLiteral("^\\s*(?:->\\s*)?Limit  \\(cost=\\S+ rows=1 width="));
    const std::size_t first = scans.size();
    std::size_t custom = first; // past the first run's reads, which the generic plan's repeat
    const bool offset = skipsRows(st.sql);
    const auto readPlan = [&](const QStringList &lines, const QString &mark) {
        std::optional<PostgresRead> read;
        QString bitmapTable; // the table of the last bitmap heap scan, which its index scans read
        QString bitmapFilter; // and its filter, shown before them
        bool afterTopLimit = false; // the last node's line was a Limit of one row
        const auto close = [&] {
            const QString line = withoutCosts(read ? read->line.trimmed() : QString());
            if (read && readsWhole(db, *read) &&
                std::none_of(scans.begin() + std::ptrdiff_t(first),
                             scans.begin() + std::ptrdiff_t(custom),
                             [&](const PlanScan &s) { return withoutCosts(s.planLine) == line; }))
                scans.push_back({st.sql, read->table, read->line.trimmed() + mark});
            read.reset();
        };
        for (const QString &line : lines) {
            const bool limitAbove = afterTopLimit;
            if (line.contains(QLatin1String("  (cost=")))
                afterTopLimit = !offset && topLimit.match(line).hasMatch();
            const QRegularExpressionMatch m = node.match(line);
            if (m.hasMatch()) {
                close();
                const QString kind = m.captured(1);
                QString table = m.captured(3);
                QString index = m.captured(2);
                const bool bitmap = kind == QLatin1String("Bitmap Index Scan");
                if (kind == QLatin1String("Bitmap Heap Scan")) {
                    bitmapTable = table;
                    bitmapFilter.clear();
                } else if (bitmap) {
                    index = table;
                    table = bitmapTable;
                }
                for (const QString &big : bigTables)
                    if (big.compare(table, Qt::CaseInsensitive) == 0)
                        read = PostgresRead{big,       kind,      index,
                                            line,      QString(), bitmap ? bitmapFilter : QString(),
                                            limitAbove};
                continue;
            }
            const QRegularExpressionMatch c = indexCondition.match(line);
            if (c.hasMatch() && read)
                read->condition = c.captured(1);
            const QRegularExpressionMatch f = filter.match(line);
            if (f.hasMatch() && read)
                (read->kind == QLatin1String("Bitmap Heap Scan") ? bitmapFilter : read->filter) =
                    f.captured(1);
        }
        close();
    };
    readPlan(postgresPlan(db, st), QString());
    custom = scans.size();
    if (generic)
        readPlan(postgresGenericPlan(db, st, "EXPLAIN "), QStringLiteral(", generic plan"));
}

// The planner's view of a database the program's schema was created in and then filled, with
// its statistics never gathered (a new installation, a restore, a bulk import): each big table
// as the schema left it (no rows counted, no pages), each of its indexes empty, no column
// statistics. Set in a transaction rolled back at the end.
class FreshWithoutStatistics {
public:
    // `believed`: the rows the planner takes each big table for, over the pages it has; 0 for
    // what it counts from its pages and columns itself.
    FreshWithoutStatistics(db::Database &db, const QStringList &bigTables, int believed = 0)
        : conn_(postgresConnection(db))
    {
        if (db.inTransaction())
            throw std::runtime_error("the plan check runs outside the road's transaction");
        checked(runRaw(conn_, "BEGIN"));
        const QByteArray names = "{" + bigTables.join(QLatin1Char(',')).toLower().toUtf8() + "}";
        const char *tables = "SELECT oid FROM pg_class WHERE relkind = 'r' AND relname = ANY "
                             "($1::name[])";
        const std::string size =
            believed > 0 ? "reltuples = " + std::to_string(believed) +
                               ", relpages = GREATEST(1, pg_relation_size(oid) /"
                               " current_setting('block_size')::integer)"
                         : std::string("reltuples = -1, relpages = 0");
        checked(runRaw(conn_,
                       (std::string("UPDATE pg_class SET ") + size + " WHERE oid IN (" + tables +
                        ")")
                           .c_str(),
                       names.constData()));
        checked(runRaw(conn_,
                       (std::string("UPDATE pg_class SET reltuples = 0, relpages = 1 WHERE oid IN"
                                    " (SELECT indexrelid FROM pg_index WHERE indrelid IN (") +
                        tables + "))")
                           .c_str(),
                       names.constData()));
        checked(runRaw(
            conn_,
            (std::string("DELETE FROM pg_statistic WHERE starelid IN (") + tables + ")").c_str(),
            names.constData()));
    }
    ~FreshWithoutStatistics() { runRaw(conn_, "ROLLBACK"); }

private:
    static void checked(const std::string &error)
    {
        if (!error.empty())
            throw std::runtime_error("the plan check could not start: " + error);
    }
    PGconn *conn_;
};

// Whether an index condition constrains nothing but the company's and branch's keys and broad
// conditions.
bool boundByCompanyAlone(const QString &condition)
{
    const Constrained c = constrainedColumns(condition);
    return std::all_of(c.columns.begin(), c.columns.end(), [&](const QString &column) {
        return isCompanyKey(column) || c.broad.contains(column);
    });
}

// The terms of a read's index condition that bound its walk of the index: those on the leading
// columns it gives a term each, up to the first it leaves free. A term past that column is
// checked on every entry the walk reads: "cod_emp = $1 AND titulo = $2" over an index of
// (cod_emp, data, titulo) reads all the company's titles, whatever their dates.
QString walkedCondition(db::Database &db, const PostgresRead &r)
{
    if (r.condition.isEmpty() || r.index.isEmpty())
        return r.condition;
    QSet<QString> walked;
    const Constrained all = constrainedColumns(r.condition);
    for (const QString &column : indexColumns(db, r.index)) {
        if (!all.columns.contains(column))
            break;
        walked.insert(column);
    }
    QStringList terms;
    for (const QString &term : r.condition.split(QStringLiteral(" AND ")))
        if (walked.contains(columnOf(term)))
            terms << term;
    return terms.join(QStringLiteral(" AND "));
}

// Which of a fresh plan's reads of a big table that run once are reported.
struct Once {
    bool companysRows = false; // an index read whose condition names the company's keys alone
    bool wholeTable = false;   // a sequential scan
    bool fromAnyKey = false;   // the key's depth checked from every index of an entry a key
};

// The rows the planner is to take each big table for (0: what it counts from its pages), and
// what is reported of the reads that run once.
struct FreshState {
    int believed = 0;
    Once once;
};

// Whether a subplan runs once and its rows are hashed, rather than run again for each row: the
// parent's expressions (its Output too, for one in the select list) test it as
// "hashed SubPlan 1", or its own name says so.
bool hashedSubplan(const QJsonObject &parent, const QJsonObject &subplan)
{
    const QString name = subplan.value(QLatin1String("Subplan Name")).toString();
    if (name.startsWith(QLatin1String("hashed ")))
        return true;
    if (name.isEmpty())
        return false;
    const QRegularExpression use(QStringLiteral("\\bhashed %1(?![0-9])")
                                     .arg(QRegularExpression::escape(name)));
    const auto tests = [&](const QJsonValue &v) {
        return v.isString() && use.match(v.toString()).hasMatch();
    };
    for (auto it = parent.begin(); it != parent.end(); ++it) {
        if (it.key() == QLatin1String("Plans"))
            continue;
        const QJsonArray values = it.value().toArray();
        if (tests(it.value()) || std::any_of(values.begin(), values.end(), tests))
            return true;
    }
    return false;
}

// Walks a plan node of EXPLAIN's JSON: a read of a big table whole that runs once per row of
// another part of the plan (the inner side of a nested loop unless materialised, a subplan not
// hashed) is reported.
// Reads that run once are reported as `once` says. A read that walks its index by more than the
// company's keys and runs once is left alone (over a test's few pages the planner takes either
// of two indexes where over a real one it would take the key), and so is a sequential scan
// unless asked (over a test's few pages the planner may read a table whole). One whose walk the
// company's keys alone bound is reported whatever it checks past a column it leaves free: it
// reads the company's rows.
void perRowReads(db::Database &db, const db::RecordedStatement &st, const QStringList &bigTables,
                 const QJsonObject &node, bool perRow, const QStringList &bitmapHeap,
                 std::vector<PlanScan> &scans, Once once = {}, bool underTopLimit = false)
{
    // bitmapHeap: the table and filter of the bitmap heap scan above, which its index scans read.
    const QString bitmapTable = bitmapHeap.value(0);
    const QString kind = node.value(QLatin1String("Node Type")).toString();
    QString table = node.value(QLatin1String("Relation Name")).toString();
    if (kind == QLatin1String("Bitmap Index Scan"))
        table = bitmapTable;
    const bool read = kind.endsWith(QLatin1String("Seq Scan")) ||
                      kind == QLatin1String("Index Scan") ||
                      kind == QLatin1String("Index Only Scan") ||
                      kind == QLatin1String("Bitmap Index Scan");
    const bool seq = kind.endsWith(QLatin1String("Seq Scan"));
    if (read && (perRow || (seq ? once.wholeTable : once.companysRows)))
        for (const QString &big : bigTables) {
            if (big.compare(table, Qt::CaseInsensitive) != 0)
                continue;
            const QString index = node.value(QLatin1String("Index Name")).toString();
            const QString condition = node.value(QLatin1String("Index Cond")).toString();
            // EXPLAIN's JSON wraps the condition in one more pair of parentheses.
            const QString bare = condition.startsWith(QLatin1Char('(')) &&
                                         condition.endsWith(QLatin1Char(')'))
                                     ? condition.mid(1, condition.size() - 2)
                                     : condition;
            const QString filter = kind == QLatin1String("Bitmap Index Scan")
                                       ? bitmapHeap.value(1)
                                       : node.value(QLatin1String("Filter")).toString();
            const PostgresRead r{big, kind, index, QString(), bare, filter, underTopLimit};
            if (readsWhole(db, r) &&
                (perRow || boundByCompanyAlone(walkedCondition(db, asBounded(db, r)))))
                scans.push_back({st.sql, big,
                                 QStringLiteral("%1 on %2%3%4, %5 (a database never analysed)")
                                     .arg(kind, table,
                                          index.isEmpty() ? QString() : QStringLiteral(" using ") + index,
                                          condition.isEmpty() ? QString()
                                                              : QStringLiteral(" [") + condition +
                                                                    QLatin1Char(']'))
                                     .arg(perRow ? QStringLiteral("once per row")
                                          : seq    ? QStringLiteral("the whole table once")
                                                   : QStringLiteral("the company's rows"))});
        }
    const bool loop = kind == QLatin1String("Nested Loop");
    const QJsonArray children = node.value(QLatin1String("Plans")).toArray();
    // A Limit of one row reads one entry of the index scan that is its only input.
    const bool topLimit = kind == QLatin1String("Limit") && children.size() == 1 &&
                          node.value(QLatin1String("Plan Rows")).toDouble() == 1 &&
                          !skipsRows(st.sql);
    const QStringList heap =
        kind == QLatin1String("Bitmap Heap Scan")
            ? QStringList{table, node.value(QLatin1String("Filter")).toString()}
            : bitmapHeap;
    for (const QJsonValue &child : children) {
        const QJsonObject c = child.toObject();
        const QString relation = c.value(QLatin1String("Parent Relationship")).toString();
        // A Materialize on the loop's inner side reads its rows once and hands them out again
        // from memory for each outer row: below it they are read as often as the loop runs.
        const bool materialised =
            c.value(QLatin1String("Node Type")).toString() == QLatin1String("Materialize");
        const bool repeated = perRow ||
                              (loop && relation == QLatin1String("Inner") && !materialised) ||
                              (relation == QLatin1String("SubPlan") && !hashedSubplan(node, c));
        perRowReads(db, st, bigTables, c, repeated, heap, scans, once, topLimit);
    }
}

} // namespace

namespace {

constexpr int kBelievedRows = 100000;

QJsonObject planRoot(const QStringList &lines)
{
    const QJsonDocument plan = QJsonDocument::fromJson(lines.join(QLatin1Char('\n')).toUtf8());
    return plan.array().at(0).toObject().value(QLatin1String("Plan")).toObject();
}

// The index read a plan node makes of `table`, its condition without the brackets round it.
PostgresRead indexReadOfNode(const QString &table, const QJsonObject &node)
{
    const QString condition = node.value(QLatin1String("Index Cond")).toString();
    const QString bare =
        condition.startsWith(QLatin1Char('(')) && condition.endsWith(QLatin1Char(')'))
            ? condition.mid(1, condition.size() - 2)
            : condition;
    return PostgresRead{table, node.value(QLatin1String("Node Type")).toString(),
                        node.value(QLatin1String("Index Name")).toString(), QString(), bare};
}

// Whether a plan node's index read is walked by more than the company's and branch's keys.
bool keyedIndexRead(db::Database &db, const QString &table, const QJsonObject &node)
{
    const PostgresRead r = indexReadOfNode(table, node);
    return !r.condition.isEmpty() &&
           !boundByCompanyAlone(walkedCondition(db, asBounded(db, r)));
}

// The indexes of the big tables a plan node and those below it read for one row, not as the
// top entry under a Limit: the unique ones (a key's own index), or with `anyKeyed` every one
// whose walk a key beyond the company's bounds.
void keyIndexesRead(db::Database &db, const QStringList &bigTables, const QJsonObject &node,
                    bool anyKeyed, QStringList &indexes, bool underLimit = false)
{
    const QString index = node.value(QLatin1String("Index Name")).toString();
    if (!index.isEmpty() && !underLimit && !indexes.contains(index) &&
        node.value(QLatin1String("Plan Rows")).toDouble() <= 1) {
        const QString table =
            db.scalar(QStringLiteral("SELECT t.relname FROM pg_index i JOIN pg_class c ON"
                                     " c.oid = i.indexrelid JOIN pg_class t ON t.oid = i.indrelid"
                                     " WHERE c.relname = ? AND (i.indisunique OR ? = 1)"),
                      {index, anyKeyed ? 1 : 0})
                .toString();
        if (bigTables.contains(table, Qt::CaseInsensitive) &&
            (!anyKeyed || keyedIndexRead(db, table, node)))
            indexes << index;
    }
    const bool limit = node.value(QLatin1String("Node Type")).toString() == QLatin1String("Limit");
    for (const QJsonValue &child : node.value(QLatin1String("Plans")).toArray())
        keyIndexesRead(db, bigTables, child.toObject(), anyKeyed, indexes, limit);
}

// The statement that drops an index; a key index is a constraint's and goes with the
// constraint (and the references to it).
QByteArray dropIndexSql(db::Database &db, const QString &index)
{
    return db
        .scalar(
            QStringLiteral("SELECT CASE WHEN n.conname IS NULL THEN 'DROP INDEX ' ||"
                           " quote_ident(c.relname) ELSE 'ALTER TABLE ' || quote_ident(t.relname)"
                           " || ' DROP CONSTRAINT ' || quote_ident(n.conname) || ' CASCADE' END"
                           " FROM pg_class c JOIN pg_index i ON i.indexrelid = c.oid"
                           " JOIN pg_class t ON t.oid = i.indrelid LEFT JOIN pg_constraint n ON"
                           " n.conindid = c.oid AND n.contype IN ('p', 'u') WHERE c.relname = ?"),
            {index})
        .toString()
        .toUtf8();
}

// The indexes whose entries never repeat, and so are as deep as a key's at real size: the
// unique ones and those holding a unique index's columns. Asked before any is dropped.
QSet<QString> indexesOfAnEntryPerKey(db::Database &db)
{
    QSqlQuery q = db.exec(QStringLiteral(
        "SELECT c.relname FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid"
        " WHERE i.indisunique OR EXISTS (SELECT 1 FROM pg_index u WHERE u.indrelid = i.indrelid"
        " AND u.indisunique AND u.indpred IS NULL AND CAST(u.indkey AS int2[]) <@"
        " CAST(i.indkey AS int2[]))"));
    QSet<QString> names;
    while (q.next())
        names.insert(q.value(0).toString());
    return names;
}

// Whether a non-unique index holds an entry a key: no predicate (a partial index holds a share
// of the rows, the shallowest tree of its table at any size, so a read past it proves nothing)
// and each of its entries once among the test's rows, as a code numbered over the whole table.
bool holdsAnEntryAKey(db::Database &db, const QString &index)
{
    const QString table = db.scalar(QStringLiteral("SELECT t.relname FROM pg_index i JOIN"
                                                   " pg_class c ON c.oid = i.indexrelid JOIN"
                                                   " pg_class t ON t.oid = i.indrelid WHERE"
                                                   " c.relname = ? AND i.indpred IS NULL"),
                                    {index})
                              .toString();
    const QStringList columns = indexColumns(db, index);
    if (table.isEmpty() || columns.contains(QStringLiteral("(expression)")))
        return false;
    QStringList quoted;
    for (const QString &column : columns)
        quoted << QLatin1Char('"') + column + QLatin1Char('"');
    const QString list = quoted.join(QLatin1Char(','));
    // Names from the catalogue, quoted: no value of the test reaches this text.
    return db
        .scalar(QStringLiteral("SELECT CASE WHEN COUNT(*) >= 2 AND COUNT(*) ="
                               " COUNT(DISTINCT ROW(%1)) THEN 1 ELSE 0 END FROM \"%2\"")
                    .arg(list, table))
        .toInt() == 1;
}

// Whether an index's columns hold every one of another's.
bool holdsAllOf(const QStringList &columns, const QStringList &others)
{
    return !others.isEmpty() && std::all_of(others.begin(), others.end(), [&](const QString &c) {
        return columns.contains(c);
    });
}

// Whether a read walks its index by one value of each column it bounds (a key is named, not a
// span of dates nor the unpaid rows).
bool walkedByValues(db::Database &db, const QString &table, const QJsonObject &node)
{
    const PostgresRead r = indexReadOfNode(table, node);
    static const QRegularExpression isNull(QStringLiteral("\\sIS\\s+NULL\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QString walked = walkedCondition(db, r);
    const QStringList terms = walked.split(QStringLiteral(" AND "));
    return !walked.isEmpty() && std::all_of(terms.begin(), terms.end(), [](const QString &t) {
        return isEqualityTerm(t) && !isNull.match(t).hasMatch();
    });
}

// The indexes other than the unique ones that a plan node and those below it read one row by,
// walked by the values of a key beyond the company's, not as the top entry under a Limit, when
// they hold an entry a key: as deep as the key's own at real size.
void keyedIndexesOfAnEntryAKey(db::Database &db, const QStringList &bigTables,
                               const QJsonObject &node, QStringList &indexes,
                               bool underLimit = false)
{
    const QString index = node.value(QLatin1String("Index Name")).toString();
    if (!index.isEmpty() && !underLimit && !indexes.contains(index) &&
        node.value(QLatin1String("Plan Rows")).toDouble() <= 1) {
        const QString table =
            db.scalar(QStringLiteral("SELECT t.relname FROM pg_index i JOIN pg_class c ON"
                                     " c.oid = i.indexrelid JOIN pg_class t ON t.oid = i.indrelid"
                                     " WHERE c.relname = ? AND NOT i.indisunique"),
                      {index})
                .toString();
        if (bigTables.contains(table, Qt::CaseInsensitive) && keyedIndexRead(db, table, node) &&
            walkedByValues(db, table, node) && holdsAnEntryAKey(db, index))
            indexes << index;
    }
    const bool limit = node.value(QLatin1String("Node Type")).toString() == QLatin1String("Limit");
    for (const QJsonValue &child : node.value(QLatin1String("Plans")).toArray())
        keyedIndexesOfAnEntryAKey(db, bigTables, child.toObject(), indexes, limit);
}

// At real size an index whose leading keys repeat (a company's dates, its situations) holds
// each key once and is a level shallower than a key's own unique index, and never analysed the
// planner takes one row through either: the shallower wins. Over a test's few rows, the other
// company's among them, the trees may all be as deep. So each key's index the plan reads one row
// by is taken away in turn, and then each other index the plan takes in its place for one row by
// a key beyond the company's (the invoice's number alone, or beside the company): holding an
// entry a key, it is as deep at real size. A read of the company's rows that plans within a
// level's descent of the first plan (50 operators a page) is what the real database does.
void readsWhenTheKeyIsDeeper(db::Database &db, const db::RecordedStatement &st,
                             const QStringList &bigTables, bool generic, bool fromAnyKey,
                             std::vector<PlanScan> &into)
{
    PGconn *conn = postgresConnection(db);
    const auto plan = [&] {
        return generic ? postgresGenericPlan(db, st, "EXPLAIN (FORMAT JSON, VERBOSE) ")
                       : postgresPlan(db, st, "EXPLAIN (FORMAT JSON, VERBOSE) ");
    };
    const QJsonObject root = planRoot(plan());
    const double cost = root.value(QLatin1String("Total Cost")).toDouble();
    const double level = 50 * db.scalar(QStringLiteral("SELECT CAST(current_setting("
                                                       "'cpu_operator_cost') AS FLOAT)"))
                                  .toDouble();
    QStringList indexes;
    keyIndexesRead(db, bigTables, root, false, indexes);
    const qsizetype unique = indexes.size();
    if (fromAnyKey)
        keyedIndexesOfAnEntryAKey(db, bigTables, root, indexes);
    static const QRegularExpression using_(QStringLiteral(" using (\\S+)"));
    const QSet<QString> perKey = indexes.isEmpty() ? QSet<QString>() : indexesOfAnEntryPerKey(db);
    for (qsizetype n = 0; n < indexes.size(); ++n) {
        const QString &index = indexes.at(n);
        // Past an index that is not unique, one holding its columns holds an entry a key too,
        // no shallower at real size: it is taken away in turn.
        const QStringList startColumns = n >= unique ? indexColumns(db, index) : QStringList();
        const QString table = db.scalar(QStringLiteral("SELECT t.relname FROM pg_index i JOIN"
                                                       " pg_class c ON c.oid = i.indexrelid JOIN"
                                                       " pg_class t ON t.oid = i.indrelid WHERE"
                                                       " c.relname = ?"),
                                        {index})
                                  .toString();
        runRaw(conn, "SAVEPOINT tarvo_nivel");
        std::vector<PlanScan> found;
        QStringList dropped;
        QStringList next{index};
        // A few rounds: each index of the table that holds an entry a key.
        for (int round = 0; round < 4 && !next.isEmpty() && found.empty(); ++round) {
            next.removeDuplicates();
            const bool gone = std::all_of(next.begin(), next.end(), [&](const QString &i) {
                return runRaw(conn, dropIndexSql(db, i).constData()).empty();
            });
            dropped << next;
            next.clear();
            const QJsonObject other = gone ? planRoot(plan()) : QJsonObject();
            if (!gone || other.value(QLatin1String("Total Cost")).toDouble() > cost + level)
                break;
            std::vector<PlanScan> scans;
            perRowReads(db, st, bigTables, other, false, QStringList(), scans,
                        {.companysRows = true});
            for (PlanScan &scan : scans) {
                const QString through = using_.match(scan.planLine).captured(1);
                if (!perKey.contains(through) &&
                    !holdsAllOf(indexColumns(db, through), startColumns))
                    found.push_back(std::move(scan));
                else if (scan.table.compare(table, Qt::CaseInsensitive) == 0)
                    next << through; // as deep as the key's
            }
            keyIndexesRead(db, {table}, other, true, next);
        }
        runRaw(conn, "ROLLBACK TO SAVEPOINT tarvo_nivel");
        for (PlanScan &scan : found) {
            if (using_.match(scan.planLine).captured(1).isEmpty())
                continue;
            scan.planLine += QStringLiteral(", as at real size with %1 a level deeper")
                                 .arg(dropped.join(QStringLiteral(", ")));
            into.push_back(std::move(scan));
        }
    }
}

// Wherever the company's rows are reported the key's depth is checked from every index of an
// entry a key: a survey of every suite found nothing past them but real reads. The unique keys'
// check alone, unless a check asks for the wider one, is TARVO_PLANOS_QUALQUER_CHAVE=0.
bool fromAnyKey(const Once &once)
{
    return once.companysRows &&
           (once.fromAnyKey || qEnvironmentVariable("TARVO_PLANOS_QUALQUER_CHAVE") != u"0");
}

// The fresh plan's reads of a statement, as its first run is planned and, when asked, as the
// plan kept after its fifth run; a read the generic plan adds is marked as such.
std::vector<PlanScan> freshScansOf(db::Database &db, const db::RecordedStatement &st,
                                   const QStringList &bigTables, const Once &once, bool generic)
{
    std::vector<PlanScan> found;
    const auto walk = [&](const QStringList &lines, std::vector<PlanScan> &into) {
        const QJsonDocument plan = QJsonDocument::fromJson(lines.join(QLatin1Char('\n')).toUtf8());
        for (const QJsonValue &v : plan.array())
            perRowReads(db, st, bigTables, v.toObject().value(QLatin1String("Plan")).toObject(),
                        false, QStringList(), into, once);
    };
    // VERBOSE: a hashed subplan of the select list shows as such only in the node's Output.
    walk(postgresPlan(db, st, "EXPLAIN (FORMAT JSON, VERBOSE) "), found);
    if (once.companysRows)
        readsWhenTheKeyIsDeeper(db, st, bigTables, false, fromAnyKey(once), found);
    if (!generic)
        return found;
    std::vector<PlanScan> reused;
    walk(postgresGenericPlan(db, st, "EXPLAIN (FORMAT JSON, VERBOSE) "), reused);
    if (once.companysRows)
        readsWhenTheKeyIsDeeper(db, st, bigTables, true, fromAnyKey(once), reused);
    for (PlanScan &scan : reused)
        if (std::none_of(found.begin(), found.end(),
                         [&](const PlanScan &s) { return s.planLine == scan.planLine; })) {
            scan.planLine += QStringLiteral(", generic plan");
            found.push_back(std::move(scan));
        }
    return found;
}

// TARVO_PLANOS_RESTAURADOS=1 has every check also plan its statements as restored: a survey
// of the legs that do not ask for it.
bool restoredAsked()
{
    return qEnvironmentVariable("TARVO_PLANOS_RESTAURADOS") == u"1";
}

// The survey's pass of a fresh check: its reads, as its states report them, planned as
// restored; each line ends in ", as restored".
void restoredSurvey(db::Database &db, const std::vector<db::RecordedStatement> &statements,
                    const QStringList &bigTables, const std::vector<FreshState> &states,
                    bool generic, std::vector<PlanScan> &scans)
{
    Once once;
    for (const FreshState &state : states) {
        once.companysRows = once.companysRows || state.once.companysRows;
        once.wholeTable = once.wholeTable || state.once.wholeTable;
    }
    const RealSizeWithoutStatistics restored(db, bigTables, true);
    for (const db::RecordedStatement &st : statements) {
        if (!readsOrChangesRows(st.sql) || namesOfBigTables(st.sql, bigTables).isEmpty())
            continue;
        for (PlanScan &scan : freshScansOf(db, st, bigTables, once, generic)) {
            scan.planLine += QStringLiteral(", as restored");
            if (std::none_of(scans.begin(), scans.end(), [&](const PlanScan &s) {
                    return s.sql == scan.sql && s.planLine == scan.planLine;
                }))
                scans.push_back(std::move(scan));
        }
    }
}

std::vector<PlanScan> freshScans(db::Database &db,
                                 const std::vector<db::RecordedStatement> &statements,
                                 const QStringList &bigTables,
                                 const std::vector<FreshState> &states, PlanRuns runs)
{
    if (db.engine() != db::Engine::Postgres)
        return ScansOfBigTables(db, statements, bigTables, runs);
    const bool generic = genericAsked(runs);
    std::vector<PlanScan> scans;
    for (const auto &[believed, once] : states) {
        const FreshWithoutStatistics fresh(db, bigTables, believed);
        for (const db::RecordedStatement &st : statements) {
            if (!readsOrChangesRows(st.sql) || namesOfBigTables(st.sql, bigTables).isEmpty())
                continue;
            std::vector<PlanScan> found = freshScansOf(db, st, bigTables, once, generic);
            for (PlanScan &scan : found)
                if (std::none_of(scans.begin(), scans.end(), [&](const PlanScan &s) {
                        return s.sql == scan.sql && s.planLine == scan.planLine;
                    }))
                    scans.push_back(std::move(scan));
        }
    }
    if (restoredAsked())
        restoredSurvey(db, statements, bigTables, states, generic, scans);
    return scans;
}

} // namespace

std::vector<PlanScan> ScansPerRowWhenFresh(db::Database &db,
                                           const std::vector<db::RecordedStatement> &statements,
                                           const QStringList &bigTables, PlanRuns runs)
{
    return freshScans(db, statements, bigTables, {{0, {}}}, runs);
}

std::vector<PlanScan> ScansWhenFresh(db::Database &db,
                                     const std::vector<db::RecordedStatement> &statements,
                                     const QStringList &bigTables, PlanRuns runs)
{
    // A real table never analysed seems to the planner to hold about a row a page of its
    // columns' width, far fewer than it has, with no statistics to tell a key from a company:
    // a list of codes beside the company then looks dearer than the company's rows. A test's
    // table of a few pages would give every read one row and leave the planner to choose
    // among its indexes at random.
    return freshScans(db, statements, bigTables, {{kBelievedRows, {.companysRows = true}}}, runs);
}

std::vector<PlanScan> WholeReadsWhenFresh(db::Database &db,
                                          const std::vector<db::RecordedStatement> &statements,
                                          const QStringList &bigTables, PlanRuns runs)
{
    // Counted from a test's few pages, every read of a row costs alike through any index led
    // by the company: there only the whole reads tell.
    return freshScans(db, statements, bigTables,
                      {{kBelievedRows, {.companysRows = true, .wholeTable = true}},
                       {0, {.wholeTable = true}}},
                      runs);
}

std::vector<PlanScan> ScansWhenFreshAtAnySize(db::Database &db,
                                              const std::vector<db::RecordedStatement> &statements,
                                              const QStringList &bigTables, PlanRuns runs)
{
    return freshScans(db, statements, bigTables,
                      {{kBelievedRows, {.companysRows = true}}, {0, {.companysRows = true}}},
                      runs);
}

std::vector<PlanScan>
ScansWhenFreshFromAnyKey(db::Database &db, const std::vector<db::RecordedStatement> &statements,
                         const QStringList &bigTables, PlanRuns runs)
{
    const Once once{.companysRows = true, .fromAnyKey = true};
    return freshScans(db, statements, bigTables, {{kBelievedRows, once}, {0, once}}, runs);
}

std::vector<PlanScan> ScansWhenFresh(db::Database &db,
                                     const std::vector<db::RecordedStatement> &statements,
                                     PlanRuns runs)
{
    return ScansWhenFresh(db, statements, LargeTables(), runs);
}

std::vector<PlanScan> ScansPerRowWhenFresh(db::Database &db,
                                           const std::vector<db::RecordedStatement> &statements,
                                           PlanRuns runs)
{
    return ScansPerRowWhenFresh(db, statements, LargeTables(), runs);
}

namespace {

std::vector<PlanScan> scansAtRealSize(db::Database &db,
                                      const std::vector<db::RecordedStatement> &statements,
                                      const QStringList &bigTables, PlanRuns runs, bool restored)
{
    std::vector<PlanScan> scans;
    std::optional<RealSizeWithoutStatistics> size;
    if (db.engine() == db::Engine::Postgres)
        size.emplace(db, bigTables, restored);
    for (const db::RecordedStatement &st : statements) {
        if (!readsOrChangesRows(st.sql))
            continue;
        const QHash<QString, QString> names = namesOfBigTables(st.sql, bigTables);
        if (names.isEmpty())
            continue;
        if (db.engine() == db::Engine::Postgres) {
            QSet<QString> tables;
            for (const QString &table : names)
                tables.insert(table);
            for (const QString &table : std::as_const(tables))
                if (size->empty(table))
                    scans.push_back({st.sql, table,
                                     QStringLiteral("no rows in the test's table: PostgreSQL plans"
                                                    " it by no size (write some in the fixture)")});
            postgresScans(db, st, bigTables, scans, genericAsked(runs));
        } else
            sqliteScans(db, st, names, scans);
    }
    if (restored || !restoredAsked() || db.engine() != db::Engine::Postgres)
        return scans;
    size.reset();
    for (PlanScan &scan : scansAtRealSize(db, statements, bigTables, runs, true)) {
        scan.planLine += QStringLiteral(", as restored");
        scans.push_back(std::move(scan));
    }
    return scans;
}

} // namespace

std::vector<PlanScan> ScansOfBigTables(db::Database &db,
                                       const std::vector<db::RecordedStatement> &statements,
                                       const QStringList &bigTables, PlanRuns runs)
{
    return scansAtRealSize(db, statements, bigTables, runs, false);
}

std::vector<PlanScan> ScansWhenRestored(db::Database &db,
                                        const std::vector<db::RecordedStatement> &statements,
                                        const QStringList &bigTables, PlanRuns runs)
{
    return scansAtRealSize(db, statements, bigTables, runs, db.engine() == db::Engine::Postgres);
}

std::vector<PlanScan> ScansWhenRestored(db::Database &db,
                                        const std::vector<db::RecordedStatement> &statements,
                                        PlanRuns runs)
{
    return ScansWhenRestored(db, statements, LargeTables(), runs);
}

std::vector<PlanScan> ScansOfBigTables(db::Database &db,
                                       const std::vector<db::RecordedStatement> &statements,
                                       PlanRuns runs)
{
    return ScansOfBigTables(db, statements, LargeTables(), runs);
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

void ReportScans(const std::vector<PlanScan> &scans, const std::string &context)
{
    const std::string before = context.empty() ? std::string() : context + ": ";
    for (const PlanScan &s : scans)
        ADD_FAILURE() << before << "reads " << s.table.toStdString() << " whole ("
                      << s.planLine.toStdString() << ")\n  " << OneLine(s.sql).toStdString();
}

int AnalyseStatements(const std::vector<db::RecordedStatement> &statements)
{
    return int(std::count_if(statements.cbegin(), statements.cend(), [](const auto &s) {
        return s.sql.startsWith(QLatin1String("ANALYZE"), Qt::CaseInsensitive);
    }));
}

void ReportScansFreshThenAnalysed(db::Database &db,
                                  const std::vector<db::RecordedStatement> &statements,
                                  const QStringList &bigTables, const std::string &context)
{
    ReportScans(ScansWhenFreshAtAnySize(db, statements, bigTables, PlanRuns::AlsoGeneric),
                context + ", never analysed");
    db::updateStatistics(db);
    ReportScans(ScansOfBigTables(db, statements, bigTables, PlanRuns::AlsoGeneric),
                context + ", analysed");
}

void ReportScansFreshRestoredThenAnalysed(db::Database &db,
                                          const std::vector<db::RecordedStatement> &statements,
                                          const QStringList &bigTables,
                                          const std::string &context)
{
    ReportScans(ScansWhenFreshAtAnySize(db, statements, bigTables, PlanRuns::AlsoGeneric),
                context + ", never analysed");
    ReportScans(ScansWhenRestored(db, statements, bigTables, PlanRuns::AlsoGeneric),
                context + ", as restored");
    db::updateStatistics(db);
    ReportScans(ScansOfBigTables(db, statements, bigTables, PlanRuns::AlsoGeneric),
                context + ", analysed");
}

} // namespace tarvo::testing
