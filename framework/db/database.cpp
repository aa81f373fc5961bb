#include "framework/db/database.h"

#include "framework/core/open_transactions.h"
#include "framework/db/statistics.h"

#include "framework/db/db_error.h"
#include "framework/db/engine_writes.h"
#include "framework/db/new_connection_recorder.h"
#include "framework/db/server_clock.h"
#include "framework/db/server_functions.h"
#include "framework/db/sqlite_memory.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/text_collation.h"
#include "framework/db/wal_checkpointer.h"

#include <QAbstractEventDispatcher>
#include <QAtomicInteger>
#include <QObject>
#include <QSqlError>
#include <QThread>

#include <bit>
#include <cstring>
#include <mutex>

#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace tarvo::db {

namespace {

// SQLite keeps no statistics of its own: a connection that leaves gathers those its queries
// found missing or grown stale, reading each index only so far. One leaving inside a
// transaction, or from another thread, leaves without.
void optimizeBeforeClose(QSqlDatabase &qdb)
{
    QSqlQuery q(qdb);
    q.exec(QStringLiteral("PRAGMA analysis_limit = %1").arg(kSqliteAnalysisLimit));
    q.exec(QStringLiteral("PRAGMA optimize"));
}

// How many QSqlQuery objects share this one's result. A query's copies share one counted block
// whose count is its first member; Qt does not tell it, and a kept statement must not run again
// while a caller still reads it. sharingIsReadable() confirms this on live queries before any
// statement is kept; where it does not hold, nothing is kept.
int sharers(const QSqlQuery &query)
{
    static_assert(sizeof(QSqlQuery) == sizeof(void *));
    const void *shared = nullptr;
    std::memcpy(&shared, static_cast<const void *>(&query), sizeof shared);
    return shared ? static_cast<const QAtomicInt *>(shared)->loadRelaxed() : 0;
}

// Another handle on the same result: the kept statement and the caller's query are one.
QSqlQuery share(const QSqlQuery &query)
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    return QSqlQuery(query);
    QT_WARNING_POP
}

bool sharingIsReadable(const QSqlDatabase &qdb)
{
    QSqlQuery one(qdb);
    if (sharers(one) != 1)
        return false;
    {
        const QSqlQuery two = share(one);
        const QSqlQuery three = share(two);
        if (sharers(one) != 3)
            return false;
    }
    return sharers(one) == 1;
}

enum class StatementKind { Data, Schema, Other };

StatementKind statementKind(const QString &sql)
{
    qsizetype i = 0;
    while (i < sql.size() && (sql.at(i).isSpace() || sql.at(i) == u'('))
        ++i;
    qsizetype end = i;
    while (end < sql.size() && sql.at(end).isLetter())
        ++end;
    const QStringView word = QStringView(sql).mid(i, end - i);
    const auto isOneOf = [word](std::initializer_list<QLatin1StringView> words) {
        for (const QLatin1StringView w : words) {
            if (word.compare(w, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    };
    if (isOneOf({"SELECT"_L1, "INSERT"_L1, "UPDATE"_L1, "DELETE"_L1, "WITH"_L1, "VALUES"_L1}))
        return StatementKind::Data;
    if (isOneOf({"CREATE"_L1, "ALTER"_L1, "DROP"_L1, "TRUNCATE"_L1, "COMMENT"_L1, "REINDEX"_L1,
                 "VACUUM"_L1, "GRANT"_L1, "REVOKE"_L1}))
        return StatementKind::Schema;
    return StatementKind::Other;
}

// The same bound value to the bit: same type, both null or both equal (numbers exactly).
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.typeId() != b.typeId() || a.isNull() != b.isNull())
        return false;
    if (a.isNull())
        return true;
    if (a.typeId() == QMetaType::Double)
        return std::bit_cast<quint64>(a.toDouble()) == std::bit_cast<quint64>(b.toDouble());
    if (a.typeId() == QMetaType::Float)
        return std::bit_cast<quint32>(a.toFloat()) == std::bit_cast<quint32>(b.toFloat());
    // A null text is bound as NULL and an empty one as '': equal as strings, not as values.
    if (a.typeId() == QMetaType::QString &&
        static_cast<const QString *>(a.constData())->isNull() !=
            static_cast<const QString *>(b.constData())->isNull())
        return false;
    if (a.typeId() == QMetaType::QByteArray &&
        static_cast<const QByteArray *>(a.constData())->isNull() !=
            static_cast<const QByteArray *>(b.constData())->isNull())
        return false;
    return a == b;
}

// SQLite writes what a savepoint (and each statement inside a transaction) may have to undo to a
// journal of its own, kept in memory only up to 64 KiB and written to a temporary file past
// that: an entry of a few dozen rows under its savepoint wrote some hundred pages a time, the
// kernel's writes a sixth of the run. The journal is kept in memory whatever its size: a limit
// of 128 KiB or more cannot be used, since SQLite copies a journal that outgrows its limit to the
// file in pieces of the limit's size, one write each, and its Unix layer keeps only the low 17
// bits of a write's length (an 8 MiB piece wrote nothing), so every bigger undo failed with
// "database or disk is full" (a month's EFD processing of 50,000 invoices holds some 50 MB).
// SQLite takes this only before it first starts in the process; if something started it
// earlier, its own limit stays.
void keepSavepointJournalsInMemory()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, -1);
        keepSqliteJournalBlocks();
    });
}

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
    db->idle_ = std::make_unique<QObject>();
    db->openConnection();
    db->recorder_ = recorderOfNewConnections();
    return db;
}

