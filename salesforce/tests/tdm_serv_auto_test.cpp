/*
 * Runs TdmServAuto against a real test database and checks what its calls leave in the job,
 * schedule and audit tables. Each case builds its own Fixture, which logs a user in, inserts one
 * job with one schedule and fixes the clock, so expected times can be written as exact values.
 * Refusals caused by the state of a job come back as an optional message, while missing rights and
 * over-long values are thrown as Error. One test uses two connections to show that a block and a
 * job start wait for each other on the job's row.
 */
#include "salesforce/tdm_serv_auto.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "salesforce/salesforce_schema.h"
#include "salesforce/tests/executor_servicos_fake.h"

#include <QSqlQuery>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace tarvo::salesforce {
namespace {

using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

// 08:10 lies between the 08:00 and 08:30 slots of the fixture's schedule, so a recomputed next run
// (08:30) can't be confused with a run-now (08:11) or with a stored time one hour before or after
// (07:10, 09:10).
const QDateTime kAgora(QDate(2026, 3, 10), QTime(8, 10));

// Job 1 "CARGA" with schedule 1: daily every 30 minutes from 08:00, next run `proxima`. The
// logged-in user is 5 "MARIA" of company 1, with the schedules' ALTERAR right unless told.
struct Fixture {
    // Must be declared before dm: members are initialised in declaration order and dm is built on
    // t's connection. Destruction runs in reverse, so dm goes before its database.
    TestDatabase t{{app::registerAppSchema, registerSalesforceSchema}};
    TdmServAuto dm{t.db()};

    explicit Fixture(const QString &status = u"1"_s,
                     const QDateTime &proxima = kAgora.addSecs(3600),
                     const QString &alterar = u"S"_s)
    {
        // The application context is shared by the whole process. It is cleared here and again in
        // the destructor, so a user set by one test can't reach the next.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 5;
        usuario.name = u"MARIA"_s;
        db::TRyApplicationContext::SetUserData(usuario);
        // An empty `alterar` leaves the user without a rights row at all, which is a different
        // case from a row that says 'N'.
        if (!alterar.isEmpty())
            db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                      " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, ?, 5, 5, 'S', ?, 'S')"_s,
                      {sistemaAgendamentos(), alterar});
        // As the first row of a new database the job gets ID 1, which the schedule below and the
        // tests' calls rely on. Segment 7 and length 1.25 are there to be recognised in the audit
        // copy; 1.25 has an exact binary form.
        db().exec(u"INSERT INTO AFVC_JOB (NOME, TIPO_JOB, SITUACAO_JOB, STATUS_JOB, ID_SEGMENTO,"
                  " LAST_LEN_DISTR) VALUES ('CARGA', '2', '1', ?, 7, 1.25)"_s,
                  {status});
        db().exec(u"INSERT INTO AFVC_AGENDAMENTO_JOB (ID_JOB, TIPO_PERIODICIDADE,"
                  " FREQUENCIA_EXECUCAO, TIPO_FREQ_HORARIO, FREQUENCIA_HORARIO, HORARIO_FIXO,"
                  " NEXTRUN_JOB) VALUES (1, '1', 1, '1', 30, '08:00', ?)"_s,
                  {proxima});
        // From here on the database's time stands still at 08:10 until a test sets it again, so
        // elapsed test time has no effect on the results.
        db().setFixedClock(kAgora);
    }
    ~Fixture() { db::TRyApplicationContext::ResetForTesting(); }

    db::Database &db() { return t.db(); }
    // Reads without a WHERE, so it is meaningful only while the table holds the fixture's single
    // job. A null status comes back as an empty string.
    QString status() { return db().scalar(u"SELECT STATUS_JOB FROM AFVC_JOB"_s).toString(); }
    QDateTime proxima()
    {
        return db().scalar(u"SELECT NEXTRUN_JOB FROM AFVC_AGENDAMENTO_JOB"_s).toDateTime();
    }
    // The table name is joined to the SQL text because a bound parameter can stand for a value but
    // not for a table.
    int contagem(const QString &tabela)
    {
        return db().scalar(u"SELECT COUNT(*) FROM "_s + tabela).toInt();
    }
};

