#include "framework/db/transaction.h"

#include "framework/core/open_transactions.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/engine_writes.h"
#include "framework/db/statement_recorder.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <optional>

namespace tarvo::db {

namespace {

Q_LOGGING_CATEGORY(lcTransaction, "tarvo.db.transaction")
Q_LOGGING_CATEGORY(lcHeldRead, "tarvo.db.held_read")

QString withOriginal(const char *what, const Error &e)
{
    QString original = e.message();
    if (const auto *dbe = dynamic_cast<const DbError *>(&e))
        original = dbe->originalMessage();
    return QString::fromUtf8(what) + QStringLiteral("\nMsg.Original: ") + original;
}

void rethrow(const char *what, const Error &e)
{
    if (const auto *dbe = dynamic_cast<const DbError *>(&e)) {
        // A lost connection already says so in words the user can act on.
        if (dbe->connectionLost())
            throw DbError(*dbe);
        throw DbError(withOriginal(what, e), dbe->sqlError(), dbe->connectionLost());
    }
    throw Error(withOriginal(what, e));
}

[[noreturn]] void failOnEngine(int code, const QString &engineMessage)
{
    const QSqlError error(
        QCoreApplication::translate("QSQLiteResult", "Unable to execute statement"), engineMessage,
        QSqlError::StatementError, QString::number(code));
    const QString what = QStringLiteral("ERRO ao executar comando no banco de dados!");
    throw DbError(what + QStringLiteral("\nMsg.Original: ") +
                      DbError(what, error, false).originalMessage(),
                  error, false);
}

// A savepoint's statement run once on the engine's handle.
void runOnHandle(sqlite3 *handle, StatementRecorder *recorder, const QString &sql)
{
    if (recorder)
        recorder->record(sql, {});
    const int rc = sqlite3_exec(handle, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        failOnEngine(rc, QString::fromUtf8(sqlite3_errmsg(handle)));
}

QString savepointText(EngineSavepoints::Statement statement, const QString &name)
{
    switch (statement) {
    case EngineSavepoints::Open:
        return QStringLiteral("SAVEPOINT ") + name;
    case EngineSavepoints::Release:
        return QStringLiteral("RELEASE SAVEPOINT ") + name;
    case EngineSavepoints::RollbackTo:
        break;
    }
    return QStringLiteral("ROLLBACK TO SAVEPOINT ") + name;
}

// On SQLite a savepoint is named after its depth, apart from the serial names ("tarvo_sp_N")
// that the engine never holds there.
QString depthName(int depth)
{
    return QStringLiteral("tarvo_sp_depth_%1").arg(depth);
}

// A statement of the savepoint at `depth` (from 1), prepared on its first run and kept: Qt, or
// the engine's exec, would parse a new statement on every run (a loop that guards each row's
// step with a savepoint paid more for that than for the row).
void runAtDepth(sqlite3 *handle, EngineSavepoints &savepoints, StatementRecorder *recorder,
                int depth, EngineSavepoints::Statement which)
{
    if (savepoints.statements.size() < size_t(depth))
        savepoints.statements.resize(size_t(depth), {nullptr, nullptr, nullptr});
    sqlite3_stmt *&statement = savepoints.statements[size_t(depth - 1)][which];
    if (recorder)
        recorder->record(savepointText(which, depthName(depth)), {});
    int rc = SQLITE_OK;
    if (!statement) {
        const QByteArray text = savepointText(which, depthName(depth)).toUtf8();
        rc = sqlite3_prepare_v3(handle, text.constData(), int(text.size()),
                                SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        if (rc != SQLITE_OK) {
            statement = nullptr;
            failOnEngine(rc, QString::fromUtf8(sqlite3_errmsg(handle)));
        }
    }
    rc = sqlite3_step(statement);
    // The message is read before the reset, which may clear it.
    const QString message =
        rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(handle));
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE)
        failOnEngine(rc, message);
}

// The depth (from 1) of the savepoint of that serial, or 0 when it is open at none.
int depthOf(const EngineSavepoints &savepoints, const QString &name)
{
    const int serial = QStringView(name).mid(9).toInt();
    for (size_t i = savepoints.serials.size(); i > 0; --i) {
        if (savepoints.serials[i - 1] == serial)
            return int(i);
    }
    return 0;
}

sqlite3 *sqliteHandleOf(const QSqlDatabase &qdb)
{
    const QVariant handle = qdb.driver() ? qdb.driver()->handle() : QVariant();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// SQLite waits for another connection's write lock only when this one reads nothing: a statement
// still stepping as a transaction begins would make it refuse at once. Each one is logged (the
// test build fails the test on it); the program can only let go of the results nobody reads.
void logReadsHeld(const Database &db)
{
    if (db.engine() != Engine::Sqlite)
        return;
    // qt() first lets go of the kept results no caller reads any more.
    sqlite3 *handle = sqliteHandleOf(db.qt());
    if (!handle)
        return;
    for (sqlite3_stmt *s = sqlite3_next_stmt(handle, nullptr); s;
         s = sqlite3_next_stmt(handle, s)) {
        if (!sqlite3_stmt_busy(s))
            continue;
        // Qt hands the engine its values' marks as ":0", ":1"…: the caller wrote "?".
        static const QRegularExpression qtMark(QStringLiteral(":[0-9]+\\b"));
        const QString text =
            QString::fromUtf8(sqlite3_sql(s)).replace(qtMark, QStringLiteral("?"));
        qCWarning(lcHeldRead).noquote()
            << QStringLiteral("Leitura ainda aberta ao iniciar transação (com outra conexão "
                              "escrevendo, o SQLite recusaria a transação de imediato): ") +
                   text;
    }
}

} // namespace

void Database::whenTransactionEnds(std::function<void(bool committed)> hook)
{
    if (!inTransaction())
        throw Error(QStringLiteral("Arquivo ligado a uma transação sem transação aberta."));
    transactionEndHooks_.push_back(std::move(hook));
}

void Database::endTransaction(bool committed)
{
    // The engine's savepoints end with the transaction.
    if (engineWrites_)
        engineWrites_->savepoints.serials.clear();
    std::vector<std::function<void(bool)>> hooks;
    hooks.swap(transactionEndHooks_);
    std::optional<Error> first;
    for (const auto &hook : hooks) {
        try {
            hook(committed);
        } catch (const Error &e) {
            if (!first)
                first = e;
        }
    }
    if (first)
        throw *first;
}

void Database::discardTransactionFiles() noexcept
{
    try {
        endTransaction(false);
    } catch (const Error &e) {
        qCWarning(lcTransaction).noquote() << e.message();
    }
}

Transaction::Transaction(Database &db) : db_(db)
{
    if (db_.transactionDepth_ > 0) {
        mudaProfundidadeTransacao(db_.transactionDepth_, db_.transactionDepth_ + 1);
        return;
    }
    try {
        logReadsHeld(db_);
        db_.exec(db_.dialect().beginTransactionSql());
    } catch (const Error &e) {
        rethrow("ERRO ao iniciar transação no banco de dados!", e);
    }
    owner_ = true;
    if (db_.engineWrites_)
        db_.engineWrites_->savepoints.serials.clear();
    mudaProfundidadeTransacao(db_.transactionDepth_, 1);
    db_.transactionClock_.reset();
    db_.transactionInstantMs_.reset();
}

Transaction::~Transaction()
{
    if (done_)
        return;
    if (!owner_) {
        mudaProfundidadeTransacao(db_.transactionDepth_, db_.transactionDepth_ - 1);
        return;
    }
    try {
        rollback();
    } catch (const Error &e) {
        // Never throw from a destructor; the connection manager sees the lost connection later.
        qCWarning(lcTransaction).noquote() << e.message();
    }
}

void Transaction::commit()
{
    if (done_)
        return;
    done_ = true;
    if (!owner_) {
        mudaProfundidadeTransacao(db_.transactionDepth_, db_.transactionDepth_ - 1);
        return;
    }
    try {
        db_.exec(QStringLiteral("COMMIT"));
        mudaProfundidadeTransacao(db_.transactionDepth_, 0);
    } catch (const Error &e) {
        mudaProfundidadeTransacao(db_.transactionDepth_, 0);
        try {
            if (!db_.connectionLost())
                db_.exec(QStringLiteral("ROLLBACK"));
        } catch (const Error &) {
            // the failed commit already ended it on most engines
        }
        try {
            db_.endTransaction(false);
        } catch (const Error &other) {
            qCWarning(lcTransaction).noquote() << other.message();
        }
        rethrow("ERRO ao concluir transação no banco de dados!", e);
    }
    db_.endTransaction(true);
}

void Transaction::rollback()
{
    if (done_)
        return;
    done_ = true;
    if (!owner_) {
        mudaProfundidadeTransacao(db_.transactionDepth_, db_.transactionDepth_ - 1);
        return;
    }
    mudaProfundidadeTransacao(db_.transactionDepth_, 0);
    // Whatever the server says, what this transaction wrote is gone: so are its files.
    struct Fim {
        Database &db;
        ~Fim()
        {
            try {
                db.endTransaction(false);
            } catch (const Error &e) {
                qCWarning(lcTransaction).noquote() << e.message();
            }
        }
    } fim{db_};
    // The server ended the transaction with the lost session; a ROLLBACK now would reopen the
    // connection only to find nothing to undo.
    if (db_.connectionLost())
        return;
    try {
        db_.exec(QStringLiteral("ROLLBACK"));
    } catch (const Error &e) {
        rethrow("ERRO ao desfazer transação no banco de dados!", e);
    }
}

Savepoint::Savepoint(Database &db) : db_(db)
{
    if (!db_.inTransaction())
        throw Error(QStringLiteral("Ponto de salvamento sem transação aberta."));
    name_ = QStringLiteral("tarvo_sp_%1").arg(++db_.savepointCounter_);
    if (Database::EngineWrites *writes = Database::EngineWrites::of(db_)) {
        EngineSavepoints &savepoints = writes->savepoints;
        const int depth = int(savepoints.serials.size()) + 1;
        runAtDepth(writes->handle, savepoints, db_.recorder_, depth, EngineSavepoints::Open);
        savepoints.serials.push_back(QStringView(name_).mid(9).toInt());
        return;
    }
    db_.exec(QStringLiteral("SAVEPOINT ") + name_);
}

Savepoint::~Savepoint()
{
    if (done_)
        return;
    try {
        rollback();
    } catch (const Error &e) {
        qCWarning(lcTransaction).noquote() << e.message();
    }
}

void Savepoint::release()
{
    if (done_)
        return;
    done_ = true;
    if (Database::EngineWrites *writes = Database::EngineWrites::of(db_)) {
        EngineSavepoints &savepoints = writes->savepoints;
        if (const int depth = depthOf(savepoints, name_)) {
            runAtDepth(writes->handle, savepoints, db_.recorder_, depth, EngineSavepoints::Release);
            // Ending a savepoint ends those opened inside it, as the engine does.
            savepoints.serials.resize(size_t(depth - 1));
            return;
        }
        // Ended with an outer one: its own name, which the engine does not hold, fails as it
        // always did, and no later savepoint at its depth is touched.
        runOnHandle(writes->handle, db_.recorder_, QStringLiteral("RELEASE SAVEPOINT ") + name_);
        return;
    }
    db_.exec(QStringLiteral("RELEASE SAVEPOINT ") + name_);
}

void Savepoint::rollback()
{
    if (done_)
        return;
    done_ = true;
    if (Database::EngineWrites *writes = Database::EngineWrites::of(db_)) {
        EngineSavepoints &savepoints = writes->savepoints;
        if (const int depth = depthOf(savepoints, name_)) {
            runAtDepth(writes->handle, savepoints, db_.recorder_, depth,
                       EngineSavepoints::RollbackTo);
            savepoints.serials.resize(size_t(depth));
            runAtDepth(writes->handle, savepoints, db_.recorder_, depth, EngineSavepoints::Release);
            savepoints.serials.resize(size_t(depth - 1));
            return;
        }
        runOnHandle(writes->handle, db_.recorder_,
                    QStringLiteral("ROLLBACK TO SAVEPOINT ") + name_);
        runOnHandle(writes->handle, db_.recorder_, QStringLiteral("RELEASE SAVEPOINT ") + name_);
        return;
    }
    db_.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name_);
    db_.exec(QStringLiteral("RELEASE SAVEPOINT ") + name_);
}

} // namespace tarvo::db
