/*
 * Checks how job schedules are validated, stored, audited, recalculated, deleted and searched,
 * against a test database with a fixed clock. GravaAgendamento is the centre: it returns either a
 * recusa or the key of the stored schedule, with which LeAgendamentoJob reads the row back. The
 * helpers diario and semanal build complete or deliberately incomplete schedules from a few
 * arguments. The logged-in user lives in a static context, so each Fixture clears it on entry and
 * exit. Refusals come back as values, while a failing write is thrown as Error.
 */
#include "salesforce/cadastro_agendamento.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"
#include "salesforce/salesforce_schema.h"
#include "salesforce/tdm_serv_auto.h"
#include "salesforce/tests/executor_servicos_fake.h"

#include <QSqlQuery>

#include <numeric>
#include <vector>

#include <gtest/gtest.h>

namespace tarvo::salesforce {
namespace {

using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

// Tuesday 10/03/2026 08:10 on the server; job 1 waiting, logged-in user 5.
const QDateTime kAgora(QDate(2026, 3, 10), QTime(8, 10));

// Member t creates the schemas ahead of the constructor body, which can then add the user and the
// job that the tests take for granted.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, registerSalesforceSchema}};

    Fixture()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 5;
        usuario.name = u"MARIA"_s;
        db::TRyApplicationContext::SetUserData(usuario);
        // The table is still empty, so this job takes ID_JOB 1, the number that diario writes into
        // its schedules.
        db().exec(u"INSERT INTO AFVC_JOB (NOME, TIPO_JOB, SITUACAO_JOB, STATUS_JOB)"
                  " VALUES ('CARGA', '1', '1', '1')"_s);
        // Past and future are now decided against 08:10 on that day and not against the real time,
        // so the results do not change with the date of the run.
        db().setFixedClock(kAgora);
    }
    ~Fixture() { db::TRyApplicationContext::ResetForTesting(); }
    db::Database &db() { return t.db(); }
    // The name is joined into the SQL because identifiers cannot be bound.
    int contagem(const QString &tabela)
    {
        return db().scalar(u"SELECT COUNT(*) FROM "_s + tabela).toInt();
    }
};

// Gives a schedule for job 1 with no weekday marked and the next run at 09:10, an hour after the
// clock. A frequency of 0 counts as missing in the checks below.
AgendamentoJob diario(std::optional<int> execucao, const QString &tipo, std::optional<int> passo,
                      const QString &fixo = QString())
{
    AgendamentoJob a;
    a.ID_JOB = 1;
    a.TIPO_PERIODICIDADE = u"1"_s;
    a.FREQUENCIA_EXECUCAO = execucao;
    a.TIPO_FREQ_HORARIO = tipo;
    a.FREQUENCIA_HORARIO = passo;
    a.HORARIO_FIXO = fixo;
    a.SEMANAL.fill(u"N"_s);
    a.NEXTRUN_JOB = kAgora.addSecs(3600);
    return a;
}

// Position 0 is Monday, so 2 stands for Wednesday and 3 for Thursday. A negative dia marks no day;
// otherwise it must lie in 0 to 6.
AgendamentoJob semanal(const QString &fixo, int dia)
{
    AgendamentoJob a = diario(std::nullopt, u"3"_s, std::nullopt, fixo);
    a.TIPO_PERIODICIDADE = u"2"_s;
    if (dia >= 0)
        a.SEMANAL[dia] = u"S"_s;
    return a;
}

