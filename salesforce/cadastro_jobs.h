#pragma once

// The job register's rules: the checks of a save by job type, the columns of the other types
// emptied, and the save, in one transaction with the job's row locked and its audit row.

#include "framework/app/rights.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

// A job row as the register edits it (AFVC_JOB); null columns are invalid QVariants.
struct JobCadastro {
    int ID_JOB = 0; // 0: a new job
    QString NOME;
    QString TIPO_JOB = QStringLiteral("1");
    QString SITUACAO_JOB = QStringLiteral("1");
    QString STATUS_JOB = QStringLiteral("1");
    int OPCAO_CONTINGENCIA = 0;
    QVariant ID_PROCESSO_GET, LAST_LEN_CARGA, COD_DIV_CARGA;
    QVariant ID_SEGMENTO, ID_ESTRUTURA, ID_PDA_SUPERIOR, LAST_LEN_DISTR;
    QVariant ID_PROCESSO_PUT, NUMERO_QUEBRA_PROCESSOS, LAST_LEN_CAPTURA;
    QVariant COD_ALERTA;
    QVariant ID_INTEGRACAO, COD_DIV_INTEG, LAST_EXEC_INTEG, LAST_TEMPEXEC_INTEG, ID_LOJA_INTEG;
};

std::optional<JobCadastro> LeJobCadastro(db::Database &db, int idJob);

// The columns of the types other than the job's emptied (COD_DIV_CARGA is kept).
JobCadastro LimpaColunasDeOutrosTipos(JobCadastro job);

struct RecusaJob {
    QString mensagem;
    QString campo;
};
// The checks of a save in the register's order. `filialCarga`, `filialIntegracao` and
// `lojaIntegracao`: whether the chosen process asks for those fields.
std::optional<RecusaJob> ValidaJob(const JobCadastro &job, bool filialCarga = false,
                                   bool filialIntegracao = false, bool lojaIntegracao = false);

// ValidaJob with what the chosen processes ask for read from their external datasets, then,
// for a stored load job, its first mandatory additional parameter without a value.
std::optional<RecusaJob> ValidaJobNaBase(db::Database &db, const JobCadastro &job);

struct ResultadoGravaJob {
    int ID_JOB = 0;
    std::optional<QString> recusa; // the job is running: nothing was written
};
// Throws tarvo::Error unless the logged-in user holds that action of the "Jobs" routine.
void exigeDireitoJobs(db::Database &db, app::Direito direito);

// Stores the job (dates from the server clock) and its audit row from the register, in one
// transaction with the job's row locked. Throws tarvo::Error without the right or for a
// refused check.
ResultadoGravaJob GravaJob(db::Database &db, const JobCadastro &job);

} // namespace tarvo::salesforce