void Database::openConnection()
{
    leFusoDoSistemaUmaVez();
    if (settings_.engine == Engine::Sqlite)
        keepSavepointJournalsInMemory();
    checkpointer_.reset();
    dropKept();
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
    if (!qdb.open()) {
        // The next statement tries again.
        connectionLost_ = true;
        const QSqlError error = qdb.lastError();
        throw DbError(QStringLiteral("ERRO ao conectar com o banco de dados!\nMsg.Original: ") +
                          DbError(QString(), error, true).originalMessage(),
                      error, true);
    }
    connectionLost_ = false;
    closedOnPurpose_ = false;
    mudaProfundidadeTransacao(transactionDepth_, 0);
    discardTransactionFiles();
    if (settings_.engine == Engine::Sqlite) {
        if (!settings_.sqliteFile.contains(QLatin1String("memory")))
            exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        watchCheckpoints(qdb);
        exec(QStringLiteral("PRAGMA foreign_keys=ON"));
        installSqliteFunctions(qdb);
        installSqliteCollation(qdb);
        installSqliteTextCase(qdb);
    } else {
        if (!settings_.searchPath.isEmpty())
            exec(QStringLiteral("SELECT set_config('search_path', ?, false)"),
                 {settings_.searchPath});
        // The program's statements are short; a per-row subquery (the order list's weights)
        // lifts the planner's estimate over jit_above_cost, and compiling then takes a second
        // or more of a statement that runs in a fraction of it.
        exec(QStringLiteral("SELECT set_config('jit', 'off', false)"));
    }
}

Database::~Database()
{
    checkpointer_.reset();
    dropKept();
    {
        QSqlDatabase qdb = QSqlDatabase::database(name_, false);
        if (qdb.isOpen()) {
            optimizeIfIdle(qdb);
            qdb.close();
        }
    }
    QSqlDatabase::removeDatabase(name_);
    mudaProfundidadeTransacao(transactionDepth_, 0);
}

void Database::watchCheckpoints(QSqlDatabase &qdb)
{
    checkpointer_.reset();
    const QVariant h = qdb.driver()->handle();
    if (qstrcmp(h.typeName(), "sqlite3*") != 0)
        return;
    sqlite3 *handle = *static_cast<sqlite3 *const *>(h.constData());
    const char *file = handle ? sqlite3_db_filename(handle, "main") : nullptr;
    const char *mode = nullptr;
    if (!file || !*file)
        return;
    sqlite3_stmt *journal = nullptr;
    if (sqlite3_prepare_v2(handle, "PRAGMA journal_mode", -1, &journal, nullptr) == SQLITE_OK &&
        sqlite3_step(journal) == SQLITE_ROW)
        mode = reinterpret_cast<const char *>(sqlite3_column_text(journal, 0));
    const bool wal = mode && qstricmp(mode, "wal") == 0;
    sqlite3_finalize(journal);
    if (wal)
        checkpointer_ = std::make_unique<WalCheckpointer>(handle, QString::fromUtf8(file));
}

