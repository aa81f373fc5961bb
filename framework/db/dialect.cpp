#include "framework/db/dialect.h"

#include <QDateTime>

#include <limits>
#include <optional>

namespace tarvo::db {

namespace {

// Fixed-width decimal digits into out; the ISO texts below are written digit by digit because
// every date bound on SQLite passes here, and the format parser is slow.
void putDigits(char16_t *&out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char16_t(u'0' + value % 10);
        value /= 10;
    }
    out += width;
}

// "yyyy-MM-dd", "HH:mm:ss.zzz" and the two joined by a space, as QDate/QTime::toString give
// them; nullopt where those would write anything else (no valid value, a year out of 1..9999).
std::optional<QString> isoText(const QDate *date, const QTime *time)
{
    // The date's parts computed once: each of year(), month() and day() computes them all.
    int year = 0;
    int month = 0;
    int day = 0;
    if (date)
        date->getDate(&year, &month, &day);
    if ((date && (!date->isValid() || year < 1 || year > 9999)) || (time && !time->isValid()))
        return std::nullopt;
    QString text((date ? 10 : 0) + (date && time ? 1 : 0) + (time ? 12 : 0), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    if (date) {
        putDigits(out, year, 4);
        *out++ = u'-';
        putDigits(out, month, 2);
        *out++ = u'-';
        putDigits(out, day, 2);
        if (time)
            *out++ = u' ';
    }
    if (time) {
        putDigits(out, time->hour(), 2);
        *out++ = u':';
        putDigits(out, time->minute(), 2);
        *out++ = u':';
        putDigits(out, time->second(), 2);
        *out++ = u'.';
        putDigits(out, time->msec(), 3);
    }
    return text;
}

class SqliteDialect final : public Dialect {
public:
    Engine engine() const override { return Engine::Sqlite; }
    QString qtDriver() const override { return QStringLiteral("QSQLITE"); }
    QString name() const override { return QStringLiteral("SQLite"); }
    QString beginTransactionSql() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    QString serverDateTimeSql() const override
    {
        return QStringLiteral("SELECT strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')");
    }
    bool clockIsLocal() const override { return true; }
    bool readAfterWriteIsCheaper() const override { return true; }
    QString backendIdSql() const override { return QString(); }
    QString databaseSizeSql() const override
    {
        return QStringLiteral(
            "SELECT p.page_count * s.page_size FROM pragma_page_count() p, pragma_page_size() s");
    }
    QString lockRowsSql(const QString &select) const override { return select; }
    QStringList enterReadOnlySql() const override
    {
        return {QStringLiteral("PRAGMA query_only = 1")};
    }
    QStringList leaveReadOnlySql() const override
    {
        return {QStringLiteral("PRAGMA query_only = 0")};
    }
    QString integerCode(const QString &expr) const override
    {
        // SQLite's cast reads the leading number of any text ('12a' and 'abc' give 12 and 0):
        // only a text that the number writes back unchanged is a code.
        return QStringLiteral("(CASE WHEN CAST(CAST(%1 AS INTEGER) AS TEXT) = %1"
                              " AND CAST(%1 AS INTEGER) BETWEEN -2147483648 AND 2147483647"
                              " THEN CAST(%1 AS INTEGER) END)")
            .arg(expr);
    }
    bool forwardOnlyResults() const override { return true; }
    QString ddlType(const QString &portableType) const override
    {
        // An INTEGER primary key is the rowid, which SQLite assigns when an insert leaves it out.
        if (portableType.compare(QLatin1String("IDENTITY"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("INTEGER");
        return portableType;
    }
    bool keepsColumnScales() const override { return false; }
    QVariant toDbValue(const QVariant &value) const override
    {
        // Dates as ISO text with a space, the form SQLite's own date functions write, so that
        // stored values compare correctly with each other and with the server clock.
        if (value.isNull())
            return value;
        switch (value.typeId()) {
        case QMetaType::QDate: {
            const QDate date = value.toDate();
            if (const auto text = isoText(&date, nullptr))
                return *text;
            return date.toString(QStringLiteral("yyyy-MM-dd"));
        }
        case QMetaType::QDateTime: {
            const QDateTime when = value.toDateTime();
            if (when.isValid()) {
                const QDate date = when.date();
                const QTime time = when.time();
                if (const auto text = isoText(&date, &time))
                    return *text;
            }
            return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        }
        case QMetaType::QTime: {
            const QTime time = value.toTime();
            if (const auto text = isoText(nullptr, &time))
                return *text;
            return time.toString(QStringLiteral("HH:mm:ss.zzz"));
        }
        default:
            return value;
        }
    }
};

class PostgresDialect final : public Dialect {
public:
    Engine engine() const override { return Engine::Postgres; }
    QString qtDriver() const override { return QStringLiteral("QPSQL"); }
    QString name() const override { return QStringLiteral("PostgreSQL"); }
    QString beginTransactionSql() const override { return QStringLiteral("BEGIN"); }
    QString serverDateTimeSql() const override { return QStringLiteral("SELECT LOCALTIMESTAMP"); }
    QString serverInstantMsSql() const override
    {
        return QStringLiteral(
            "SELECT CAST(FLOOR(EXTRACT(EPOCH FROM CURRENT_TIMESTAMP) * 1000) AS BIGINT)");
    }
    QString serverClockSql() const override
    {
        return QStringLiteral("SELECT LOCALTIMESTAMP,"
                              " CAST(FLOOR(EXTRACT(EPOCH FROM CURRENT_TIMESTAMP) * 1000) AS BIGINT)");
    }
    bool clockIsLocal() const override { return false; }
    bool readAfterWriteIsCheaper() const override { return false; }
    QString backendIdSql() const override { return QStringLiteral("SELECT pg_backend_pid()"); }
    QString databaseSizeSql() const override
    {
        return QStringLiteral("SELECT pg_database_size(current_database())");
    }
    bool forwardOnlyResults() const override { return false; }
    QString lockRowsSql(const QString &select) const override
    {
        return select + QStringLiteral(" FOR UPDATE");
    }
    // Rolling back the savepoint that ran it undoes the read-only mode.
    QStringList enterReadOnlySql() const override
    {
        return {QStringLiteral("SET TRANSACTION READ ONLY")};
    }
    QStringList leaveReadOnlySql() const override { return {}; }
    QString integerCode(const QString &expr) const override
    {
        // CASE is the one order of evaluation PostgreSQL keeps: the casts run only on texts the
        // pattern admits, and the INTEGER cast only on numbers that fit it. The pattern reads
        // the text form, without the padding a CHAR column keeps for its pattern matches (SQLite
        // stores none).
        return QStringLiteral("(CASE WHEN CAST(%1 AS TEXT) COLLATE \"C\""
                              " ~ '^(0|-?[1-9][0-9]{0,9})$'"
                              " THEN CASE WHEN CAST(%1 AS BIGINT) BETWEEN -2147483648"
                              " AND 2147483647 THEN CAST(%1 AS INTEGER) END END)")
            .arg(expr);
    }
    QString tryAdvisoryLockSql() const override
    {
        return QStringLiteral("SELECT pg_try_advisory_lock(hashtext(?))");
    }
    QString advisoryUnlockSql() const override
    {
        return QStringLiteral("SELECT pg_advisory_unlock(hashtext(?))");
    }
    QString ddlType(const QString &portableType) const override
    {
        if (portableType.compare(QLatin1String("BLOB"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("BYTEA");
        if (portableType.compare(QLatin1String("IDENTITY"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY");
        return portableType;
    }
    QVariant toDbValue(const QVariant &value) const override
    {
        // A time goes as the wall clock it holds, as on SQLite. The driver would send it as an
        // instant in UTC, and the server would keep it in its session's zone: a time written
        // from a machine in another zone than the server's would read shifted.
        if (value.typeId() == QMetaType::QDateTime && !value.isNull()) {
            const QDateTime when = value.toDateTime();
            if (when.isValid())
                return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        }
        return value;
    }
    bool keepsColumnScales() const override { return true; }
    bool copiesRows() const override { return true; }
};

} // namespace

std::unique_ptr<Dialect> Dialect::create(Engine engine)
{
    if (engine == Engine::Postgres)
        return std::make_unique<PostgresDialect>();
    return std::make_unique<SqliteDialect>();
}

QString Dialect::upsertSql(const QString &table, const QStringList &keyColumns,
                           const QStringList &columns,
                           const QList<std::pair<QString, QString>> &fromStoredRow) const
{
    QStringList marks;
    QStringList updates;
    // Both engines evaluate every SET expression on the stored row before assigning any.
    for (const auto &assignment : fromStoredRow)
        updates << assignment.first + QStringLiteral(" = ") + table + QLatin1Char('.') +
                       assignment.second;
    for (const QString &c : columns) {
        marks << QStringLiteral("?");
        if (!keyColumns.contains(c, Qt::CaseInsensitive))
            updates << c + QStringLiteral(" = excluded.") + c;
    }
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT (%4) ")
                      .arg(table, columns.join(QStringLiteral(", ")),
                           marks.join(QStringLiteral(", ")), keyColumns.join(QStringLiteral(", ")));
    sql += updates.isEmpty()
               ? QStringLiteral("DO NOTHING")
               : QStringLiteral("DO UPDATE SET ") + updates.join(QStringLiteral(", "));
    return sql;
}

QString Dialect::foldExpression(const QString &expr) const
{
    // tarvo_fold is a C++ function on SQLite and an SQL function on PostgreSQL.
    return QStringLiteral("tarvo_fold(%1)").arg(expr);
}

std::optional<int> integerCodeValue(QStringView text)
{
    // 0, or an optional minus and at most ten digits not led by a zero, within INTEGER.
    const qsizetype first = text.startsWith(u'-') ? 1 : 0;
    const qsizetype digits = text.size() - first;
    if (digits < 1 || digits > 10 || (text[first] == u'0' && (digits > 1 || first == 1)))
        return std::nullopt;
    qint64 value = 0;
    for (qsizetype i = first; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    if (first)
        value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

} // namespace tarvo::db
