/*
 * Reads, checks and writes the type '5' rows of AFVC_JOB and the integration procedures they point
 * to. The IDs of a group's procedures decide which jobs JobsLojaB2B lists and which ones
 * PRC_B2B_VALIDA_JOBS_OBG counts. Both saves check the user's right first and then write in a
 * transaction that may be run again from its start. GravaJobB2B reports a refusal as text and
 * success as empty text, so a path that writes nothing has to fill that text.
 */
#include "salesforce/jobs_b2b.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "sales/lojas_b2b.h"
#include "salesforce/tdm_serv_auto.h"

#include <QSqlQuery>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

// Reads by position, so the indexes follow the order of kColunasJob. The two flags are trimmed
// because MotivoJobB2BBloqueado compares STATUS_JOB exactly, and a padded '1 ' would count as not
// free.
JobB2B jobDaLinha(QSqlQuery &q)
{
    JobB2B j;
    j.ID_JOB = q.value(0).toInt();
    j.NOME = q.value(1).toString();
    j.STATUS_JOB = q.value(2).toString().trimmed();
    j.SITUACAO_JOB = q.value(3).toString().trimmed();
    j.OPCAO_CONTINGENCIA = q.value(4).toInt();
    j.ID_INTEGRACAO = q.value(5).toInt();
    j.COD_DIV_INTEG = q.value(6).toInt();
    j.ID_LOJA_INTEG = q.value(7).toInt();
    return j;
}

const QString kColunasJob = u"ID_JOB, NOME, STATUS_JOB, SITUACAO_JOB, OPCAO_CONTINGENCIA,"
                            " ID_INTEGRACAO, COD_DIV_INTEG, ID_LOJA_INTEG"_s;

QString verificaJob(const JobB2B &j)
{
    if (j.NOME.trimmed().isEmpty())
        return u"Informe o Nome da Job!"_s;
    // Measured trimmed because GravaJobB2B stores the trimmed name: 60 letters and two trailing
    // spaces pass.
    if (j.NOME.trimmed().size() > 60)
        return u"O campo NOME aceita no máximo 60 caracteres."_s;
    if (j.SITUACAO_JOB.trimmed().isEmpty())
        return u"Informe a Situacao da Job!"_s;
    if (j.ID_INTEGRACAO == 0)
        return u"Informe a Integração da Job!"_s;
    if (j.COD_DIV_INTEG == 0)
        return u"Informe a Filial de Integracao da Job!"_s;
    return {};
}

} // namespace

QStringList GruposIntegracaoB2B()
{
    return {u"PRODUTOSCOMPLETO"_s, u"CLIENTESCOMPLETO"_s, u"PRECOSCOMPLETO"_s, u"PEDIDOS"_s};
}

QList<IntegracaoB2B> PRC_B2B_PRESTASHOP_GETDADOS_GERENC(db::Database &db,
                                                        const QString &PDATASET_PARAMADIC)
{
    QSqlQuery q = db.exec(u"SELECT ID_INTEGRACAO, NOME_DATASET, COMANDOEXECUCAO,"
                          " PARAMETROADICIONAL, NOME_PROCINT FROM B2B_PRESTASHOP_INTEGRACOES"
                          " WHERE GRUPO = ? ORDER BY NOME_PROCINT, ID_INTEGRACAO"_s,
                          {PDATASET_PARAMADIC.trimmed()});
    QList<IntegracaoB2B> lista;
    while (q.next())
        lista.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                      q.value(3).toString(), q.value(4).toString()});
    return lista;
}