int Database::waitForCheckpoints()
{
    if (!checkpointer_)
        return 0;
    checkpointer_->waitUntilIdle();
    return checkpointer_->checkpointsRun();
}

void Database::optimizeIfIdle(QSqlDatabase &qdb) const
{
    if (engine() == Engine::Sqlite && transactionDepth_ == 0 && !connectionLost_ &&
        QThread::currentThread() == thread_)
        optimizeBeforeClose(qdb);
}

QSqlDatabase Database::qt() const
{
    checkThread();
    return QSqlDatabase::database(name_, false);
}

void Database::checkThread() const
{
    if (QThread::currentThread() != thread_)
        throw Error(
            QStringLiteral("Conexão com o banco de dados usada fora da thread que a abriu."));
    refuseWhileStreaming();
    releaseUnread();
}

void Database::refuseWhileStreaming() const
{
    if (streaming_)
        throw Error(QStringLiteral("Conexão com o banco de dados usada durante a leitura de "
                                   "outra consulta."));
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
    checkpointer_.reset();
    dropKept();
    if (qdb.isOpen()) {
        optimizeIfIdle(qdb);
        qdb.close();
    }
    mudaProfundidadeTransacao(transactionDepth_, 0);
    discardTransactionFiles();
    connectionLost_ = false;
    closedOnPurpose_ = true;
}

QString Database::connectionLostMessage()
{
    return QStringLiteral("A conexão com o banco de dados foi perdida. Tente novamente.");
}

QString Database::transactionLostMessage()
{
    return QStringLiteral("A conexão com o banco de dados foi perdida e a operação em andamento "
                          "foi desfeita. Tente novamente.");
}

void Database::reconnectAfterLoss()
{
    // The server rolled the transaction back with the session: nothing of it may go on over a
    // new connection, so its scope must end first.
    if (inTransaction())
        throw DbError(transactionLostMessage(), QSqlError(), true);
    checkpointer_.reset();
    {
        QSqlDatabase qdb = QSqlDatabase::database(name_, false);
        if (qdb.isOpen())
            qdb.close();
    }
    try {
        openConnection();
    } catch (const DbError &e) {
        // A server still restarting refuses the new session ("the database system is shutting
        // down", "starting up", refused): to the clerk it is the same lost connection.
        throw DbError(connectionLostMessage(), e.sqlError(), true);
    }
}

void Database::fail(const QString &what, const QSqlError &error) const
{
    // The PostgreSQL driver reports an ended session once, then refuses every statement with no
    // text at all; a driver that is no longer open under us is a lost session all the same.
    // A statement the server refused always says why: on PostgreSQL, a failure with no text
    // and no code at all is the driver finding the session gone.
    const bool silent = settings_.engine == Engine::Postgres &&
                        error.databaseText().trimmed().isEmpty() &&
                        error.nativeErrorCode().isEmpty() &&
                        (error.driverText().trimmed().isEmpty() ||
                         error.driverText().startsWith(QLatin1String("Unable to"))) &&
                        !closedOnPurpose_;
    const bool lost = isConnectionLoss(error) || silent ||
                      (!closedOnPurpose_ && !QSqlDatabase::database(name_, false).isOpen());
    if (lost) {
        dropKept();
        connectionLost_ = true;
        // The one clear message; the driver's text stays in the error for the log.
        throw DbError(inTransaction() ? transactionLostMessage() : connectionLostMessage(), error,
                      true);
    }
    throw DbError(what + QStringLiteral("\nMsg.Original: ") +
                      DbError(what, error, false).originalMessage(),
                  error, false);
}

