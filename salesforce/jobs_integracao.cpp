/*
 * Lists, prepares, checks and saves type 5 jobs of one company's branches. A save goes through the
 * right, ValidaJobIntegracao, the type and the branch, and then a transaction that locks the
 * stored row, tests its state, writes it and adds the audit row. Wrong input throws, while a job
 * that is not idle comes back as recusa in the result. The branch's company is looked up in
 * TDIVISAO, both for the values given and for the stored row.
 */
#include "salesforce/jobs_integracao.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "framework/db/value_slices.h"
#include "salesforce/tdm_serv_auto.h"

#include <QSqlQuery>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

const QString kTipoIntegracao = u"5"_s;

QString textoColuna(const QSqlQuery &q, int i)
{
    return q.value(i).toString().trimmed();
}

// 0 counts as a value here; NovoJobIntegracao turns a process of 0 into an invalid QVariant so
// that this test catches it.
bool semValorJob(const QVariant &v)
{
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

// Invalid values go as typed nulls, so that PostgreSQL takes them for any column.
QVariant ouNuloJob(const QVariant &v)
{
    return v.isValid() ? v : QVariant(QMetaType(QMetaType::QString));
}

// An empty branch belongs to no company, so a null column read back fails the test without a
// query.
bool filialDaEmpresaJob(db::Database &db, int empresa, const QVariant &filial)
{
    if (semValorJob(filial))
        return false;
    return db.exec(u"SELECT 1 FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                   {empresa, filial.toInt()})
        .next();
}

const QString kColunasJob = u"ID_JOB, NOME, TIPO_JOB, SITUACAO_JOB, STATUS_JOB,"
                            " OPCAO_CONTINGENCIA, ID_INTEGRACAO, COD_DIV_INTEG"_s;

// Reads in the order of kColunasJob. Null process and branch become invalid QVariants, so they
// stay apart from a stored 0.
JobCadastro jobDaLinha(const QSqlQuery &q)
{
    JobCadastro j;
    j.ID_JOB = q.value(0).toInt();
    j.NOME = textoColuna(q, 1);
    j.TIPO_JOB = textoColuna(q, 2);
    j.SITUACAO_JOB = textoColuna(q, 3);
    j.STATUS_JOB = textoColuna(q, 4);
    j.OPCAO_CONTINGENCIA = q.value(5).toInt();
    j.ID_INTEGRACAO = q.value(6).isNull() ? QVariant() : q.value(6);
    j.COD_DIV_INTEG = q.value(7).isNull() ? QVariant() : q.value(7);
    return j;
}

// The write itself, inside the caller's transaction; false when the job is not idle.
bool gravaLinhaIntegracao(db::Database &db, const JobCadastro &j, const QDateTime &agora,
                int &idJob)
{
    // Common to both statements; the time is appended for each, followed by ID_JOB for the update.
    const QVariantList valores{j.NOME.trimmed().toUpper(), j.TIPO_JOB,   j.SITUACAO_JOB,
                               j.OPCAO_CONTINGENCIA,       ouNuloJob(j.ID_INTEGRACAO),
                               ouNuloJob(j.COD_DIV_INTEG)};
    if (j.ID_JOB > 0) {
        idJob = j.ID_JOB;
        // STATUS_JOB = '1' in the condition makes test and write one step; 0 rows changed gives
        // false.
        return db.write(u"UPDATE AFVC_JOB SET NOME = ?, TIPO_JOB = ?, SITUACAO_JOB = ?,"
                        " OPCAO_CONTINGENCIA = ?, ID_INTEGRACAO = ?, COD_DIV_INTEG = ?,"
                        " DT_ALTERACAO = ? WHERE ID_JOB = ? AND STATUS_JOB = '1'"_s,
                        valores + QVariantList{agora, j.ID_JOB}) == 1;
    }
    QSqlQuery q = db.exec(u"INSERT INTO AFVC_JOB (NOME, TIPO_JOB, SITUACAO_JOB,"
                          " OPCAO_CONTINGENCIA, ID_INTEGRACAO, COD_DIV_INTEG, STATUS_JOB,"
                          " DT_CRIACAO) VALUES (?, ?, ?, ?, ?, ?, '1', ?) RETURNING ID_JOB"_s,
                          valores + QVariantList{agora});
    q.next();
    idJob = q.value(0).toInt();
    return true;
}

} // namespace

QList<JobCadastro> JobsIntegracaoDaFilial(db::Database &db, int empresa, int filial,
                                                        const QList<int> &integracoes)
{
    QList<JobCadastro> r;
    if (integracoes.isEmpty() || !filialDaEmpresaJob(db, empresa, filial))
        return r;
    // The IDs are split into slices, each with its own query: the branch is bound ahead of the
    // slice's IDs, as in the SQL, and the rows are appended to r.
    db::forEachSlice(integracoes, [&](const QString &marcas, const QVariantList &ids) {
        QSqlQuery q = db.exec(u"SELECT "_s + kColunasJob +
                                  u" FROM AFVC_JOB WHERE TIPO_JOB = '5' AND COD_DIV_INTEG = ?"
                                  " AND ID_INTEGRACAO IN ("_s +
                                  marcas + u") ORDER BY NOME, ID_JOB"_s,
                              QVariantList{filial} + ids);
        while (q.next())
            r.append(jobDaLinha(q));
    });
    return r;
}

JobCadastro NovoJobIntegracao(int filial, int idIntegracao)
{
    JobCadastro j;
    j.TIPO_JOB = kTipoIntegracao;
    j.SITUACAO_JOB = u"1"_s;
    j.STATUS_JOB = u"1"_s;
    j.OPCAO_CONTINGENCIA = 0;
    j.COD_DIV_INTEG = filial;
    j.ID_INTEGRACAO = idIntegracao > 0 ? QVariant(idIntegracao) : QVariant();
    return j;
}

// Trims the status itself, so it takes a raw column value.
std::optional<QString> RecusaEdicaoJobIntegracao(const QString &nome, const QString &status)
{
    const QString s = status.trimmed();
    if (s == u"1"_s)
        return std::nullopt;
    const QString estado = s == u"2"_s ? u"em execução."_s : s == u"3"_s ? u"bloqueada."_s : QString();
    return u"Não é possível editar a job "_s + nome.trimmed() + u"\npois ela está "_s + estado +
           u" Operação cancelada!"_s;
}

std::optional<QString> ValidaJobIntegracao(const JobCadastro &j)
{
    if (j.NOME.trimmed().isEmpty())
        return u"Informe o Nome da Job!"_s;
    if (j.TIPO_JOB.trimmed().isEmpty())
        return u"Informe o Tipo da Job!"_s;
    if (j.SITUACAO_JOB.trimmed().isEmpty())
        return u"Informe a Situacao da Job!"_s;
    if (j.STATUS_JOB.trimmed().isEmpty())
        return u"Informe o Status da Job!"_s;
    if (semValorJob(j.ID_INTEGRACAO))
        return u"Informe a Integração da Job!"_s;
    if (semValorJob(j.COD_DIV_INTEG))
        return u"Informe a Filial de Integracao da Job!"_s;
    if (j.NOME.trimmed().size() > 60)
        return u"O campo Nome aceita no máximo 60 caracteres."_s;
    return std::nullopt;
}

ResultadoGravaJobIntegracao GravaJobIntegracao(db::Database &db, int empresa,
                                             const JobCadastro &job)
{
    exigeDireitoJobs(db, job.ID_JOB > 0 ? app::Direito::Alterar
                                                    : app::Direito::Incluir);
    if (const auto recusa = ValidaJobIntegracao(job))
        throw Error(*recusa);
    if (job.TIPO_JOB != kTipoIntegracao)
        throw Error(u"A job de integração deve ser do tipo 5."_s);
    // ValidaJobIntegracao accepts a branch that merely has a value; here it must exist in the
    // company.
    if (!filialDaEmpresaJob(db, empresa, job.COD_DIV_INTEG))
        throw Error(u"A filial de integração da job não pertence à empresa."_s);
    ResultadoGravaJobIntegracao r;
    db::runWithRetries(db, [&] {
        // Clears what an earlier attempt left, so a retry can't return its refusal or ID.
        r = {};
        db::Transaction tx(db);
        if (job.ID_JOB > 0) {
            // The lock holds the state just read until the transaction ends, so it can't change
            // between this test and the update.
            QSqlQuery q = db::lockRows(db,
                                       u"SELECT STATUS_JOB, NOME, TIPO_JOB, COD_DIV_INTEG FROM"
                                       " AFVC_JOB WHERE ID_JOB = ?"_s,
                                       {job.ID_JOB});
            // The stored type and branch are tested as well as the given ones: otherwise the ID of
            // another company's job, sent with a branch of this one, would be overwritten.
            if (!q.next() || textoColuna(q, 2) != kTipoIntegracao ||
                !filialDaEmpresaJob(db, empresa, q.value(3)))
                throw Error(u"A job informada não é uma job de integração da empresa."_s);
            // Names the job as stored, not as retyped by the user. ID_JOB stays 0 on this path.
            r.recusa = RecusaEdicaoJobIntegracao(textoColuna(q, 1), textoColuna(q, 0));
            if (r.recusa)
                return;
        }
        // r.ID_JOB is filled even when an existing job is refused here, so callers must look at
        // recusa and not at the ID.
        if (!gravaLinhaIntegracao(db, job, db::DataHoraServidor(db), r.ID_JOB)) {
            // Only an update can fail this way, its condition having found the job no longer idle;
            // the refusal reports it as running.
            r.recusa = RecusaEdicaoJobIntegracao(job.NOME, u"2"_s);
            return;
        }
        TdmServAuto(db).GravaAuditoriaJob(OrigemJob::CadastroJobs,
                                                      AcaoBloqueio::Nenhuma, r.ID_JOB);
        tx.commit();
    });
    return r;
}

} // namespace tarvo::salesforce
