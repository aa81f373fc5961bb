#include "framework/db/transaction.h"

#include "framework/core/open_transactions.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/statement_recorder.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <optional>

namespace tarvo::db {

namespace {

Q_LOGGING_CATEGORY(lcTransaction, "tarvo.db.transaction")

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

// A savepoint's statement. On SQLite it runs on the engine's own handle: each savepoint's name is
// new, and Qt would prepare a statement object for every one (a loop that guards each row's step
// with a savepoint paid more for that than for the row).
void runSavepointStatement(Database &db, StatementRecorder *recorder, const QString &sql)
{
    sqlite3 *handle = nullptr;
    if (db.engine() == Engine::Sqlite && !db.connectionLost()) {
        const QVariant h = db.qt().driver()->handle();
        if (qstrcmp(h.typeName(), "sqlite3*") == 0)
            handle = *static_cast<sqlite3 *const *>(h.constData());
    }
    if (!handle) {
        db.exec(sql);
        return;
    }
    if (recorder)
        recorder->record(sql, {});
    const int rc = sqlite3_exec(handle, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        return;
    const QSqlError error(
        QCoreApplication::translate("QSQLiteResult", "Unable to execute statement"),
        QString::fromUtf8(sqlite3_errmsg(handle)), QSqlError::StatementError, QString::number(rc));
    const QString what = QStringLiteral("ERRO ao executar comando no banco de dados!");
    throw DbError(what + QStringLiteral("\nMsg.Original: ") +
                      DbError(what, error, false).originalMessage(),
                  error, false);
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
        db_.exec(db_.dialect().beginTransactionSql());
    } catch (const Error &e) {
        rethrow("ERRO ao iniciar transação no banco de dados!", e);
    }
    owner_ = true;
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
    runSavepointStatement(db_, db_.recorder_, QStringLiteral("SAVEPOINT ") + name_);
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
    runSavepointStatement(db_, db_.recorder_, QStringLiteral("RELEASE SAVEPOINT ") + name_);
}

void Savepoint::rollback()
{
    if (done_)
        return;
    done_ = true;
    runSavepointStatement(db_, db_.recorder_, QStringLiteral("ROLLBACK TO SAVEPOINT ") + name_);
    runSavepointStatement(db_, db_.recorder_, QStringLiteral("RELEASE SAVEPOINT ") + name_);
}

} // namespace tarvo::db
