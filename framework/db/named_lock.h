#pragma once

// A named lock that one session holds while it runs work that must not run twice at once on
// the same data (an NF-e step on one branch's files). Taken without waiting: the second
// workstation is told instead of queued. PostgreSQL keeps it as an advisory lock of the
// session (gone with the connection); SQLite as a row of TARVO_TRAVAS naming its owner, which
// a later process on the same machine takes over when that owner is no longer running.
// The same connection may take a lock it already holds.

#include <QString>

#include <memory>

namespace tarvo::db {

class Database;

class NamedLock {
public:
    // The lock, or nullptr when another session holds it. Throws DbError on database failure.
    static std::unique_ptr<NamedLock> tryAcquire(Database &db, const QString &name);
    ~NamedLock();
    NamedLock(const NamedLock &) = delete;
    NamedLock &operator=(const NamedLock &) = delete;

    const QString &name() const { return name_; }

private:
    NamedLock(Database &db, QString name) : db_(db), name_(std::move(name)) {}
    Database &db_;
    QString name_;
};

} // namespace tarvo::db
