#pragma once

// The system backup: SP_ERP_BACKUP_DATABASE as a job the administrator may cancel. The copy is
// written by this workstation into the file the user chose (db::backupDatabase), never by the
// database server at a path the server would have to reach.

#include "framework/app/job_runner.h"

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::admin {

// Throws Error "Esta operação é permitida somente ao administrador do sistema." for a user
// without the administrator right (nothing started); otherwise the job's outcome (a failure
// carries the engine's or the dump program's message). `pgDump`: the dump program (tests).
jobs::JobOutcome SP_ERP_BACKUP_DATABASE(db::Database &db, int empresa, int usuario,
                                        const QString &PPATH_FILENAME,
                                        const QString &pgDump = QStringLiteral("pg_dump"));

QString mensagemBackupConcluido(); // "Backup do sistema concluído com êxito!"

} // namespace tarvo::admin