ValidacaoJobsB2B PRC_B2B_VALIDA_JOBS_OBG(db::Database &db, int PCOD_DIV_INTEG,
                                         const QString &PPARAMADIC)
{
    // One row per integration of the group. MIN(ID_JOB) is null when the branch has no active job
    // for it, and the count is of schedules, 0 when those jobs have none. The placeholders take
    // the branch twice, then the group; the store is no part of the match.
    QSqlQuery q = db.exec(
        u"SELECT I.ID_INTEGRACAO, I.OBRIGATORIA, (SELECT MIN(J.ID_JOB) FROM AFVC_JOB J WHERE"
        " J.TIPO_JOB = '5' AND J.SITUACAO_JOB = '1' AND J.COD_DIV_INTEG = ? AND"
        " J.ID_INTEGRACAO = I.ID_INTEGRACAO), (SELECT COUNT(*) FROM AFVC_JOB J JOIN"
        " AFVC_AGENDAMENTO_JOB A ON A.ID_JOB = J.ID_JOB WHERE J.TIPO_JOB = '5' AND"
        " J.SITUACAO_JOB = '1' AND J.COD_DIV_INTEG = ? AND J.ID_INTEGRACAO = I.ID_INTEGRACAO)"
        " FROM B2B_PRESTASHOP_INTEGRACOES I WHERE I.GRUPO = ?"_s,
        {PCOD_DIV_INTEG, PCOD_DIV_INTEG, PPARAMADIC.trimmed()});
    // Counts integrations, not jobs: one with three jobs adds 1, and one scheduled job among them
    // is enough to count it as scheduled.
    int obrigatorias = 0, obrigatoriasComJob = 0, obrigatoriasAgendadas = 0;
    int comJob = 0, agendadas = 0;
    while (q.next()) {
        const bool obrigatoria = q.value(1).toString().trimmed() == u"S"_s;
        const bool job = !q.value(2).isNull();
        const bool agenda = q.value(3).toInt() > 0;
        obrigatorias += obrigatoria;
        obrigatoriasComJob += obrigatoria && job;
        obrigatoriasAgendadas += obrigatoria && agenda;
        comJob += job;
        agendadas += job && agenda;
    }
    // With 3 mandatory integrations of which 2 have a job, 2 == 3 fails and the flag is N. With
    // none mandatory, comJob decides: 0 gives N, 1 or more gives S. A group without integrations
    // therefore gives N.
    const bool jobOk = obrigatorias > 0 ? obrigatoriasComJob == obrigatorias : comJob > 0;
    // Needs jobOk first, as 0 == 0 would otherwise pass for a group with no jobs. Without
    // mandatory integrations, each integration that has a job must have a schedule too.
    const bool agendaOk =
        jobOk && (obrigatorias > 0 ? obrigatoriasAgendadas == obrigatorias : agendadas == comJob);
    return {jobOk ? u"S"_s : u"N"_s, jobOk ? u"Job configurada"_s : u"Job não configurada"_s,
            agendaOk ? u"S"_s : u"N"_s,
            agendaOk ? u"Agendamento configurado"_s : u"Agendamento não configurado"_s};
}

void GravaIntegracaoB2B(db::Database &db, const QString &grupo, const IntegracaoB2B &i,
                        bool obrigatoria)
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::exigeDireito(db, db::currentCompany(), user.userCode, app::sistemaPrincipal(),
                      sales::kMenuB2B, sales::kItemB2BGerenciamento, app::Direito::Incluir);
    if (!GruposIntegracaoB2B().contains(grupo))
        throw Error(u"Grupo de integração B2B desconhecido: "_s + grupo);
    const QStringList chave{u"ID_INTEGRACAO"_s};
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // ID_INTEGRACAO alone is the key: saving a known ID under another group moves it there.
        // The values follow the column list, key first.
        db.exec(db.dialect().upsertSql(u"B2B_PRESTASHOP_INTEGRACOES"_s, chave,
                                       chave + QStringList{u"GRUPO"_s, u"NOME_DATASET"_s,
                                                           u"COMANDOEXECUCAO"_s,
                                                           u"PARAMETROADICIONAL"_s,
                                                           u"NOME_PROCINT"_s, u"OBRIGATORIA"_s}),
                {i.ID_INTEGRACAO, grupo, i.NOME_DATASET, i.COMANDOEXECUCAO, i.PARAMETROADICIONAL,
                 i.NOME_PROCINT, obrigatoria ? u"S"_s : u"N"_s});
        tx.commit();
    });
}

QList<JobB2B> JobsLojaB2B(db::Database &db, int codDiv, int idLoja, const QString &grupo)
{
    QList<int> integracoes;
    for (const IntegracaoB2B &i : PRC_B2B_PRESTASHOP_GETDADOS_GERENC(db, grupo))
        integracoes << i.ID_INTEGRACAO;
    QList<JobB2B> jobs;
    // Without IDs the query would contain IN (), which PostgreSQL rejects.
    if (integracoes.isEmpty())
        return jobs;
    // Branch and store come first, then one value per mark: 3 integrations give "?, ?, ?" and 5
    // parameters.
    QVariantList params{codDiv, idLoja};
    QStringList marcas;
    for (int i : integracoes) {
        marcas << u"?"_s;
        params << i;
    }
    const QString lista = marcas.join(u", "_s);
    QSqlQuery q = db.exec(u"SELECT "_s + kColunasJob +
                              u" FROM AFVC_JOB WHERE TIPO_JOB = '5' AND COD_DIV_INTEG = ? AND"
                              " ID_LOJA_INTEG = ? AND ID_INTEGRACAO IN ("_s +
                              lista + u") ORDER BY NOME, ID_JOB"_s,
                          params);
    while (q.next())
        jobs << jobDaLinha(q);
    return jobs;
}

