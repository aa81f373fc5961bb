#pragma once

// The integration jobs (type 5) the integration wizards write: a job of a branch of the current
// company and one integration process, changed only while idle ('1'). The outside service sets
// a job running ('2') on its own, so the write locks the job's row and updates it only while
// idle, in one transaction with its audit row; a running or blocked job comes back as the
// refusal to show.

#include "salesforce/cadastro_jobs.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

// A new job as a wizard's "Novo" prepares it: type 5, active, idle, next run, the branch and
// the process (0: none).
JobCadastro NovoJobIntegracao(int filial, int idIntegracao);

// "Não é possível editar a job <NOME>\npois ela está em execução. Operação cancelada!" (or
// "bloqueada."); none for an idle job.
std::optional<QString> RecusaEdicaoJobIntegracao(const QString &nome, const QString &status);

// The wizard page's checks in order: name, type, situation, status, process, branch; then the
// name's width.
std::optional<QString> ValidaJobIntegracao(const JobCadastro &job);

// The type 5 jobs of the branch (one of the company's) whose process is one of `integracoes`,
// by name. An empty list gives none.
QList<JobCadastro> JobsIntegracaoDaFilial(db::Database &db, int empresa, int filial,
                                          const QList<int> &integracoes);

struct ResultadoGravaJobIntegracao {
    int ID_JOB = 0;
    std::optional<QString> recusa; // the job is no longer idle: nothing was written
};
// Stores the job of a wizard page: the job register's right (include or alter), the checks,
// then in one transaction the job's row locked and written only while idle (NOME in upper case,
// DT_CRIACAO or DT_ALTERACAO from the server clock) with its audit row. Throws tarvo::Error
// without the right, for a refused check, or for a branch or job outside the company's
// integration jobs.
ResultadoGravaJobIntegracao GravaJobIntegracao(db::Database &db, int empresa, const JobCadastro &job);

} // namespace tarvo::salesforce
