/*
 * Reads, checks and stores one row of AFVC_JOB. A save runs through GravaJob: the user's right,
 * then ValidaJobNaBase, which looks up what the chosen process demands and hands it to ValidaJob,
 * then the emptying of the other types' columns, and last a retried transaction that locks, writes
 * and audits the row. One column list, kColunas, builds the SELECT, the UPDATE and the INSERT, so
 * the code that binds or reads values by position depends on its order. TIPO_JOB decides which
 * checks and columns apply.
 */
#include "salesforce/cadastro_jobs.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "framework/db/ry_application_context.h"
#include "salesforce/parametros_job.h"
#include "salesforce/pdas_config.h"
#include "salesforce/tdm_serv_auto.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

// The order is a contract: valores() lists the fields in the same order and LeJobCadastro reads
// them by index, with ID_JOB at 0, NOME at 1 and ID_LOJA_INTEG at 21. A column added or moved here
// has to change in both, or values land in the wrong columns.
const QStringList kColunas{
    u"NOME"_s,          u"TIPO_JOB"_s,        u"SITUACAO_JOB"_s,           u"STATUS_JOB"_s,
    u"OPCAO_CONTINGENCIA"_s, u"ID_PROCESSO_GET"_s, u"LAST_LEN_CARGA"_s,   u"COD_DIV_CARGA"_s,
    u"ID_SEGMENTO"_s,   u"ID_ESTRUTURA"_s,    u"ID_PDA_SUPERIOR"_s,        u"LAST_LEN_DISTR"_s,
    u"ID_PROCESSO_PUT"_s, u"NUMERO_QUEBRA_PROCESSOS"_s, u"LAST_LEN_CAPTURA"_s, u"COD_ALERTA"_s,
    u"ID_INTEGRACAO"_s, u"COD_DIV_INTEG"_s,   u"LAST_EXEC_INTEG"_s,        u"LAST_TEMPEXEC_INTEG"_s,
    u"ID_LOJA_INTEG"_s};

QVariantList valores(const JobCadastro &j)
{
    return {j.NOME,           j.TIPO_JOB,        j.SITUACAO_JOB,    j.STATUS_JOB,
            j.OPCAO_CONTINGENCIA, j.ID_PROCESSO_GET, j.LAST_LEN_CARGA, j.COD_DIV_CARGA,
            j.ID_SEGMENTO,    j.ID_ESTRUTURA,    j.ID_PDA_SUPERIOR, j.LAST_LEN_DISTR,
            j.ID_PROCESSO_PUT, j.NUMERO_QUEBRA_PROCESSOS, j.LAST_LEN_CAPTURA, j.COD_ALERTA,
            j.ID_INTEGRACAO,  j.COD_DIV_INTEG,   j.LAST_EXEC_INTEG, j.LAST_TEMPEXEC_INTEG,
            j.ID_LOJA_INTEG};
}

// Invalid values go as typed nulls, so that PostgreSQL takes them for any column.
QVariantList comNulos(QVariantList v)
{
    for (QVariant &x : v)
        if (!x.isValid())
            x = QVariant(QMetaType(QMetaType::QString));
    return v;
}

// A numeric 0 turns into the text "0" and so counts as filled; blank text counts as empty.
bool vazio(const QVariant &v)
{
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

// Returns the job's id either way, the given one or the one the INSERT generates, because the
// audit row needs it. `agora` goes to DT_ALTERACAO for a stored job and to DT_CRIACAO for a new
// one.
int gravaLinha(db::Database &db, const JobCadastro &j, const QDateTime &agora)
{
    if (j.ID_JOB > 0) {
        // join() puts the marks between the names, so the last name gets its own from the next
        // literal. COALESCE keeps a row with a null status writable: NULL <> '2' is not true in
        // SQL and would skip it.
        db.write(u"UPDATE AFVC_JOB SET "_s + kColunas.join(u" = ?, "_s) +
                     u" = ?, DT_ALTERACAO = ? WHERE ID_JOB = ? AND COALESCE(STATUS_JOB, '') <> '2'"_s,
                 comNulos(valores(j)) + QVariantList{agora, j.ID_JOB});
        return j.ID_JOB;
    }
    // One mark for each of the 21 columns plus one for DT_CRIACAO: 22 marks for 22 bound values.
    QStringList marcas(kColunas.size() + 1, u"?"_s);
    QSqlQuery q = db.exec(u"INSERT INTO AFVC_JOB ("_s + kColunas.join(u", "_s) +
                              u", DT_CRIACAO) VALUES ("_s + marcas.join(u", "_s) +
                              u") RETURNING ID_JOB"_s,
                          comNulos(valores(j)) + QVariantList{agora});
    q.next();
    return q.value(0).toInt();
}

} // namespace

