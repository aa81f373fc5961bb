#pragma once

// Folds an SQLite database's write-ahead log into its file (a checkpoint) on a thread of its
// own, after the commits that grow the log past SQLite's usual mark, instead of inside them.
//
// SQLite's own automatic checkpoint runs inside the commit that crosses the mark: that commit
// then copies every page of the log into the database file and syncs it before it returns, so
// whichever routine happens to cross it (a remittance whose audit row holds its whole 16 MB
// file) waits for all of that. Here the commit only notes the log's size; a connection of the
// checkpointer's own runs the same PASSIVE checkpoint (it never waits for, nor blocks, readers
// or writers) once the commit has returned. Durability is unchanged: a committed transaction is
// already synced in the log, and the database file is synced by the checkpoint as before.
//
// A passive checkpoint never lets the log start again by itself: only a writer that begins
// after every page is folded does, and in a batch of back-to-back commits the next one has
// always begun. Past a few times the mark, the passive checkpoint (which folds the bulk without
// blocking anyone) is followed by a RESTART one, which holds writers off only while it folds
// the few pages written meanwhile, so the next writer starts the log again; its file is then
// cut back to that size. A writer that never pauses would never let the restart take the
// writer's lock, so a commit made while one is pending waits for it (a millisecond or two as a
// rule, once every some 16 MB of log) before its next transaction begins.

#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

struct sqlite3;

namespace tarvo::db {

class WalCheckpointer {
public:
    // The log's size, in pages, past which a commit asks for a checkpoint: SQLite's own default.
    static constexpr int kPagesBeforeCheckpoint = 1000;
    // The log's size, in pages, past which the checkpoint also makes the log start again.
    static constexpr int kPagesBeforeRestart = 4 * kPagesBeforeCheckpoint;

    // Watches the commits of `connection`, an open SQLite connection to `file` in WAL mode.
    WalCheckpointer(sqlite3 *connection, const QString &file);
    // Waits for a running checkpoint, closes its connection and stops watching.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer &) = delete;
    WalCheckpointer &operator=(const WalCheckpointer &) = delete;

    // Returns once no checkpoint is asked for or running (tests).
    void waitUntilIdle();
    // Checkpoints run so far by the thread (tests).
    int checkpointsRun() const;

private:
    static int afterCommit(void *self, sqlite3 *connection, const char *schema, int pages);
    void ask();
    void letRestartThrough(sqlite3 *connection);
    void run();
    void checkpoint();
    void restart();

    sqlite3 *watched_ = nullptr;
    QString file_;
    sqlite3 *own_ = nullptr; // opened by the thread at its first checkpoint
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool asked_ = false;
    bool running_ = false;
    bool restarting_ = false;
    bool stopping_ = false;
    int checkpoints_ = 0;
    std::thread thread_; // started at the first checkpoint asked for
};

} // namespace tarvo::db
