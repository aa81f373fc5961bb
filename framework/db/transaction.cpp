#include "framework/db/transaction.h"

#include "framework/core/open_transactions.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/statement_recorder.h"

#include <QLoggingCategory>
#include <QSqlQuery>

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

// A savepoint's statement. On SQLite it runs on the engine's own handle (`onEngine`, false where
// there is none), kept prepared: Qt would prepare a statement object for every run (a loop that
// guards each row's step with a savepoint paid more for that than for the row).
template <class OnEngine>
void runSavepointStatement(Database &db, StatementRecorder *recorder, const QString &sql,
                           const OnEngine &onEngine)
{
    if (db.engine() == Engine::Sqlite && !db.connectionLost()) {
        if (recorder)
            recorder->record(sql, {});
        if (onEngine(sql))
            return;
    }
    db.exec(sql);
}

// A savepoint is named after its nesting depth, so that the few names a connection uses keep
// their statements; the depth is in its name.
QString savepointName(int depth)
{
    return QStringLiteral("tarvo_sp_%1").arg(depth);
}

// Ending a savepoint ends the ones opened inside it too; one already ended leaves the depth.
void leaveSavepoint(int &openDepth, const QString &name)
{
    const int depth = QStringView(name).mid(9).toInt();
    if (openDepth >= depth)
        openDepth = depth - 1;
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
    // No savepoint outlives the transaction it was made in.
    db_.savepointCounter_ = 0;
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
    // The counter holds the depth of the savepoints open in the transaction.
    name_ = savepointName(db_.savepointCounter_ + 1);
    runSavepointStatement(db_, db_.recorder_, QStringLiteral("SAVEPOINT ") + name_,
                          [this](const QString &sql) {
                              return db_.writeOnEngine(sql, {}).has_value();
                          });
    ++db_.savepointCounter_;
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
    leaveSavepoint(db_.savepointCounter_, name_);
    runSavepointStatement(db_, db_.recorder_, QStringLiteral("RELEASE SAVEPOINT ") + name_,
                          [this](const QString &sql) {
                              return db_.writeOnEngine(sql, {}).has_value();
                          });
}

void Savepoint::rollback()
{
    if (done_)
        return;
    done_ = true;
    leaveSavepoint(db_.savepointCounter_, name_);
    const auto onEngine = [this](const QString &sql) {
        return db_.writeOnEngine(sql, {}).has_value();
    };
    runSavepointStatement(db_, db_.recorder_, QStringLiteral("ROLLBACK TO SAVEPOINT ") + name_,
                          onEngine);
    runSavepointStatement(db_, db_.recorder_, QStringLiteral("RELEASE SAVEPOINT ") + name_,
                          onEngine);
}

} // namespace tarvo::db