std::optional<JobCadastro> LeJobCadastro(db::Database &db, int idJob)
{
    QSqlQuery q = db.exec(u"SELECT ID_JOB, "_s + kColunas.join(u", "_s) +
                              u" FROM AFVC_JOB WHERE ID_JOB = ?"_s,
                          {idJob});
    if (!q.next())
        return std::nullopt;
    JobCadastro j;
    j.ID_JOB = q.value(0).toInt();
    j.NOME = q.value(1).toString().trimmed();
    j.TIPO_JOB = q.value(2).toString().trimmed();
    j.SITUACAO_JOB = q.value(3).toString().trimmed();
    j.STATUS_JOB = q.value(4).toString().trimmed();
    j.OPCAO_CONTINGENCIA = q.value(5).toInt();
    // These 16 pointers follow kColunas from ID_PROCESSO_GET on, so resto[0] takes result column 6
    // and resto[15] column 21.
    QVariant *resto[] = {&j.ID_PROCESSO_GET, &j.LAST_LEN_CARGA, &j.COD_DIV_CARGA, &j.ID_SEGMENTO,
                         &j.ID_ESTRUTURA, &j.ID_PDA_SUPERIOR, &j.LAST_LEN_DISTR, &j.ID_PROCESSO_PUT,
                         &j.NUMERO_QUEBRA_PROCESSOS, &j.LAST_LEN_CAPTURA, &j.COD_ALERTA,
                         &j.ID_INTEGRACAO, &j.COD_DIV_INTEG, &j.LAST_EXEC_INTEG,
                         &j.LAST_TEMPEXEC_INTEG, &j.ID_LOJA_INTEG};
    // A database null becomes an invalid QVariant, which comNulos turns back into a typed null on
    // the next save.
    for (int i = 0; i < 16; ++i)
        *resto[i] = q.value(6 + i).isNull() ? QVariant() : q.value(6 + i);
    return j;
}

// Each block empties one type's columns unless the job is of that type. A job changed from "1" to
// "2" thus loses its ID_PROCESSO_GET and LAST_LEN_CARGA instead of storing stale values.
JobCadastro LimpaColunasDeOutrosTipos(JobCadastro j)
{
    const QString t = j.TIPO_JOB;
    if (t != u"1"_s) {
        j.ID_PROCESSO_GET = {};
        j.LAST_LEN_CARGA = {};
    }
    if (t != u"2"_s)
        j.ID_SEGMENTO = j.ID_ESTRUTURA = j.ID_PDA_SUPERIOR = j.LAST_LEN_DISTR = {};
    if (t != u"3"_s)
        j.ID_PROCESSO_PUT = j.NUMERO_QUEBRA_PROCESSOS = j.LAST_LEN_CAPTURA = {};
    if (t != u"4"_s)
        j.COD_ALERTA = {};
    if (t != u"5"_s)
        j.ID_INTEGRACAO = j.COD_DIV_INTEG = j.LAST_EXEC_INTEG = j.LAST_TEMPEXEC_INTEG =
            j.ID_LOJA_INTEG = {};
    return j;
}

// Reads no database; the first failing check wins, and its field name comes back with the message.
// A type outside "1" to "5" is checked for its name alone.
std::optional<RecusaJob> ValidaJob(const JobCadastro &j, bool filialCarga, bool filialIntegracao,
                                   bool lojaIntegracao)
{
    auto recusa = [](const char16_t *m, const char16_t *c) {
        return RecusaJob{QString::fromUtf16(m), QString::fromUtf16(c)};
    };
    if (j.NOME.trimmed().isEmpty())
        return recusa(u"Informe um nome para o Job!", u"NOME");
    const QString t = j.TIPO_JOB;
    if (t == u"1"_s && vazio(j.ID_PROCESSO_GET))
        return recusa(u"Informe o Processo Get de carga!", u"ID_PROCESSO_GET");
    if (t == u"1"_s && filialCarga && vazio(j.COD_DIV_CARGA))
        return recusa(u"Informe a Filial para a Carga!", u"COD_DIV_CARGA");
    if (t == u"2"_s && vazio(j.ID_SEGMENTO))
        return recusa(u"Informe o Segmento para distribuição!", u"ID_SEGMENTO");
    // A distribution job needs exactly one of the two: neither is refused here, both by the next
    // check.
    if (t == u"2"_s && vazio(j.ID_PDA_SUPERIOR) && vazio(j.ID_ESTRUTURA))
        return recusa(u"Informe um Pda Superior ou uma Estrutura para a Distribuição!",
                      u"ID_PDA_SUPERIOR");
    if (t == u"2"_s && !vazio(j.ID_PDA_SUPERIOR) && !vazio(j.ID_ESTRUTURA))
        return recusa(u"Informe o Pda Superior ou a Estrutura. Não é permitido\rutilizar os dois"
                      u" de forma conjunta!",
                      u"ID_PDA_SUPERIOR");
    if (t == u"3"_s && vazio(j.ID_PROCESSO_PUT))
        return recusa(u"Informe o Job do processo Put de captura!", u"ID_PROCESSO_PUT");
    // A new job has ID_JOB 0, so type "4" can be changed but not created.
    if (t == u"4"_s && j.ID_JOB <= 0)
        return recusa(u"Permitida apenas alteração de uma Job do Tipo Alerta!", u"TIPO_JOB");
    if (t == u"5"_s && filialIntegracao && vazio(j.COD_DIV_INTEG))
        return recusa(u"Informe a Filial da Job de Integração!", u"COD_DIV_INTEG");
    if (t == u"5"_s && vazio(j.ID_INTEGRACAO))
        return recusa(u"Informe qual integração será realizada pelo Job de Integração!",
                      u"ID_INTEGRACAO");
    if (t == u"5"_s && lojaIntegracao && vazio(j.ID_LOJA_INTEG))
        return recusa(u"Informe qual a Loja do Job de Integração!", u"ID_LOJA_INTEG");
    return std::nullopt;
}