// From a list the audit row repeats the job as last audited (its name then, not now) with the
// block or unblock; the other routine column stays null.
TEST(TdmServAuto, BlockAndUnblockFromAListRepeatTheNewestAuditRow)
{
    // Both origins are crossed with both actions: status 1 goes to 3 on a block and back to 1 on
    // an unblock, and the origin's text must land in the one column that matches the action.
    const struct {
        OrigemJob origem;
        AcaoBloqueio acao;
        const char *statusInicial, *statusFinal, *bloqueio, *desbloqueio;
    } casos[] = {
        {OrigemJob::Agendamentos, AcaoBloqueio::Bloqueio, "1", "3", "AGENDAMENTOS", ""},
        {OrigemJob::Monitoramento, AcaoBloqueio::Bloqueio, "1", "3", "MONITORAMENTO", ""},
        {OrigemJob::Agendamentos, AcaoBloqueio::Desbloqueio, "3", "1", "", "AGENDAMENTOS"},
        {OrigemJob::Monitoramento, AcaoBloqueio::Desbloqueio, "3", "1", "", "MONITORAMENTO"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.bloqueio) + c.desbloqueio);
        Fixture f(QString::fromLatin1(c.statusInicial));
        // Seeds the audit row that the block or unblock will repeat.
        f.dm.GravaAuditoriaJob(OrigemJob::CadastroJobs, AcaoBloqueio::Nenhuma, 1);
        // Renaming after the seed separates the two possible sources: a row copied from the audit
        // still says CARGA, one read from the job would say CARGA NOVA.
        f.db().exec(u"UPDATE AFVC_JOB SET NOME = 'CARGA NOVA'"_s);
        // Moves the clock to 08:11, so the new audit row's time can be told from the seeded row's
        // 08:10.
        f.db().setFixedClock(kAgora.addSecs(60));
        EXPECT_EQ(f.dm.BloqueiaDesbloqueiaJob(c.origem, 1, 1, c.acao), std::nullopt);
        EXPECT_EQ(f.status(), QString::fromLatin1(c.statusFinal));
        // The seeded row plus exactly one new one. The checks below read the first result only,
        // which is the newest because the ids are sorted downwards.
        ASSERT_EQ(f.contagem(u"AFVC_JOB_AUDITORIA"_s), 2);
        QSqlQuery q = f.db().exec(
            u"SELECT ID_USUARIO, ID_USUARIO_NOME, ID_JOB, NOME, TIPO_JOB, STATUS_JOB, ID_SEGMENTO,"
            " LAST_LEN_DISTR, ID_PROCESSO_GET, COALESCE(FORM_BLOQ_JOB, ''),"
            " COALESCE(FORM_DESBLOQ_JOB, ''), DATA_HORA FROM AFVC_JOB_AUDITORIA"
            " ORDER BY ID_JOB_AUDITORIA DESC"_s);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 5);
        EXPECT_EQ(q.value(1).toString(), u"MARIA"_s);
        EXPECT_EQ(q.value(2).toInt(), 1);
        EXPECT_EQ(q.value(3).toString(), u"CARGA"_s);
        EXPECT_EQ(q.value(4).toString(), u"2"_s);
        EXPECT_EQ(q.value(5).toString(), QString::fromLatin1(c.statusFinal));
        EXPECT_EQ(q.value(6).toInt(), 7);
        EXPECT_DOUBLE_EQ(q.value(7).toDouble(), 1.25);
        // The job never had this process, and the copy must keep that as null instead of turning
        // it into 0.
        EXPECT_TRUE(q.value(8).isNull());
        // The query's COALESCE turns null into an empty string, so the case table can write the
        // unused routine column as "".
        EXPECT_EQ(q.value(9).toString(), QString::fromLatin1(c.bloqueio));
        EXPECT_EQ(q.value(10).toString(), QString::fromLatin1(c.desbloqueio));
        EXPECT_EQ(q.value(11).toDateTime(), kAgora.addSecs(60));
        // A block leaves the schedule alone; an unblock audits it.
        EXPECT_EQ(f.contagem(u"AFVC_AGENDAMENTO_JOB_AUDITORIA"_s),
                  c.acao == AcaoBloqueio::Desbloqueio ? 1 : 0);
    }
}

