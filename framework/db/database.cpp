#include "framework/db/database.h"

#include "framework/db/db_error.h"
#include "framework/db/server_functions.h"
#include "framework/db/text_collation.h"

#include <QAtomicInteger>
#include <QSqlError>
#include <QThread>

namespace tarvo::db {

namespace {

QString uniqueConnectionName(const QString &purpose)
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("tarvo_%1_%2")
        .arg(purpose.isEmpty() ? QStringLiteral("db") : purpose)
        .arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

std::unique_ptr<Database> Database::open(const ConnectionSettings &settings, const QString &purpose)
{
    std::unique_ptr<Database> db(new Database);
    db->settings_ = settings;
    db->dialect_ = Dialect::create(settings.engine);
    db->name_ = uniqueConnectionName(purpose);
    db->thread_ = QThread::currentThread();
    db->openConnection();
    return db;
}

void Database::openConnection()
{
    QSqlDatabase qdb = QSqlDatabase::contains(name_)
                           ? QSqlDatabase::database(name_, false)
                           : QSqlDatabase::addDatabase(dialect_->qtDriver(), name_);
    // Options are set field by field; no user text is ever concatenated into an option string.
    if (settings_.engine == Engine::Sqlite) {
        const bool uri = settings_.sqliteFile.startsWith(QLatin1String("file:"));
        qdb.setDatabaseName(settings_.sqliteFile);
        qdb.setConnectOptions(uri ? QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=10000")
                                  : QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    } else {
        qdb.setHostName(settings_.host);
        if (settings_.port > 0)
            qdb.setPort(settings_.port);
        qdb.setDatabaseName(settings_.database);
        if (!settings_.osAuthentication) {
            qdb.setUserName(settings_.user);
            qdb.setPassword(settings_.password);
        }
        qdb.setConnectOptions(
            QStringLiteral("connect_timeout=%1").arg(std::max(1, settings_.connectTimeoutSeconds)));
    }
    if (!qdb.open())
        fail(QStringLiteral("ERRO ao conectar com o banco de dados!"), qdb.lastError());
    transactionDepth_ = 0;
    if (settings_.engine == Engine::Sqlite) {
        if (!settings_.sqliteFile.contains(QLatin1String("memory")))
            exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        exec(QStringLiteral("PRAGMA foreign_keys=ON"));
        installSqliteFunctions(qdb);
        installSqliteCollation(qdb);
    } else {
        if (!settings_.searchPath.isEmpty())
            exec(QStringLiteral("SELECT set_config('search_path', ?, false)"), {settings_.searchPath});
    }
}

Database::~Database()
{
    {
        QSqlDatabase qdb = QSqlDatabase::database(name_, false);
        if (qdb.isOpen())
            qdb.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

QSqlDatabase Database::qt() const
{
    if (QThread::currentThread() != thread_)
        throw Error(QStringLiteral("Conexão com o banco de dados usada fora da thread que a abriu."));
    return QSqlDatabase::database(name_, false);
}

bool Database::isOpen() const
{
    QSqlDatabase qdb = qt();
    if (!qdb.isOpen())
        return false;
    QSqlQuery probe(qdb);
    return probe.exec(QStringLiteral("SELECT 1"));
}

bool Database::reopen()
{
    close();
    try {
        openConnection();
        return true;
    } catch (const DbError &) {
        return false;
    }
}

void Database::close()
{
    QSqlDatabase qdb = qt();
    if (qdb.isOpen())
        qdb.close();
    transactionDepth_ = 0;
}

void Database::fail(const QString &what, const QSqlError &error) const
{
    DbError e(what, error, isConnectionLoss(error));
    throw DbError(what + QStringLiteral("\nMsg.Original: ") + e.originalMessage(), error,
                  e.connectionLost());
}

void Database::bindAll(QSqlQuery &query, const QVariantList &params) const
{
    for (qsizetype i = 0; i < params.size(); ++i)
        query.bindValue(int(i), dialect_->toDbValue(params[i]));
}

QSqlQuery Database::exec(const QString &sql, const QVariantList &params)
{
    QSqlQuery query(qt());
    query.setForwardOnly(dialect_->forwardOnlyResults());
    if (params.isEmpty()) {
        if (!query.exec(sql))
            fail(QStringLiteral("ERRO ao executar comando no banco de dados!"), query.lastError());
        return query;
    }
    if (!query.prepare(sql))
        fail(QStringLiteral("ERRO ao preparar comando no banco de dados!"), query.lastError());
    bindAll(query, params);
    if (!query.exec())
        fail(QStringLiteral("ERRO ao executar comando no banco de dados!"), query.lastError());
    return query;
}

QVariant Database::scalar(const QString &sql, const QVariantList &params)
{
    QSqlQuery query = exec(sql, params);
    return query.next() ? query.value(0) : QVariant();
}

QSqlQuery Database::prepare(const QString &sql)
{
    QSqlQuery query(qt());
    query.setForwardOnly(dialect_->forwardOnlyResults());
    if (!query.prepare(sql))
        fail(QStringLiteral("ERRO ao preparar comando no banco de dados!"), query.lastError());
    return query;
}

void Database::execPrepared(QSqlQuery &query, const QVariantList &params)
{
    bindAll(query, params);
    if (!query.exec())
        fail(QStringLiteral("ERRO ao executar comando no banco de dados!"), query.lastError());
}

QDateTime Database::serverDateTime()
{
    if (fixedClock_)
        return *fixedClock_;
    if (dialect_->clockIsLocal())
        return QDateTime::currentDateTime();
    return toDateTime(scalar(dialect_->serverDateTimeSql()));
}

QString Database::backendId()
{
    const QString sql = dialect_->backendIdSql();
    return sql.isEmpty() ? QString() : scalar(sql).toString();
}

QDate toDate(const QVariant &value)
{
    if (value.isNull())
        return QDate();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    return QDate::fromString(value.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

namespace {

// The value of n decimal digits at a position; -1 when one is missing or not a digit.
int digitsAt(const QString &text, qsizetype at, int n)
{
    if (at + n > text.size())
        return -1;
    int value = 0;
    for (int i = 0; i < n; ++i) {
        const char16_t c = text.at(at + i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// "yyyy-MM-dd[ HH:mm[:ss[.zzz]]]" (or with 'T'), the way SQLite keeps dates, read digit by
// digit: every date read on SQLite comes through here, and the parser of formats is slow.
// Anything else, nothing.
std::optional<QDateTime> isoDateTime(const QString &text)
{
    if (text.size() < 10 || text.at(4) != u'-' || text.at(7) != u'-')
        return std::nullopt;
    const QDate date(digitsAt(text, 0, 4), digitsAt(text, 5, 2), digitsAt(text, 8, 2));
    if (!date.isValid())
        return std::nullopt;
    const bool hasTime = text.size() >= 16 && (text.at(10) == u' ' || text.at(10) == u'T') &&
                         text.at(13) == u':' && digitsAt(text, 11, 2) >= 0 &&
                         digitsAt(text, 14, 2) >= 0;
    if (!hasTime)
        return text.size() == 10 ? std::optional(date.startOfDay()) : std::nullopt;
    int seconds = 0;
    int msecs = 0;
    if (text.size() > 16) {
        if (text.at(16) != u':' || (seconds = digitsAt(text, 17, 2)) < 0)
            return std::nullopt;
        if (text.size() > 19) {
            if (text.at(19) != u'.' || (msecs = digitsAt(text, 20, 3)) < 0)
                return std::nullopt;
        }
    }
    const QTime time(digitsAt(text, 11, 2), digitsAt(text, 14, 2), seconds, msecs);
    if (!time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

} // namespace

QDateTime toDateTime(const QVariant &value)
{
    if (value.isNull())
        return QDateTime();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    QString text = value.toString();
    if (const auto quick = isoDateTime(text))
        return *quick;
    text.replace(QLatin1Char('T'), QLatin1Char(' '));
    for (const char *format : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm",
                               "yyyy-MM-dd"}) {
        const QString f = QLatin1String(format);
        QDateTime dt = QDateTime::fromString(text.left(f.size()), f);
        if (dt.isValid())
            return dt;
    }
    return QDateTime();
}

} // namespace tarvo::db