std::optional<RecusaJob> ValidaJobNaBase(db::Database &db, const JobCadastro &j)
{
    // Without a chosen process the lookup is skipped and the flags below stay false. A type "5"
    // job with no integration therefore passes the branch check and is refused for ID_INTEGRACAO
    // itself.
    const auto carga = j.TIPO_JOB == u"1"_s && !vazio(j.ID_PROCESSO_GET)
                           ? DatasetDoProcessoCarga(db, j.ID_PROCESSO_GET.toInt())
                           : std::nullopt;
    const auto integracao = j.TIPO_JOB == u"5"_s && !vazio(j.ID_INTEGRACAO)
                                ? DatasetDaIntegracao(db, j.ID_INTEGRACAO.toInt())
                                : std::nullopt;
    if (auto r = ValidaJob(j, carga && carga->obrigaFilial, integracao && integracao->obrigaFilial,
                           integracao && integracao->TIPO_DATASETEXTERNO == 5))
        return r;
    // A load job's checks all come before its parameters'; `carga` is only set for one.
    if (carga && j.ID_JOB > 0)
        if (const auto falta = ParametroObrigatorioSemValor(db, j.ID_JOB, *carga))
            return RecusaJob{mensagemParametroObrigatorio(falta->PARAM_NAME),
                             falta->TIPO == u"2"_s ? u"PARAM_TABELA"_s : u"PARAM_VALOR"_s};
    return std::nullopt;
}

void exigeDireitoJobs(db::Database &db, app::Direito direito)
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    app::exigeDireitoRotina(db, db::currentCompany(), u.userCode, SistemaAdmAfv(), u"Jobs"_s,
                            direito);
}

// The right and the field checks come before the transaction and throw; a running job is found
// inside it and comes back in `recusa`, with ID_JOB left at 0.
ResultadoGravaJob GravaJob(db::Database &db, const JobCadastro &job)
{
    exigeDireitoJobs(db, job.ID_JOB > 0 ? app::Direito::Alterar : app::Direito::Incluir);
    if (const auto recusa = ValidaJobNaBase(db, job))
        throw Error(recusa->mensagem);
    const JobCadastro gravado = LimpaColunasDeOutrosTipos(job);
    ResultadoGravaJob r;
    db::runWithRetries(db, [&] {
        // The block can run again after a failed attempt, so each attempt starts from an empty
        // result.
        r = {};
        db::Transaction tx(db);
        if (gravado.ID_JOB > 0) {
            // The status is read under the row lock, so the job cannot become '2' between this
            // test and the UPDATE. A new job has no row to lock.
            QSqlQuery q = db::lockRows(db, u"SELECT STATUS_JOB, NOME FROM AFVC_JOB WHERE ID_JOB = ?"_s,
                                       {gravado.ID_JOB});
            if (q.next() && q.value(0).toString().trimmed() == u"2"_s) {
                r.recusa = mensagemJobEmExecucao(q.value(1).toString().trimmed());
                return;
            }
        }
        // The row goes first because a new job has no id for the audit before its INSERT. Both
        // writes belong to `tx`, so neither is kept without the other.
        r.ID_JOB = gravaLinha(db, gravado, db::DataHoraServidor(db));
        TdmServAuto(db).GravaAuditoriaJob(OrigemJob::CadastroJobs, AcaoBloqueio::Nenhuma, r.ID_JOB);
        tx.commit();
    });
    return r;
}

} // namespace tarvo::salesforce
