#include "framework/db/wal_checkpointer.h"

#include <QLoggingCategory>

#include <sqlite3.h>

#include <system_error>

namespace tarvo::db {

namespace {

Q_LOGGING_CATEGORY(lcCheckpoint, "tarvo.db.checkpoint")

} // namespace

WalCheckpointer::WalCheckpointer(sqlite3 *connection, const QString &file)
    : watched_(connection), file_(file)
{
    // Replaces SQLite's own automatic checkpoint, which is this same hook.
    sqlite3_wal_hook(watched_, &WalCheckpointer::afterCommit, this);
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
    if (pages < kPagesBeforeCheckpoint)
        return SQLITE_OK;
    auto *checkpointer = static_cast<WalCheckpointer *>(self);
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
    const int rc = sqlite3_wal_checkpoint_v2(own_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                             nullptr);
    // Busy: another checkpoint is running; the next commit past the mark asks again.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        qCWarning(lcCheckpoint).noquote()
            << "checkpoint:" << QString::fromUtf8(sqlite3_errmsg(own_));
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