// The audit row of a block is made from the newest earlier one. With none to repeat no row is
// written, but the status still changes and the call still succeeds.
TEST(TdmServAuto, BlockingAJobNeverAuditedWritesNoJobAuditRow)
{
    Fixture f;
    EXPECT_EQ(f.dm.BloqueiaDesbloqueiaJob(OrigemJob::Agendamentos, 1, 1, AcaoBloqueio::Bloqueio),
              std::nullopt);
    EXPECT_EQ(f.status(), u"3"_s);
    EXPECT_EQ(f.contagem(u"AFVC_JOB_AUDITORIA"_s), 0);
}

// A register save names itself in the routine column of a status change since the newest
// audit row; without one, or without a change, both columns stay null.
TEST(TdmServAuto, ARegisterSaveTellsAStatusChangeSinceTheNewestAuditRow)
{
    // `anterior` is the status held by the earlier audit row, null for no such row. Only arriving
    // at 3 counts as a block and only 3 to 1 as an unblock: going from 3 to 2 leaves the blocked
    // status yet names no routine.
    const struct {
        const char *nome, *anterior, *status, *bloqueio, *desbloqueio;
    } casos[] = {
        {"never audited", nullptr, "3", "", ""},
        {"same status", "1", "1", "", ""},
        {"blocked", "1", "3", "CADASTRO JOBS", ""},
        {"unblocked", "3", "1", "", "CADASTRO JOBS"},
        {"to another status", "3", "2", "", ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        Fixture f;
        if (c.anterior) {
            // The first audit must be taken while the job still has the old status; the update
            // after this block then creates the difference that the second audit has to notice.
            f.db().exec(u"UPDATE AFVC_JOB SET STATUS_JOB = ?"_s, {QString::fromLatin1(c.anterior)});
            f.dm.GravaAuditoriaJob(OrigemJob::CadastroJobs, AcaoBloqueio::Nenhuma, 1);
        }
        f.db().exec(u"UPDATE AFVC_JOB SET STATUS_JOB = ?"_s, {QString::fromLatin1(c.status)});
        f.dm.GravaAuditoriaJob(OrigemJob::CadastroJobs, AcaoBloqueio::Nenhuma, 1);
        QSqlQuery q = f.db().exec(u"SELECT STATUS_JOB, COALESCE(FORM_BLOQ_JOB, ''),"
                                  " COALESCE(FORM_DESBLOQ_JOB, '') FROM AFVC_JOB_AUDITORIA"
                                  " ORDER BY ID_JOB_AUDITORIA DESC"_s);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QString::fromLatin1(c.status));
        EXPECT_EQ(q.value(1).toString(), QString::fromLatin1(c.bloqueio));
        EXPECT_EQ(q.value(2).toString(), QString::fromLatin1(c.desbloqueio));
    }
}

// An unknown job (99) and a blocked one may both be altered; only status 2 is refused.
// PermiteAlterarJob shows the message itself, so its callers need only test the result.
TEST(TdmServAuto, PermiteAlterarJobShowsTheRunningMessageOnly)
{
    Fixture f(u"2"_s);
    {
        // This recorder lives in its own block so that it is gone before the next one starts, and
        // each sees only the messages of its own calls.
        tarvo::testing::ScriptedMessages caixas;
        EXPECT_TRUE(f.dm.PermiteAlterarJob(99));
        EXPECT_TRUE(caixas.empty());
    }
    tarvo::testing::ScriptedMessages caixas;
    EXPECT_FALSE(f.dm.PermiteAlterarJob(1));
    EXPECT_EQ(caixas.texts(),
              QStringList{u"Job CARGA está em execução!\rAlteração não permitida!"_s});
    f.db().exec(u"UPDATE AFVC_JOB SET STATUS_JOB = '3'"_s);
    EXPECT_TRUE(f.dm.PermiteAlterarJob(1));
    // Still the one message from the refusal above: the permitted call added none.
    EXPECT_EQ(caixas.count(), 1);
}