void Database::bindAll(QSqlQuery &query, const QVariantList &params) const
{
    // A statement run again keeps its bound values: only those that changed are bound anew,
    // since Qt's binding of one value costs more than the engine's run of a one-row insert.
    const qsizetype bound = query.boundValues().size();
    for (qsizetype i = 0; i < params.size(); ++i) {
        QVariant value = dialect_->toDbValue(params[i]);
        if (i < bound && sameValue(query.boundValue(int(i)), value))
            continue;
        query.bindValue(int(i), std::move(value));
    }
}

QSqlQuery Database::exec(const QString &sql, const QVariantList &params)
{
    checkThread();
    restoreConnection();
    // A kept text is a data statement that ran before: it needs neither sorting nor the Qt
    // connection's look-up, the cost a loop of single-row statements pays per row.
    if (!params.isEmpty() && keeping_ == 1) {
        const auto found = keptBySql_.constFind(sql);
        if (found != keptBySql_.constEnd())
            return runKept(*found, sql, params);
    }
    QSqlDatabase qdb = QSqlDatabase::database(name_, false);
    const StatementKind kind = statementKind(sql);
    if (params.isEmpty()) {
        if (kind == StatementKind::Schema)
            dropKept();
        if (recorder_)
            recorder_->record(sql, params);
        QSqlQuery query(qdb);
        query.setForwardOnly(dialect_->forwardOnlyResults());
        if (!query.exec(engineSql(sql)))
            fail(QStringLiteral("ERRO ao executar comando no banco de dados!"), query.lastError());
        return query;
    }
    if (kind == StatementKind::Data) {
        if (keeping_ < 0)
            keeping_ = sharingIsReadable(qdb) ? 1 : 0;
        if (keeping_ == 1)
            return execKept(sql, params);
    }
    QSqlQuery query = prepare(sql);
    execPrepared(query, params);
    return query;
}

QSqlQuery Database::runKept(std::list<KeptStatement>::iterator it, const QString &sql,
                            const QVariantList &params)
{
    // A caller still reading it, or a run with another number of values (which fails as it
    // always did): a statement of its own this time.
    if (it->values != params.size() || sharers(it->query) > 1) {
        QSqlQuery query = prepare(sql);
        execPrepared(query, params);
        return query;
    }
    if (it != kept_.begin())
        kept_.splice(kept_.begin(), kept_, it);
    if (it->query.isActive())
        it->query.finish();
    execPrepared(it->query, params);
    if (it->query.isSelect() && it->query.isActive())
        lend(&it->query);
    return share(it->query);
}

QSqlQuery Database::execKept(const QString &sql, const QVariantList &params)
{
    const auto found = keptBySql_.constFind(sql);
    if (found != keptBySql_.constEnd())
        return runKept(*found, sql, params);
    QSqlQuery query = prepare(sql);
    // Only a statement that ran once is kept: one that never ran may not be sound.
    execPrepared(query, params);
    if (int(kept_.size()) >= kMaxKeptStatements) {
        QSqlQuery *oldest = &kept_.back().query;
        lent_.erase(std::remove(lent_.begin(), lent_.end(), oldest), lent_.end());
        keptBySql_.remove(kept_.back().sql);
        kept_.pop_back();
    }
    kept_.push_front(KeptStatement{sql, share(query), params.size()});
    keptBySql_.insert(sql, kept_.begin());
    if (query.isSelect() && query.isActive())
        lend(&kept_.front().query);
    return query;
}

// A kept statement whose rows a caller stopped reading would hold the engine's read snapshot
// (and SQLite's read lock) until it runs again: once no caller holds it, its result is let go.
void Database::releaseUnread() const
{
    if (lent_.empty())
        return;
    std::erase_if(lent_, [](QSqlQuery *query) {
        if (sharers(*query) > 1)
            return false;
        query->finish();
        return true;
    });
}

void Database::releaseUnreadResults() const
{
    checkThread();
}

void Database::lend(QSqlQuery *query)
{
    lent_.push_back(query);
    // A caller that read the one row it wanted and went back to the event loop (a window
    // waiting on the clerk, a job's progress dialog) would otherwise hold the snapshot until
    // this connection's next statement, however long the others write meanwhile.
    if (releasePosted_ || !QAbstractEventDispatcher::instance(thread_))
        return;
    releasePosted_ = true;
    QMetaObject::invokeMethod(
        idle_.get(),
        [this] {
            releasePosted_ = false;
            releaseUnread();
        },
        Qt::QueuedConnection);
}