QString MotivoJobB2BBloqueado(const JobB2B &job)
{
    // Expects a trimmed status, as jobDaLinha leaves it; a JobB2B with its default empty
    // STATUS_JOB is not free here.
    if (job.STATUS_JOB == u"1"_s)
        return {};
    const QString estado = job.STATUS_JOB == u"2"_s   ? u"em execução."_s
                           : job.STATUS_JOB == u"3"_s ? u"bloqueada."_s
                                                      : QString();
    return u"Não é possível editar a job "_s + job.NOME + u"\r"_s + u"pois ela está "_s + estado +
           u" Operação cancelada!"_s;
}

QString GravaJobB2B(db::Database &db, JobB2B &job)
{
    const bool novo = job.ID_JOB == 0;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::exigeDireito(db, db::currentCompany(), user.userCode, app::sistemaPrincipal(),
                      sales::kMenuB2B, sales::kItemB2BGerenciamento,
                      novo ? app::Direito::Incluir : app::Direito::Alterar);
    if (QString motivo = verificaJob(job); !motivo.isEmpty())
        return motivo;
    QString recusa;
    int id = job.ID_JOB;
    db::runWithRetries(db, [&] {
        // An earlier attempt may have left a refusal or a new ID, so each attempt starts from the
        // caller's values.
        recusa.clear();
        id = job.ID_JOB;
        db::Transaction tx(db);
        const QDateTime agora = db.serverDateTime();
        // Shared by both statements, so their first seven placeholders must keep this order; the
        // time lands in DT_CRIACAO for a new job and in DT_ALTERACAO for a change.
        const QVariantList valores{job.NOME.trimmed().toUpper(), job.SITUACAO_JOB,
                                   job.OPCAO_CONTINGENCIA, job.ID_INTEGRACAO, job.COD_DIV_INTEG,
                                   job.ID_LOJA_INTEG, agora};
        if (novo) {
            QSqlQuery q = db.exec(
                u"INSERT INTO AFVC_JOB (NOME, SITUACAO_JOB, OPCAO_CONTINGENCIA, ID_INTEGRACAO,"
                " COD_DIV_INTEG, ID_LOJA_INTEG, DT_CRIACAO, TIPO_JOB, STATUS_JOB) VALUES (?, ?,"
                " ?, ?, ?, ?, ?, '5', '1') RETURNING ID_JOB"_s,
                valores);
            q.next();
            id = q.value(0).toInt();
        } else {
            // The runner may have taken the job since it was read: only a free job changes.
            const int linhas = db.write(
                u"UPDATE AFVC_JOB SET NOME = ?, SITUACAO_JOB = ?, OPCAO_CONTINGENCIA = ?,"
                " ID_INTEGRACAO = ?, COD_DIV_INTEG = ?, ID_LOJA_INTEG = ?, DT_ALTERACAO = ?"
                " WHERE ID_JOB = ? AND TIPO_JOB = '5' AND STATUS_JOB = '1'"_s,
                valores + QVariantList{job.ID_JOB});
            if (linhas == 0) {
                QSqlQuery q = db.exec(u"SELECT "_s + kColunasJob +
                                          u" FROM AFVC_JOB WHERE ID_JOB = ?"_s,
                                      {job.ID_JOB});
                recusa = q.next() ? MotivoJobB2BBloqueado(jobDaLinha(q))
                                  : u"A job não existe mais. Operação cancelada!"_s;
                // The reread job can be free, as when it is not of type '5' or was released
                // meanwhile. Empty text would mean saved, so a general refusal is given.
                if (recusa.isEmpty())
                    recusa = u"A job não pôde ser alterada. Operação cancelada!"_s;
                return;
            }
        }
        // Audited before the commit, so an exception here leaves the job unwritten too.
        TdmServAuto(db).GravaAuditoriaJob(OrigemJob::CadastroJobs, AcaoBloqueio::Nenhuma, id);
        tx.commit();
    });
    // Set after the transaction has succeeded: if it throws, a new job keeps ID 0 and another save
    // inserts it.
    if (recusa.isEmpty())
        job.ID_JOB = id;
    return recusa;
}

} // namespace tarvo::salesforce