// A job the register saved without a status is not running: it can be blocked.
TEST(TdmServAuto, AJobWithoutAStatusIsBlocked)
{
    Fixture f;
    // In SQL a null is neither equal to nor different from '2', so a plain comparison with the
    // running status would not pick out this row.
    f.db().exec(u"UPDATE AFVC_JOB SET STATUS_JOB = NULL"_s);
    EXPECT_EQ(f.dm.BloqueiaDesbloqueiaJob(OrigemJob::Agendamentos, 1, 1, AcaoBloqueio::Bloqueio),
              std::nullopt);
    EXPECT_EQ(f.status(), u"3"_s);
}

TEST(TdmServAuto, UnblockRecomputesAPastNextRunAndKeepsAFutureOne)
{
    // At 08:10 a next run of 07:10 or none at all becomes 08:30, the next half-hour slot counted
    // from 08:00. A future 09:10 is kept even though 08:30 would come sooner.
    const struct {
        const char *nome;
        QDateTime antes, depois;
    } casos[] = {
        {"past", kAgora.addSecs(-3600), QDateTime(QDate(2026, 3, 10), QTime(8, 30))},
        {"never set", QDateTime(), QDateTime(QDate(2026, 3, 10), QTime(8, 30))},
        {"future", kAgora.addSecs(3600), kAgora.addSecs(3600)},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // The job starts blocked, as an unblock expects, with the case's time as its stored next
        // run.
        Fixture f(u"3"_s, c.antes);
        EXPECT_EQ(
            f.dm.BloqueiaDesbloqueiaJob(OrigemJob::Monitoramento, 1, 1, AcaoBloqueio::Desbloqueio),
            std::nullopt);
        EXPECT_EQ(f.proxima(), c.depois);
        QSqlQuery q = f.db().exec(
            u"SELECT ID_AGENDAMENTO, ID_JOB, TIPO_PERIODICIDADE, FREQUENCIA_HORARIO, HORARIO_FIXO,"
            " NEXTRUN_JOB, FORM_SET_NEXRUN, ID_USUARIO FROM AFVC_AGENDAMENTO_JOB_AUDITORIA"_s);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 1);
        EXPECT_EQ(q.value(1).toInt(), 1);
        EXPECT_EQ(q.value(2).toString(), u"1"_s);
        EXPECT_EQ(q.value(3).toInt(), 30);
        EXPECT_EQ(q.value(4).toString(), u"08:00"_s);
        // The audit row carries the time after the unblock, so the schedule has to be updated
        // before it is copied to the audit.
        EXPECT_EQ(q.value(5).toDateTime(), c.depois);
        EXPECT_EQ(q.value(6).toString(), u"MONITORAMENTO"_s);
        EXPECT_EQ(q.value(7).toInt(), 5);
        // One audit row per unblock, also in the "future" case where the time did not move.
        EXPECT_FALSE(q.next());
    }
}

// Run-now does not start the job. It moves the schedule's next run to 08:11, outside the half-hour
// slots, and leaves the job's status at 1.
TEST(TdmServAuto, RunNowIsTheServersTimePlusOneMinuteWithOneScheduleAuditRow)
{
    Fixture f;
    EXPECT_EQ(f.dm.ExecutaAgora(OrigemJob::Agendamentos, 1), std::nullopt);
    EXPECT_EQ(f.proxima(), kAgora.addSecs(60));
    // Joining the two columns checks both at once, and a null in either would make the whole text
    // null. The routine is written AGENDAMENTO here, while a block from the same list writes
    // AGENDAMENTOS.
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT FORM_SET_NEXRUN || ' ' || ID_AGENDAMENTO"
                          " FROM AFVC_AGENDAMENTO_JOB_AUDITORIA"_s)
                  .toString(),
              u"AGENDAMENTO 1"_s);
    EXPECT_EQ(f.contagem(u"AFVC_AGENDAMENTO_JOB_AUDITORIA"_s), 1);
    EXPECT_EQ(f.status(), u"1"_s);
}

