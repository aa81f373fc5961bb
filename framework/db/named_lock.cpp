#include "framework/db/named_lock.h"

#include "framework/db/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QSqlQuery>
#include <QSysInfo>

#include <mutex>

namespace tarvo::db {

namespace {

// Locks held by this process, per connection and name, so a holder may take one again. The
// connections of every thread share it, so it is only touched under its mutex, never across a
// statement; a connection lives on one thread, so no two threads ever count the same key.
// Never destroyed: a lock let go while the process ends still finds it.
struct HeldLocks {
    std::mutex mutex;
    QHash<QString, int> counts;
};

HeldLocks &heldLocks()
{
    static auto *held = new HeldLocks;
    return *held;
}

// Counts one more hold of a key the process holds already; false when it holds none.
bool holdAgain(const QString &key)
{
    HeldLocks &held = heldLocks();
    const std::lock_guard<std::mutex> guard(held.mutex);
    const auto it = held.counts.find(key);
    if (it == held.counts.end())
        return false;
    ++it.value();
    return true;
}

void holdFirst(const QString &key)
{
    HeldLocks &held = heldLocks();
    const std::lock_guard<std::mutex> guard(held.mutex);
    held.counts.insert(key, 1);
}

// Counts one hold less; true when it was the last one, and the lock is to be let go.
bool releaseHold(const QString &key)
{
    HeldLocks &held = heldLocks();
    const std::lock_guard<std::mutex> guard(held.mutex);
    const auto it = held.counts.find(key);
    if (it == held.counts.end())
        return false;
    if (--it.value() > 0)
        return false;
    held.counts.erase(it);
    return true;
}

QString heldKey(const Database &db, const QString &name)
{
    return db.connectionName() + QLatin1Char('\x1f') + name;
}

QString hostName()
{
    return QSysInfo::machineHostName().left(60);
}

QString ownerText(const Database &db)
{
    return hostName() + QLatin1Char(':') + QString::number(QCoreApplication::applicationPid()) +
           QLatin1Char(':') + db.connectionName().left(40);
}

// Whether a row's owner is a process of this machine that is no longer running.
bool ownerGone(const QString &owner)
{
    const QStringList parts = owner.split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.at(0) != hostName())
        return false;
    bool ok = false;
    const qint64 pid = parts.at(1).toLongLong(&ok);
    if (!ok || pid <= 0)
        return false;
    if (pid == QCoreApplication::applicationPid())
        return false; // this process: another of its connections holds it
    return !QDir(QStringLiteral("/proc/") + QString::number(pid)).exists();
}

bool takeRow(Database &db, const QString &name)
{
    const QString owner = ownerText(db);
    const QVariant current =
        db.scalar(QStringLiteral("SELECT DONO FROM TARVO_TRAVAS WHERE NOME = ?"), {name});
    if (current.isNull()) {
        QSqlQuery q = db.exec(QStringLiteral("INSERT INTO TARVO_TRAVAS (NOME, DONO, DESDE) "
                                             "SELECT ?, ?, ? WHERE NOT EXISTS "
                                             "(SELECT 1 FROM TARVO_TRAVAS WHERE NOME = ?)"),
                              {name, owner, QDateTime::currentDateTime(), name});
        return q.numRowsAffected() == 1;
    }
    if (!ownerGone(current.toString()))
        return false;
    QSqlQuery q = db.exec(QStringLiteral("UPDATE TARVO_TRAVAS SET DONO = ?, DESDE = ? "
                                         "WHERE NOME = ? AND DONO = ?"),
                          {owner, QDateTime::currentDateTime(), name, current});
    return q.numRowsAffected() == 1;
}

// Advisory locks belong to the whole server: the name carries the database and schema, so
// two installations (or two test schemas) on one server never share a lock.
QString serverWideName(const Database &db, const QString &name)
{
    return db.settings().database + QLatin1Char('/') + db.settings().searchPath + QLatin1Char('/') +
           name;
}

} // namespace

std::unique_ptr<NamedLock> NamedLock::tryAcquire(Database &db, const QString &name)
{
    const QString key = heldKey(db, name);
    if (!holdAgain(key)) {
        const QString sql = db.dialect().tryAdvisoryLockSql();
        const bool taken =
            sql.isEmpty() ? takeRow(db, name) : db.scalar(sql, {serverWideName(db, name)}).toBool();
        if (!taken)
            return nullptr;
        holdFirst(key);
    }
    return std::unique_ptr<NamedLock>(new NamedLock(db, name));
}

NamedLock::~NamedLock()
{
    if (!releaseHold(heldKey(db_, name_)))
        return;
    try {
        const QString sql = db_.dialect().advisoryUnlockSql();
        if (sql.isEmpty())
            db_.exec(QStringLiteral("DELETE FROM TARVO_TRAVAS WHERE NOME = ? AND DONO = ?"),
                     {name_, ownerText(db_)});
        else
            db_.scalar(sql, {serverWideName(db_, name_)});
    } catch (const std::exception &) {
        // A connection that is gone has dropped its advisory locks with it; a row left
        // behind is taken over once this process has ended.
    }
}

} // namespace tarvo::db
