/*
 * Repeats a unit of database work that lost a race with another connection, up to
 * kTransactionAttempts times. The body must begin and end its own transaction and be fit to run
 * from the start again.
 */
#include "framework/db/transaction_retry.h"

#include "framework/db/database.h"
#include "framework/db/db_error.h"

#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QThread>

namespace tarvo::db {

namespace {
Q_LOGGING_CATEGORY(lcRetry, "tarvo.db.retry")
}

QString conflictMessage()
{
    return QStringLiteral("Outro usuário estava alterando os mesmos registros e a operação foi "
                          "desfeita. Tente novamente.");
}

void runWithRetries(Database &db, const std::function<void()> &body)
{
    // Inside a caller's transaction the body runs once: repeating it alone would not undo the
    // caller's earlier statements, so the error goes up to whoever owns the transaction.
    if (db.inTransaction()) {
        body();
        return;
    }
    for (int attempt = 1;; ++attempt) {
        try {
            body();
            return;
        } catch (const DbError &e) {
            if (!isTransientConflict(e))
                throw;
            if (db.inTransaction())
                throw; // the body left its transaction open: it cannot start over
            if (attempt == kTransactionAttempts)
                throw DbError(conflictMessage(), e.sqlError(), false);
            qCInfo(lcRetry).noquote() << "attempt" << attempt << "lost a race:" << e.driverMessage();
            // Spread out, so the desks that collided do not collide again in step.
            const int upTo = 20 * attempt;
            // bounded() excludes its limit: the second attempt waits 5 to 44 ms.
            QThread::msleep(static_cast<unsigned long>(
                5 + QRandomGenerator::global()->bounded(upTo)));
        }
    }
}

} // namespace tarvo::db