// A running or blocked job is refused with its message and nothing changes.
TEST(TdmServAuto, RefusedOperationsAnswerTheirMessageAndChangeNothing)
{
    const QString emExecucao = u"Job CARGA está em execução!\rAlteração não permitida!"_s;
    const QString bloqueada = u"A job deste agendamento está bloqueada. Operação cancelada!"_s;
    const struct {
        const char *nome, *status;
        // Takes the module as an argument because the table is built before the fixtures are: each
        // case runs on the module of its own Fixture.
        std::function<std::optional<QString>(TdmServAuto &)> operacao;
        QString mensagem;
    } casos[] = {
        {"block a running job", "2",
         [](TdmServAuto &dm) {
             return dm.BloqueiaDesbloqueiaJob(OrigemJob::Agendamentos, 1, 1,
                                              AcaoBloqueio::Bloqueio);
         },
         emExecucao},
        {"unblock a running job", "2",
         [](TdmServAuto &dm) {
             return dm.BloqueiaDesbloqueiaJob(OrigemJob::Monitoramento, 1, 1,
                                              AcaoBloqueio::Desbloqueio);
         },
         emExecucao},
        {"run a running job now", "2",
         [](TdmServAuto &dm) { return dm.ExecutaAgora(OrigemJob::Agendamentos, 1); }, emExecucao},
        {"run a blocked job now", "3",
         [](TdmServAuto &dm) { return dm.ExecutaAgora(OrigemJob::Agendamentos, 1); }, bloqueada},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // A past next run makes the later check meaningful: an unblock would have moved it to
        // 08:30 and a run-now to 08:11, so finding 07:10 proves that nothing was written.
        const QDateTime proxima = kAgora.addSecs(-3600);
        Fixture f(QString::fromLatin1(c.status), proxima);
        EXPECT_EQ(c.operacao(f.dm), std::optional<QString>(c.mensagem));
        EXPECT_EQ(f.status(), QString::fromLatin1(c.status));
        EXPECT_EQ(f.proxima(), proxima);
        EXPECT_EQ(f.contagem(u"AFVC_JOB_AUDITORIA"_s), 0);
        EXPECT_EQ(f.contagem(u"AFVC_AGENDAMENTO_JOB_AUDITORIA"_s), 0);
    }
}

TEST(TdmServAuto, WithoutTheSchedulesAlterRightNoOperationRuns)
{
    // The first pass has no rights row, the second has one that denies the right. Both must be
    // refused alike.
    for (const QString &alterar : {QString(), u"N"_s}) {
        SCOPED_TRACE(alterar.toStdString());
        Fixture f(u"1"_s, kAgora.addSecs(-3600), alterar);
        // A missing right is thrown, unlike the refusals for a running or blocked job, which are
        // returned as text. A caller that only looks at the returned message would not notice it.
        EXPECT_THROW(
            f.dm.BloqueiaDesbloqueiaJob(OrigemJob::Agendamentos, 1, 1, AcaoBloqueio::Bloqueio),
            Error);
        EXPECT_THROW(
            f.dm.BloqueiaDesbloqueiaJob(OrigemJob::Agendamentos, 1, 1, AcaoBloqueio::Desbloqueio),
            Error);
        EXPECT_THROW(f.dm.ExecutaAgora(OrigemJob::Monitoramento, 1), Error);
        EXPECT_EQ(f.status(), u"1"_s);
        EXPECT_EQ(f.proxima(), kAgora.addSecs(-3600));
        // Counts can't be negative, so a sum of 0 means that both audit tables are empty.
        EXPECT_EQ(f.contagem(u"AFVC_JOB_AUDITORIA"_s) +
                      f.contagem(u"AFVC_AGENDAMENTO_JOB_AUDITORIA"_s),
                  0);
    }
}

