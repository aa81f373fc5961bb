#include "framework/db/wal_checkpointer.h"

#include <QLoggingCategory>

#include <sqlite3.h>

#include <chrono>
#include <system_error>

namespace tarvo::db {

namespace {

Q_LOGGING_CATEGORY(lcCheckpoint, "tarvo.db.checkpoint")

using Clock = std::chrono::steady_clock;

// How long a restart may wait, in all, for the writer's lock and then for readers to leave the
// log; writers wait for it meanwhile, so a restart that cannot be had soon is left to the next.
constexpr auto kRestartWait = std::chrono::milliseconds(200);

// Polls every millisecond: the writer's lock is free only between two of its transactions.
int waitUntil(void *deadline, int)
{
    if (Clock::now() >= *static_cast<const Clock::time_point *>(deadline))
        return 0;
    sqlite3_sleep(1);
    return 1;
}

int pageSizeOf(sqlite3 *connection)
{
    int size = 0;
    sqlite3_stmt *pragma = nullptr;
    if (sqlite3_prepare_v2(connection, "PRAGMA page_size", -1, &pragma, nullptr) == SQLITE_OK &&
        sqlite3_step(pragma) == SQLITE_ROW)
        size = sqlite3_column_int(pragma, 0);
    sqlite3_finalize(pragma);
    return size > 0 ? size : 4096;
}

} // namespace

WalCheckpointer::WalCheckpointer(sqlite3 *connection, const QString &file)
    : watched_(connection), file_(file)
{
    // Replaces SQLite's own automatic checkpoint, which is this same hook.
    sqlite3_wal_hook(watched_, &WalCheckpointer::afterCommit, this);
    // A log restarted after a long transaction is cut back to the size a restart is made at;
    // each page takes a frame header of 24 bytes, after the log's own of 32.
    const qint64 limit =
        32 + qint64(kPagesBeforeRestart) * (pageSizeOf(watched_) + 24);
    const QByteArray pragma = "PRAGMA journal_size_limit = " + QByteArray::number(limit);
    sqlite3_exec(watched_, pragma.constData(), nullptr, nullptr, nullptr);
}

WalCheckpointer::~WalCheckpointer()
{
    sqlite3_wal_hook(watched_, nullptr, nullptr);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
    if (own_)
        sqlite3_close_v2(own_);
}

int WalCheckpointer::afterCommit(void *self, sqlite3 *connection, const char *, int pages)
{
    auto *checkpointer = static_cast<WalCheckpointer *>(self);
    checkpointer->letRestartThrough(connection);
    if (pages < kPagesBeforeCheckpoint)
        return SQLITE_OK;
    try {
        checkpointer->ask();
    } catch (const std::system_error &) {
        // Without a thread to be had, the checkpoint runs here, as SQLite's own would.
        sqlite3_wal_checkpoint_v2(connection, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                  nullptr);
    }
    return SQLITE_OK;
}

void WalCheckpointer::ask()
{
    {
        std::lock_guard lock(mutex_);
        asked_ = true;
        if (!thread_.joinable())
            thread_ = std::thread([this] { run(); });
    }
    changed_.notify_all();
}

void WalCheckpointer::letRestartThrough(sqlite3 *connection)
{
    std::unique_lock lock(mutex_);
    if (!restarting_)
        return;
    // A statement still stepping keeps this connection reading the log, which the restart
    // would wait for in turn.
    for (sqlite3_stmt *s = sqlite3_next_stmt(connection, nullptr); s;
         s = sqlite3_next_stmt(connection, s)) {
        if (sqlite3_stmt_busy(s))
            return;
    }
    changed_.wait_for(lock, kRestartWait, [this] { return !restarting_; });
}

void WalCheckpointer::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return asked_ || stopping_; });
        if (stopping_)
            break;
        asked_ = false;
        running_ = true;
        lock.unlock();
        checkpoint();
        lock.lock();
        running_ = false;
        ++checkpoints_;
        changed_.notify_all();
    }
    running_ = false;
    changed_.notify_all();
}

void WalCheckpointer::checkpoint()
{
    if (!own_) {
        // Read and write, never create: a file gone meanwhile is not made again empty.
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX |
                          (file_.startsWith(QLatin1String("file:")) ? SQLITE_OPEN_URI : 0);
        if (sqlite3_open_v2(file_.toUtf8().constData(), &own_, flags, nullptr) != SQLITE_OK) {
            qCWarning(lcCheckpoint).noquote()
                << "checkpoint connection:" << QString::fromUtf8(sqlite3_errmsg(own_));
            sqlite3_close_v2(own_);
            own_ = nullptr;
            return;
        }
        sqlite3_busy_timeout(own_, 1000);
    }
    // A connection that has read nothing has not opened the log yet, and its checkpoint would
    // fold nothing: read, each time, in case a busy database refused the first read.
    sqlite3_exec(own_, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    int pages = 0;
    int folded = 0;
    const int rc = sqlite3_wal_checkpoint_v2(own_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &pages,
                                             &folded);
    // Busy: another checkpoint is running; the next commit past the mark asks again.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        qCWarning(lcCheckpoint).noquote()
            << "checkpoint:" << QString::fromUtf8(sqlite3_errmsg(own_));
    // Not while a reader keeps an older state of the log: the restart would hold writers off
    // until that reader ends.
    if (rc == SQLITE_OK && pages >= kPagesBeforeRestart && folded == pages)
        restart();
}

void WalCheckpointer::restart()
{
    {
        std::lock_guard lock(mutex_);
        restarting_ = true;
    }
    const Clock::time_point deadline = Clock::now() + kRestartWait;
    sqlite3_busy_handler(own_, &waitUntil, const_cast<Clock::time_point *>(&deadline));
    const int rc = sqlite3_wal_checkpoint_v2(own_, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr,
                                             nullptr);
    sqlite3_busy_timeout(own_, 1000);
    {
        std::lock_guard lock(mutex_);
        restarting_ = false;
    }
    changed_.notify_all();
    // Busy: the writer or a reader held on; the pages are folded all the same, and the next
    // commit past the mark tries again.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        qCWarning(lcCheckpoint).noquote()
            << "restart:" << QString::fromUtf8(sqlite3_errmsg(own_));
}

void WalCheckpointer::waitUntilIdle()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return (!asked_ && !running_) || !thread_.joinable(); });
}

int WalCheckpointer::checkpointsRun() const
{
    std::lock_guard lock(mutex_);
    return checkpoints_;
}

} // namespace tarvo::db
