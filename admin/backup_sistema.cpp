/*
 * Checks the administrator right, then wraps the database copy in a cancellable job and returns
 * that job's outcome. The copy reports back through two hooks, one polled for cancellation and one
 * that turns the byte count into a status text.
 */
#include "admin/backup_sistema.h"

#include "framework/app/rights.h"
#include "framework/db/backup.h"
#include "framework/db/database.h"

namespace tarvo::admin {

jobs::JobOutcome SP_ERP_BACKUP_DATABASE(db::Database &db, int empresa, int usuario,
                                        const QString &PPATH_FILENAME, const QString &pgDump)
{
    app::exigeAdministrador(db, empresa, usuario);
    jobs::Job job;
    job.titulo = QStringLiteral("Backup do Sistema");
    job.banco = &db;
    job.cancelavel = true;
    job.conexaoPropria = true;
    // The path and program are captured by value, and the work uses the connection it is handed,
    // not the caller's.
    job.trabalho = [PPATH_FILENAME, pgDump](db::Database &banco, jobs::JobControl &controle) {
        controle.setMaximum(0);
        controle.setStatus(QStringLiteral("Copiando o banco de dados..."));
        db::BackupHooks hooks;
        hooks.pgDumpProgram = pgDump;
        hooks.checkpoint = [&controle] { controle.checkCancel(); };
        hooks.progress = [&controle](qint64 bytes) {
            // Integer division drops the remainder: 2560 bytes show as 2 KB.
            controle.setStatus(QStringLiteral("Copiando o banco de dados... %1 KB")
                                   .arg(bytes / 1024));
        };
        db::backupDatabase(banco, PPATH_FILENAME, hooks);
    };
    return jobs::runJob(job);
}

QString mensagemBackupConcluido()
{
    return QStringLiteral("Backup do sistema concluído com êxito!");
}

} // namespace tarvo::admin