// The audit keeps 30 characters of the user's name: a longer one is refused, not cut.
TEST(TdmServAuto, AUserNameLongerThanTheAuditColumnIsRefusedByName)
{
    Fixture f(u"1"_s);
    db::TRyApplicationContextUserData usuario;
    // The current data is read first and only the name replaced, because the company and user code
    // are still needed to find the rights row.
    db::TRyApplicationContext::GetUserData(usuario);
    // One character more than the column holds, the smallest name that must be refused.
    usuario.name = QString(31, u'M');
    db::TRyApplicationContext::SetUserData(usuario);
    try {
        f.dm.BloqueiaDesbloqueiaJob(OrigemJob::Agendamentos, 1, 1, AcaoBloqueio::Bloqueio);
        // Reached only if the call did not throw; without this line the test would pass in
        // silence.
        ADD_FAILURE() << "blocked";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(u"Valor longo demais para a coluna ID_USUARIO_NOME"_s))
            << e.message().toStdString();
    }
    // The status change went with the refused audit row.
    EXPECT_EQ(f.status(), u"1"_s);
    EXPECT_EQ(f.contagem(u"AFVC_JOB_AUDITORIA"_s), 0);
}

TEST(TdmServAuto, HoldsTheSegmentationDatasetsOnItsConnection)
{
    Fixture f;
    // Compares addresses, not contents: the segmentation module must use the very same connection
    // object, so that its queries take part in the same transactions.
    EXPECT_EQ(&f.dm.Segmentacao.db(), &f.db());
    f.db().exec(u"INSERT INTO AFVC_SEGMENTOS (NOME) VALUES ('TOTAL'), ('DIA')"_s);
    f.dm.Segmentacao.PesquisaSegmentos({.todos = true});
    // An ASSERT, since counting the rows means nothing unless the search opened the dataset.
    ASSERT_TRUE(f.dm.Segmentacao.adodtsAFVC_Segmentos.Active());
    EXPECT_EQ(f.dm.Segmentacao.adodtsAFVC_Segmentos.RecordCount(), 2);
}

TEST(TdmServAuto, CalculaNextRunAgendamentoOfNoScheduleIsNull)
{
    Fixture f;
    EXPECT_TRUE(f.dm.CalculaNextRunAgendamento(0).isNull());
    EXPECT_TRUE(f.dm.CalculaNextRunAgendamento(99).isNull());
    // The stored next run is 09:10, yet the answer is 08:30: the calculation uses the schedule's
    // rule and the clock, not the time already stored.
    EXPECT_EQ(f.dm.CalculaNextRunAgendamento(1), QDateTime(QDate(2026, 3, 10), QTime(8, 30)));
}

// The executor starts the job on its own connection between the window's check and the block:
// the block waits for the job's row, then finds the job running.
TEST(TdmServAuto, ABlockWhileTheServiceStartsTheJobIsRefused)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Fixture f;
    // The two flags fix the order of the threads: station 1 checks the job and sets `conferida`,
    // station 0 then starts the job and sets `iniciada`, and only then does station 1 try to
    // block. They are atomic because each is written by one thread while the other polls it.
    std::atomic<bool> conferida{false}, iniciada{false};
    std::optional<QString> recusa;
    bool permitida = false;
    tarvo::testing::onTwoWorkstations(f.t, u"job"_s, [&](int estacao, db::Database &db) {
        if (estacao == 0) {
            while (!conferida)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // The transaction stays open past the flag, so the job's row is changed and locked but
            // not yet committed when station 1 goes on.
            db::Transaction tx(db);
            testing::ExecutorServicosFake(db).IniciaJob(1);
            iniciada = true;
            // Gives the other station time to reach the locked row. If the commit came at once,
            // the block could find the job already running without ever having to wait.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            tx.commit();
            return;
        }
        // Built on this station's own connection; the fixture's module uses another one and would
        // not show the conflict between the two.
        TdmServAuto dm(db);
        // The job is still waiting at this point, so the check passes. That answer is out of date
        // by the time of the block, which is why the block has to check again itself.
        permitida = dm.PermiteAlterarJob(1);
        conferida = true;
        while (!iniciada)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        recusa = dm.BloqueiaDesbloqueiaJob(OrigemJob::Agendamentos, 1, 1, AcaoBloqueio::Bloqueio);
    });
    EXPECT_TRUE(permitida);
    EXPECT_EQ(recusa, std::optional<QString>(mensagemJobEmExecucao(u"CARGA"_s)));
    // The start survives: the block did not overwrite status 2 with 3 after its wait.
    EXPECT_EQ(f.status(), u"2"_s);
    EXPECT_EQ(f.contagem(u"AFVC_JOB_AUDITORIA"_s), 0);
}

} // namespace
} // namespace tarvo::salesforce

