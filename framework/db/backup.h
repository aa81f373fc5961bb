#pragma once

// A whole copy of the system's database into a file the workstation writes, where the user
// chose it: SQLite copies itself with VACUUM INTO; PostgreSQL through pg_dump's custom format,
// started with an argument list and given the password in an owner-only password file, never
// on its command line. The copy is made under a temporary name beside the target and renamed
// when complete, so a failed or cancelled copy leaves no half file.

#include "framework/db/database.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tarvo::db {

struct BackupHooks {
    // Called between the copy's steps; may throw to stop it (a job's cancel).
    std::function<void()> checkpoint;
    // The bytes written so far, while the copy runs (PostgreSQL).
    std::function<void(qint64)> progress;
    // The dump program (tests may give another).
    QString pgDumpProgram = QStringLiteral("pg_dump");
};

// Throws Error with the engine's or program's message when the copy fails; the target is then
// as it was. Must run outside a transaction.
void backupDatabase(Database &db, const QString &file, const BackupHooks &hooks = {});

// pg_dump's arguments for a copy of the connection's database into `file` (no password among
// them; the connection's search path, when set, limits the copy to that schema).
QStringList pgDumpArguments(const ConnectionSettings &settings, const QString &file);
// The password file line ("host:port:database:user:password", ":" and "\" escaped).
QString pgPassFileLine(const ConnectionSettings &settings);

} // namespace tarvo::db