TEST(CadastroAgendamento, TheChecksOfASaveInTheirOrder)
{
    Fixture f;
    AgendamentoJob semJob = diario(1, u"1"_s, 30);
    semJob.ID_JOB = 0;
    AgendamentoJob semProxima = diario(1, u"1"_s, 30);
    semProxima.NEXTRUN_JOB = {};
    AgendamentoJob expirada = diario(1, u"1"_s, 30);
    // One minute before the clock, 08:09. The same record appears twice among the cases: refused
    // as new, accepted as a change, so an existing schedule can be edited although its next run
    // has passed.
    expirada.NEXTRUN_JOB = kAgora.addSecs(-60);
    // A nullptr message means that the schedule is accepted. Each refused case breaks a single
    // rule, so the message shows which check answered.
    const struct {
        const char *nome;
        AgendamentoJob agenda;
        bool novo;
        const char *mensagem;
    } casos[] = {
        {"no job", semJob, true, "Informe o Job para agendamento!"},
        {"no next run", semProxima, true, "Preencha Data e Hora do Next Run!"},
        {"a minute past", expirada, true,
         "Next Run informado já expirou. Informe um valor futuro válido!"},
        {"a changed schedule's past next run", expirada, false, nullptr},
        {"no execution frequency", diario(0, u"1"_s, 30), true,
         "Informe a frequência de execução!"},
        {"no time frequency", diario(1, u"2"_s, 0), true, "Informe a frequência de horário!"},
        {"daily without fixed time", diario(1, u"3"_s, std::nullopt), true,
         "Informe o horário fixo para execução!"},
        {"weekly without fixed time", semanal(QString(), 0), true,
         "Informe o horário fixo para execução!"},
        {"weekly without a day", semanal(u"06:00"_s, -1), true,
         "Informe ao menos um dia para execução semanal!"},
        {"weekly", semanal(u"06:00"_s, 3), true, nullptr},
        {"daily by minutes", diario(1, u"1"_s, 30), true, nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const auto recusa = ValidaAgendamento(f.db(), c.agenda, c.novo);
        // Acceptance is turned into an empty string, so both outcomes go through one comparison.
        EXPECT_EQ(recusa ? recusa->mensagem : QString(),
                  c.mensagem ? QString::fromUtf8(c.mensagem) : QString());
    }
}

TEST(CadastroAgendamento, EachKindIsStoredInItsForm)
{
    // Filled with values that a single run has no use for: two frequencies, a unit, a fixed time
    // and a weekday. Saving is expected to drop them all.
    AgendamentoJob unico = diario(3, u"1"_s, 30, u"06:00"_s);
    unico.TIPO_PERIODICIDADE = u"0"_s;
    unico.SEMANAL[2] = u"S"_s;
    // A fixed time without a unit keeps its 07:00 and its execution frequency 2, but loses the
    // step 15.
    AgendamentoJob fixoSemTipo = diario(2, QString(), 15, u"07:00"_s);
    AgendamentoJob comDias = diario(1, u"1"_s, 30);
    comDias.SEMANAL[0] = u"S"_s;
    // Weekly saving fills in type 3 where it was left empty and drops the frequencies 4 and 9; day
    // 4 is kept and reads back as NNNNSNN.
    AgendamentoJob semana = semanal(u"06:00"_s, 4);
    semana.FREQUENCIA_EXECUCAO = 4;
    semana.FREQUENCIA_HORARIO = 9;
    semana.TIPO_FREQ_HORARIO = QString();
    const struct {
        const char *nome;
        AgendamentoJob entrada;
        std::optional<int> execucao;
        const char *tipo;
        std::optional<int> passo;
        const char *fixo;
        const char *dias;
    } casos[] = {
        {"one run", unico, std::nullopt, "", std::nullopt, "", "NNNNNNN"},
        {"daily fixed, no unit", fixoSemTipo, 2, "", std::nullopt, "07:00", "NNNNNNN"},
        {"daily by minutes", comDias, 1, "1", 30, "", "NNNNNNN"},
        {"weekly", semana, std::nullopt, "3", std::nullopt, "06:00", "NNNNSNN"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // Built inside the loop, so each case writes into a fresh database.
        Fixture f;
        const ResultadoGravaAgendamento r = GravaAgendamento(f.db(), c.entrada);
        ASSERT_EQ(r.recusa, std::nullopt);
        const std::optional<AgendamentoJob> lido = LeAgendamentoJob(f.db(), r.ID_AGENDAMENTO);
        // ASSERT rather than EXPECT, because the optional is dereferenced right below.
        ASSERT_TRUE(lido);
        EXPECT_EQ(lido->FREQUENCIA_EXECUCAO, c.execucao);
        EXPECT_EQ(lido->TIPO_FREQ_HORARIO, QString::fromLatin1(c.tipo));
        EXPECT_EQ(lido->FREQUENCIA_HORARIO, c.passo);
        EXPECT_EQ(lido->HORARIO_FIXO, QString::fromLatin1(c.fixo));
        EXPECT_EQ(QStringList(lido->SEMANAL.begin(), lido->SEMANAL.end()).join(QString()),
                  QString::fromLatin1(c.dias));
    }
}

// The audit follows the store in the same transaction, so it names the new schedule.
TEST(CadastroAgendamento, ANewScheduleIsAuditedWithItsRealKey)
{
    Fixture f;
    // A schedule inserted directly takes key 1. The saved one then gets 2, which differs from
    // ID_JOB 1, so an audit row that mixed up the two numbers would be caught.
    f.db().exec(u"INSERT INTO AFVC_AGENDAMENTO_JOB (ID_JOB, TIPO_PERIODICIDADE) VALUES (1, '0')"_s);
    const ResultadoGravaAgendamento r = GravaAgendamento(f.db(), diario(1, u"1"_s, 30));
    EXPECT_EQ(r.ID_AGENDAMENTO, 2);
    QSqlQuery q = f.db().exec(u"SELECT ID_AGENDAMENTO, ID_JOB, FREQUENCIA_HORARIO, NEXTRUN_JOB,"
                              " FORM_SET_NEXRUN, ID_USUARIO FROM AFVC_AGENDAMENTO_JOB_AUDITORIA"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toInt(), 30);
    EXPECT_EQ(q.value(3).toDateTime(), kAgora.addSecs(3600));
    EXPECT_EQ(q.value(4).toString(), u"CADASTRO AGENDAMENTO"_s);
    EXPECT_EQ(q.value(5).toInt(), 5);
    // One audit row and no more: the schedule inserted by hand left none.
    EXPECT_FALSE(q.next());
}

TEST(CadastroAgendamento, AFailingAuditLeavesNoScheduleAndARunningJobIsNotScheduled)
{
    Fixture f;
    {
        // falha lives until the end of this block and makes the write to the audit table fail. The
        // schedule alone could have been stored, so the count of 0 below shows that it was rolled
        // back with its audit.
        tarvo::testing::FalhaAoGravar falha(f.db(), u"AFVC_AGENDAMENTO_JOB_AUDITORIA"_s,
                                            u"auditoria fora"_s);
        EXPECT_THROW(GravaAgendamento(f.db(), diario(1, u"1"_s, 30)), Error);
    }
    EXPECT_EQ(f.contagem(u"AFVC_AGENDAMENTO_JOB"_s), 0);
    testing::ExecutorServicosFake(f.db()).IniciaJob(1);
    EXPECT_EQ(GravaAgendamento(f.db(), diario(1, u"1"_s, 30)).recusa,
              std::optional<QString>(mensagemJobEmExecucao(u"CARGA"_s)));
    // Counts cannot be negative, so a sum of 0 means that both tables are empty.
    EXPECT_EQ(f.contagem(u"AFVC_AGENDAMENTO_JOB"_s) + f.contagem(u"AFVC_AGENDAMENTO_JOB_AUDITORIA"_s),
              0);
}

TEST(CadastroAgendamento, AChangedScheduleOffersItsRecomputedNextRunButASingleRunNever)
{
    Fixture f;
    // Weekly on Thursdays at 06:00; its next run as stored: Thursday 12/03.
    AgendamentoJob a = semanal(u"06:00"_s, 3);
    a.NEXTRUN_JOB = QDateTime(QDate(2026, 3, 12), QTime(6, 0));
    // The returned key is put into a, so the later calls concern the stored schedule.
    a.ID_AGENDAMENTO = GravaAgendamento(f.db(), a).ID_AGENDAMENTO;
    EXPECT_EQ(NextRunRecalculado(f.db(), a), std::nullopt);
    // Moving the mark from Thursday to Wednesday brings the run forward: seen from Tuesday 10/03
    // 08:10, the next Wednesday at 06:00 is 11/03. NextRunRecalculado merely offers that date; a
    // keeps its old one unless the caller assigns the new one.
    a.SEMANAL[3] = u"N"_s;
    a.SEMANAL[2] = u"S"_s; // Wednesday 11/03
    EXPECT_EQ(NextRunRecalculado(f.db(), a),
              std::optional<QDateTime>(QDateTime(QDate(2026, 3, 11), QTime(6, 0))));
    // Kept: the weekdays are saved with the old next run.
    GravaAgendamento(f.db(), a);
    EXPECT_EQ(LeAgendamentoJob(f.db(), a.ID_AGENDAMENTO)->NEXTRUN_JOB,
              QDateTime(QDate(2026, 3, 12), QTime(6, 0)));
    // Still carries the weekday and fixed time of the weekly schedule, yet periodicity 0 is enough
    // to get no proposal.
    AgendamentoJob unico = a;
    unico.TIPO_PERIODICIDADE = u"0"_s;
    EXPECT_EQ(NextRunRecalculado(f.db(), unico), std::nullopt);
}

TEST(CadastroAgendamento, AJobWithSchedulesOrRunningIsNotDeleted)
{
    Fixture f;
    const int agenda = GravaAgendamento(f.db(), diario(1, u"1"_s, 30)).ID_AGENDAMENTO;
    EXPECT_EQ(ExcluiJob(f.db(), 1),
              std::optional<QString>(
                  u"Job já possui vínculo com agendamento(s). Exclusão não permitida!"_s));
    testing::ExecutorServicosFake(f.db()).IniciaJob(1);
    EXPECT_EQ(ExcluiAgendamento(f.db(), agenda),
              std::optional<QString>(mensagemJobEmExecucao(u"CARGA"_s)));
    // Two obstacles hold now, a linked schedule and a running job. The message about the running
    // job wins, so that check comes before the one for linked schedules.
    EXPECT_EQ(ExcluiJob(f.db(), 1), std::optional<QString>(mensagemJobEmExecucao(u"CARGA"_s)));
    // Puts the job back to the waiting status the fixture gave it. The schedule then has to go
    // before the job, as its link would block the deletion again.
    f.db().exec(u"UPDATE AFVC_JOB SET STATUS_JOB = '1'"_s);
    EXPECT_EQ(ExcluiAgendamento(f.db(), agenda), std::nullopt);
    EXPECT_EQ(ExcluiJob(f.db(), 1), std::nullopt);
    EXPECT_EQ(f.contagem(u"AFVC_JOB"_s), 0);
}

TEST(CadastroAgendamento, TheListSearchesTheChosenColumnWithBoundText)
{
    Fixture f;
    // Schedules 1 to 11 of job 1 "CARGA", 12 of job 2, the job of alert 7.
    f.db().exec(u"INSERT INTO AFVC_JOB (NOME, TIPO_JOB, SITUACAO_JOB, STATUS_JOB, COD_ALERTA)"
                " VALUES ('ALERTA 50% VENDAS', '4', '1', '1', 7)"_s);
    // Number 12 alone belongs to job 2. The next runs rise by one day per schedule, so ordering by
    // key and by next run give the same list here.
    for (int i = 1; i <= 12; ++i)
        f.db().exec(u"INSERT INTO AFVC_AGENDAMENTO_JOB (ID_JOB, TIPO_PERIODICIDADE, NEXTRUN_JOB)"
                    " VALUES (?, '0', ?)"_s,
                    {i == 12 ? 2 : 1, kAgora.addDays(i)});
    std::vector<int> carga(11);
    std::iota(carga.begin(), carga.end(), 1);
    using C = CampoPesquisaAgendamento;
    // After column and text come three optional settings: partial match, on by default; listing
    // without regard to the text; and an alert number that narrows the result.
    struct Caso {
        PesquisaCadAgendamento pesquisa;
        std::vector<int> esperados;
    };
    // A partial search for 2 finds 2 and 12, an exact one just 2. The percent sign counts as plain
    // text: 50% finds the alert job, while A%V, which as a LIKE pattern would match ALERTA 50%
    // VENDAS, finds nothing. Case is ignored in a partial search and respected in an exact one.
    // The letter A occurs in both job names, but alert 7 leaves schedule 12 alone.
    const std::vector<Caso> casos = {
        {{C::IdAgendamento, u"2"_s}, {2, 12}},
        {{C::IdAgendamento, u"2"_s, false}, {2}},
        {{C::IdJob, u"2"_s, false}, {12}},
        {{C::IdJob, u"x"_s, false}, {}},
        {{C::NomeJob, u"vendas"_s}, {12}},
        {{C::NomeJob, u"50%"_s}, {12}},
        {{C::NomeJob, u"A%V"_s}, {}},
        {{C::NomeJob, u"' OR '1'='1"_s}, {}},
        {{C::NomeJob, u"CARGA"_s, false}, carga},
        {{C::NomeJob, u"carga"_s, false}, {}},
        {{C::NomeJob, u"zzz"_s, true, true}, [&] {
             // A copy, so carga stays at 1 to 11.
             auto todos = carga;
             todos.push_back(12);
             return todos;
         }()},
        {{C::NomeJob, u"zzz"_s, true, true, 7}, {12}},
        {{C::NomeJob, u"A"_s, true, false, 7}, {12}},
    };
    for (const Caso &c : casos) {
        std::vector<int> achados;
        for (const LinhaCadAgendamento &l : ListaCadAgendamentos(f.db(), c.pesquisa))
            achados.push_back(l.ID_AGENDAMENTO);
        // Vectors compare element by element, so the ascending order of the list is checked as
        // well.
        EXPECT_EQ(achados, c.esperados) << c.pesquisa.texto.toStdString();
    }
    const auto doze = ListaCadAgendamentos(f.db(), {C::IdAgendamento, u"12"_s, false});
    ASSERT_EQ(doze.size(), 1u);
    EXPECT_EQ(doze[0].ID_JOB, 2);
    EXPECT_EQ(doze[0].NOME, u"ALERTA 50% VENDAS"_s);
    EXPECT_EQ(doze[0].NEXTRUN_JOB, kAgora.addDays(12));
    // The schedule was inserted without a last run, which must read back as a null date.
    EXPECT_TRUE(doze[0].LASTRUN_JOB.isNull());
}

} // namespace
} // namespace tarvo::salesforce