TEST(TdmServAuto, TheListsHoldTheirRowsAndTheJobsCodesReadAsText)
{
    Fixture f;
    db::Database &db = f.db();
    // ALERTA uses codes that have a text. OUTRO has type 9, situation 7 and no status, for which
    // the translated columns must come out empty.
    db.exec(u"INSERT INTO AFVC_JOB (NOME, TIPO_JOB, SITUACAO_JOB, STATUS_JOB) VALUES"
            " ('ALERTA', '4', '2', '3'), ('OUTRO', '9', '7', NULL)"_s);
    // Inserted out of order and with different lengths: sorted as text they would read 02, 10, 9,
    // while the list must give the numeric order 02, 9, 10.
    for (const char16_t *pda : {u"10", u"9", u"02"})
        db.exec(u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, MODELO) VALUES (1, ?, 'PALM')"_s,
                {QString::fromUtf16(pda)});
    // The second row belongs to company 2 and must not show up, as the logged-in user is in
    // company 1.
    db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 3, 'MATRIZ'),"
            " (2, 4, 'OUTRA')"_s);
    db.exec(u"INSERT INTO AFVC_DATASETEXTERNO (NOME, TIPO_DATASETEXTERNO) VALUES ('EXT', 5)"_s);
    // The execution type decides the list: 1 puts CARGA EXT in the Get list, 2 puts CAPTURA in the
    // Put list.
    db.exec(u"INSERT INTO AFVC_PROCESSOCARGA (NOME, ID_DATASETEXT, TIPO_EXECUCAO) VALUES"
            " ('CARGA EXT', 1, 1), ('CAPTURA', NULL, 2)"_s);
    f.dm.AbreListas();
    // Collects one column over all rows and leaves the dataset at its end. The values are trimmed
    // so that padding in fixed-width columns doesn't matter.
    auto coluna = [](db::Dataset &d, const QString &nome) {
        QStringList out;
        for (d.First(); !d.Eof(); d.Next())
            out << d.FieldByName(nome).AsString().trimmed();
        return out;
    };
    EXPECT_EQ(coluna(f.dm.adodtslckPDASup, u"ID_PDA"_s), (QStringList{u"02"_s, u"9"_s, u"10"_s}));
    EXPECT_EQ(coluna(f.dm.adodtslckFiliais, u"COD_DIV"_s), QStringList{u"3"_s});
    EXPECT_EQ(coluna(f.dm.adodtslckProcessoGet, u"OBRIGA_FILIAL"_s), QStringList{u"N"_s});
    EXPECT_EQ(coluna(f.dm.adodtslckProcessoPut, u"NOME"_s), QStringList{u"CAPTURA"_s});
    // Insertion order, not alphabetical, which would put ALERTA first.
    EXPECT_EQ(coluna(f.dm.adodtslckJobs, u"NOME"_s),
              (QStringList{u"CARGA"_s, u"ALERTA"_s, u"OUTRO"_s}));
    db::Dataset &jobs = f.dm.adodtsAFVC_Job;
    jobs.Open();
    // One entry for each job in the same order: type 2, situation 1 and status 1 of CARGA read as
    // DISTRIBUIÇÃO, ATIVO and AGUARDANDO.
    const QStringList esperado[] = {{u"DISTRIBUIÇÃO"_s, u"ATIVO"_s, u"AGUARDANDO"_s},
                                    {u"ALERTA"_s, u"INATIVO"_s, u"BLOQUEADO"_s},
                                    {QString(), QString(), QString()}};
    int linha = 0;
    for (jobs.First(); !jobs.Eof(); jobs.Next(), ++linha)
        EXPECT_EQ((QStringList{jobs.FieldByName(u"TRAD_TIPO_JOB"_s).AsString(),
                               jobs.FieldByName(u"TRAD_SIT_JOB"_s).AsString(),
                               jobs.FieldByName(u"TRAD_STATUS_JOB"_s).AsString()}),
                  esperado[linha])
            << linha;
    // Without this count an empty dataset would pass, because the loop would compare nothing.
    EXPECT_EQ(linha, 3);
}
