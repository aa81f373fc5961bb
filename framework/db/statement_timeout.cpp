/*
 * Applies a time limit for as long as a StatementTimeout object lives, and puts back the earlier
 * one when it ends. PostgreSQL enforces its own setting for each statement; on SQLite a callback
 * polls one deadline, counted from construction and shared by all statements of the scope. Nested
 * limits on one SQLite connection link through outer_, so they must end in reverse order.
 */
#include "framework/db/statement_timeout.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"

#include <QHash>
#include <QSqlDriver>

#include <sqlite3.h>

namespace tarvo::db {

namespace {

sqlite3 *handleOf(const QSqlDatabase &qdb)
{
    const QVariant handle = qdb.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}

// The innermost limit of each SQLite connection of this thread (connections never cross
// threads).
QHash<sqlite3 *, StatementTimeout *> &innermost()
{
    thread_local QHash<sqlite3 *, StatementTimeout *> limits;
    return limits;
}

// A nonzero return makes SQLite interrupt the running statement.
int progress(void *limit)
{
    return static_cast<StatementTimeout *>(limit)->interrupts() ? 1 : 0;
}

// How often SQLite looks at the clock, in virtual machine steps.
constexpr int kStepsBetweenChecks = 10000;

void install(sqlite3 *handle, StatementTimeout *limit)
{
    // SQLite holds one progress handler per connection, so installing a limit displaces the one
    // before it.
    if (limit)
        sqlite3_progress_handler(handle, kStepsBetweenChecks, progress, limit);
    else
        sqlite3_progress_handler(handle, 0, nullptr, nullptr);
}

QString setSql(bool local)
{
    return local ? QStringLiteral("SELECT set_config('statement_timeout', ?, true)")
                 : QStringLiteral("SELECT set_config('statement_timeout', ?, false)");
}

} // namespace

StatementTimeout::StatementTimeout(Database &db, int seconds)
    : db_(db), seconds_(seconds > 0 ? seconds : 0),
      deadline_(seconds_ > 0 ? QDeadlineTimer(qint64(seconds_) * 1000) : QDeadlineTimer::Forever)
{
    if (seconds_ == 0)
        return;
    if (db.engine() == Engine::Postgres) {
        previousPostgres_ = db.scalar(QStringLiteral("SELECT current_setting('statement_timeout')"));
        // Remembered so that the destructor restores the setting with the same reach, even if the
        // transaction has ended by then.
        local_ = db.inTransaction();
        // The setting is in milliseconds: 90 seconds is sent as "90000".
        db.exec(setSql(local_), {QString::number(qint64(seconds_) * 1000)});
        return;
    }
    sqlite3 *handle = handleOf(db.qt());
    if (!handle)
        return;
    handle_ = handle;
    outer_ = innermost().value(handle, nullptr);
    innermost().insert(handle, this);
    install(handle, this);
}

StatementTimeout::~StatementTimeout()
{
    if (seconds_ == 0)
        return;
    if (db_.engine() == Engine::Postgres) {
        // A destructor must not let an Error escape, least of all while another exception is
        // unwinding.
        try {
            db_.exec(setSql(local_), {previousPostgres_.toString()});
        } catch (const Error &) {
            // an aborted transaction drops its local setting with it; a lost session, its own
        }
        return;
    }
    if (!handle_)
        return;
    auto *handle = static_cast<sqlite3 *>(handle_);
    // The enclosing limit becomes the innermost again with its original deadline, so time spent in
    // this scope counts against it.
    if (outer_)
        innermost().insert(handle, outer_);
    else
        innermost().remove(handle);
    install(handle, outer_);
}

QString StatementTimeout::message(int seconds)
{
    return QStringLiteral("A execução excedeu o tempo limite de %1 segundos.").arg(seconds);
}

} // namespace tarvo::db
