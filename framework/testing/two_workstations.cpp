#include "framework/testing/two_workstations.h"

#include "framework/db/transaction.h"

#include <QSqlDriver>

#include <sqlite3.h>

#include <condition_variable>
#include <exception>
#include <latch>
#include <stdexcept>
#include <mutex>
#include <thread>
#include <vector>

namespace tarvo::testing {

void onTwoWorkstations(const TestDatabase &t, const QString &purpose,
                       const std::function<void(int workstation, db::Database &db)> &work)
{
    onWorkstations(t, purpose, 2, work);
}

void onWorkstations(const TestDatabase &t, const QString &purpose, int count,
                    const std::function<void(int workstation, db::Database &db)> &work)
{
    // The test's own connection waits here while the workstations write: a result it left
    // unread would keep every checkpoint from emptying the write-ahead log meanwhile.
    t.db().releaseUnreadResults();
    std::vector<std::exception_ptr> failure(static_cast<std::size_t>(count));
    std::latch open(count);
    const auto workstation = [&](int index) {
        bool arrived = false;
        try {
            // Opened, used and closed on this thread: Qt connections never cross threads.
            auto db = t.openAnother(QStringLiteral("%1 %2").arg(purpose).arg(index + 1));
            arrived = true;
            open.arrive_and_wait();
            work(index, *db);
        } catch (...) {
            // A workstation that could not connect must not keep the others waiting.
            if (!arrived)
                open.count_down();
            failure[std::size_t(index)] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        threads.emplace_back(workstation, i);
    for (std::thread &thread : threads)
        thread.join();
    for (const std::exception_ptr &f : failure) {
        if (f)
            std::rethrow_exception(f);
    }
}

namespace {

// What the two sides of whileAnotherWorkstationWrites tell each other.
struct WriterLatch {
    std::mutex mutex;
    std::condition_variable changed;
    bool holding = false; // the other workstation holds the lock (or could not take it)
    bool waited = false;  // the work's connection has begun to wait for it
    bool finished = false;

    void mark(bool WriterLatch::*flag)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            this->*flag = true;
        }
        changed.notify_all();
    }
    void awaitAny(bool WriterLatch::*a, bool WriterLatch::*b)
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return this->*a || this->*b; });
    }
};

// The work's busy handler: says it waits, then waits as the connection's timeout would.
int waitForTheOther(void *latch, int calls)
{
    static_cast<WriterLatch *>(latch)->mark(&WriterLatch::waited);
    sqlite3_sleep(1);
    return calls < 10000 ? 1 : 0;
}

sqlite3 *handleOf(db::Database &db)
{
    const QVariant handle = db.qt().driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw std::logic_error("whileAnotherWorkstationWrites runs on SQLite only");
    return *static_cast<sqlite3 *const *>(handle.constData());
}

int busyTimeoutOf(sqlite3 *handle)
{
    sqlite3_stmt *pragma = nullptr;
    int timeout = 0;
    if (sqlite3_prepare_v2(handle, "PRAGMA busy_timeout", -1, &pragma, nullptr) == SQLITE_OK &&
        sqlite3_step(pragma) == SQLITE_ROW)
        timeout = sqlite3_column_int(pragma, 0);
    sqlite3_finalize(pragma);
    return timeout;
}

} // namespace

bool whileAnotherWorkstationWrites(const TestDatabase &t, db::Database &db,
                                   const std::function<void()> &work,
                                   const std::function<void(db::Database &db)> &write)
{
    sqlite3 *handle = handleOf(db);
    WriterLatch latch;
    std::exception_ptr otherFailed;
    std::thread other([&] {
        try {
            auto connection = t.openAnother(QStringLiteral("outra estação"));
            db::Transaction tx(*connection);
            if (write)
                write(*connection);
            latch.mark(&WriterLatch::holding);
            latch.awaitAny(&WriterLatch::waited, &WriterLatch::finished);
            tx.commit();
        } catch (...) {
            otherFailed = std::current_exception();
            latch.mark(&WriterLatch::holding);
        }
    });
    latch.awaitAny(&WriterLatch::holding, &WriterLatch::holding);
    const int timeout = busyTimeoutOf(handle);
    sqlite3_busy_handler(handle, &waitForTheOther, &latch);
    std::exception_ptr workFailed;
    try {
        if (!otherFailed)
            work();
    } catch (...) {
        workFailed = std::current_exception();
    }
    latch.mark(&WriterLatch::finished);
    other.join();
    sqlite3_busy_timeout(handle, timeout);
    if (otherFailed)
        std::rethrow_exception(otherFailed);
    if (workFailed)
        std::rethrow_exception(workFailed);
    return latch.waited;
}

} // namespace tarvo::testing