void Database::dropKept() const
{
    engineTexts_.clear();
    callerTexts_.clear();
    writeScales_.clear();
    settledTables_.clear();
    if (engineWrites_)
        engineWrites_->forgetStatements();
    lent_.clear();
    keptBySql_.clear();
    kept_.clear();
}

QString Database::callerSql(const QString &prepared) const
{
    return callerTexts_.value(prepared, prepared);
}

QVariant Database::scalar(const QString &sql, const QVariantList &params)
{
    QSqlQuery query = exec(sql, params);
    QVariant value = query.next() ? query.value(0) : QVariant();
    query.finish();
    return value;
}

QSqlQuery Database::prepare(const QString &sql)
{
    checkThread();
    restoreConnection();
    QSqlQuery query(qt());
    query.setForwardOnly(dialect_->forwardOnlyResults());
    if (!query.prepare(engineSql(sql)))
        fail(QStringLiteral("ERRO ao preparar comando no banco de dados!"), query.lastError());
    ++statementsPrepared_;
    return query;
}

void Database::execPrepared(QSqlQuery &query, const QVariantList &params)
{
    refuseWhileStreaming();
    // A statement prepared on a session that was lost cannot run on the one that replaced it.
    if (connectionLost_)
        throw DbError(inTransaction() ? transactionLostMessage() : connectionLostMessage(),
                      QSqlError(), true);
    if (recorder_)
        recorder_->record(callerSql(query.lastQuery()), params);
    bindAll(query, params);
    if (!query.exec())
        fail(QStringLiteral("ERRO ao executar comando no banco de dados!"), query.lastError());
}

QDateTime Database::serverDateTime()
{
    if (fixedClock_)
        return *fixedClock_;
    if (dialect_->clockIsLocal())
        return localClock();
    // The server's clock stands at the transaction's start until it ends: read it once.
    if (!inTransaction() || !transactionClock_)
        readServerClock();
    const QDateTime now = *transactionClock_;
    if (!inTransaction())
        transactionClock_.reset();
    return now;
}

qint64 Database::serverInstantMs()
{
    if (fixedClock_)
        return fixedClock_->toMSecsSinceEpoch();
    if (dialect_->clockIsLocal())
        return QDateTime::currentMSecsSinceEpoch();
    if (!inTransaction() || !transactionInstantMs_)
        readServerClock();
    const qint64 now = *transactionInstantMs_;
    if (!inTransaction())
        transactionInstantMs_.reset();
    return now;
}

void Database::readServerClock()
{
    QSqlQuery q = exec(dialect_->serverClockSql());
    const bool lido = q.next();
    transactionClock_ = toDateTime(lido ? q.value(0) : QVariant());
    transactionInstantMs_ = lido ? q.value(1).toLongLong() : 0;
}

QString Database::backendId()
{
    const QString sql = dialect_->backendIdSql();
    return sql.isEmpty() ? QString() : scalar(sql).toString();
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

} // namespace

QDate toDate(const QVariant &value)
{
    if (value.isNull())
        return QDate();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    const QString text = value.toString();
    // "yyyy-MM-dd…" read digit by digit, as SQLite keeps dates: the parser of formats cost
    // more than the rest of reading a row. Anything else goes to it as before.
    if (text.size() >= 10 && text.at(4) == u'-' && text.at(7) == u'-') {
        const int year = digitsAt(text, 0, 4);
        const int month = digitsAt(text, 5, 2);
        const int day = digitsAt(text, 8, 2);
        if (year > 0 && month >= 0 && day >= 0 && QDate::isValid(year, month, day))
            return QDate(year, month, day);
    }
    return QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
}

namespace {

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
    for (const char *format :
         {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QString f = QLatin1String(format);
        QDateTime dt = QDateTime::fromString(text.left(f.size()), f);
        if (dt.isValid())
            return dt;
    }
    return QDateTime();
}

} // namespace tarvo::db
