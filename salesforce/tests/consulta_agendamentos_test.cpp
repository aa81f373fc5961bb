/*
 * Runs the schedule, audit and run-monitor queries against a small seeded database and compares
 * ids, display texts, names and column order with fixed expectations. Each test builds its own
 * fixture, so the rows a test adds or updates do not reach the next one. Row order is part of most
 * expectations, because result ids are gathered into lists as they come and compared whole. The
 * last test looks at the statements themselves and fails if the monitor's day is read by scanning
 * a big table.
 */
#include "salesforce/consulta_agendamentos.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "salesforce/salesforce_schema.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace tarvo::salesforce {
namespace {

using namespace Qt::StringLiterals;
using Args = PRC_AFVC_CONS_AGENDAMENTOS_Args;

// Jobs 1 "CARGA DIARIA" (load, active, waiting) with schedules 1 daily and 2 weekly (Monday),
// 2 "DISTRIB_50%" (distribution, inactive, blocked) with 3 once, 3 "DISTRIBX50Y"
// (distribution, active, running) with 4 daily.
struct Fixture {
    // Declared as a member so that the tables of both schemas exist before the constructor body
    // inserts into them.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerSalesforceSchema}};

    Fixture()
    {
        // No ids are given, so the tests count on them following insertion order, 1 to 3. The last
        // two names are alike on purpose: as a raw LIKE pattern B_50% would match both, with _
        // standing for X and % for Y.
        t.db().exec(u"INSERT INTO AFVC_JOB (NOME, TIPO_JOB, SITUACAO_JOB, STATUS_JOB) VALUES"
                    " ('CARGA DIARIA', '1', '1', '1'), ('DISTRIB_50%', '2', '2', '3'),"
                    " ('DISTRIBX50Y', '2', '1', '2')"_s);
        // The first column refers to the jobs by those generated ids. The weekly schedule has
        // Monday set, and the one-time schedule has no hour frequency, which gives the later tests
        // a null code to translate.
        t.db().exec(u"INSERT INTO AFVC_AGENDAMENTO_JOB (ID_JOB, TIPO_PERIODICIDADE,"
                    " TIPO_FREQ_HORARIO, HORARIO_FIXO, SEMANAL_SEG, SEMANAL_TER) VALUES"
                    " (1, '1', '1', '08:00', 'N', 'N'), (1, '2', '3', '06:00', 'S', 'N'),"
                    " (2, '0', NULL, NULL, 'N', 'N'), (3, '1', '2', '07:00', 'N', 'N')"_s);
    }

    // Keeps just the ids, in the order of the result, so comparing the lists checks the sorting as
    // well as the selection.
    QList<int> agendamentos(const Args &a)
    {
        const db::RowSet r = PRC_AFVC_CONS_AGENDAMENTOS(t.db(), a);
        QList<int> ids;
        for (qsizetype i = 0; i < r.size(); ++i)
            ids << r.value(i, u"ID_AGENDAMENTO"_s).toInt();
        return ids;
    }
};

// Starts from default arguments and lets the callable set the filters of one case, so whatever a
// case does not mention stays absent.
Args com(auto &&preenche)
{
    Args a;
    preenche(a);
    return a;
}

TEST(ConsultaAgendamentos, ZeroAndAbsentFiltersListEveryScheduleAndEachFilterNarrowsIt)
{
    Fixture f;
    const struct {
        const char *nome;
        Args args;
        QList<int> esperados;
    } casos[] = {
        {"no filter", Args{}, {1, 2, 3, 4}},
        {"job", com([](Args &a) { a.PID_JOB = 1; }), {1, 2}},
        {"schedule", com([](Args &a) { a.PID_AGENDAMENTO = 3; }), {3}},
        {"name by likeness",
         com([](Args &a) {
             // S turns the name filter into a search for a part of the name. Without it the whole
             // name must match, which is why DISTRIB alone finds nothing in a later case.
             a.PSEMELHANCA = u"S"_s;
             a.PNOME = u"DISTRIB"_s;
         }),
         {3, 4}},
        {"typed _ and % are plain characters",
         com([](Args &a) {
             // The typed characters must be escaped before they reach the pattern: schedule 3 of
             // DISTRIB_50% is found, and schedule 4 of DISTRIBX50Y must stay out.
             a.PSEMELHANCA = u"S"_s;
             a.PNOME = u"B_50%"_s;
         }),
         {3}},
        {"likeness ignores case",
         com([](Args &a) {
             // Besides the case, this shows that the text may stand anywhere in the name, since
             // DIARIA is the second word.
             a.PSEMELHANCA = u"S"_s;
             a.PNOME = u"diaria"_s;
         }),
         {1, 2}},
        {"exact name, part of one", com([](Args &a) { a.PNOME = u"DISTRIB"_s; }), {}},
        {"exact name", com([](Args &a) { a.PNOME = u"CARGA DIARIA"_s; }), {1, 2}},
        {"kind", com([](Args &a) { a.PTIPO_JOB = u"2"_s; }), {3, 4}},
        {"situation", com([](Args &a) { a.PSITUACAO_JOB = u"2"_s; }), {3}},
        {"kind and situation",
         com([](Args &a) {
             // Filters add up: kind 2 leaves schedules 3 and 4, and situation 1 then drops 3,
             // whose job is inactive.
             a.PTIPO_JOB = u"2"_s;
             a.PSITUACAO_JOB = u"1"_s;
         }),
         {4}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(f.agendamentos(c.args), c.esperados);
    }
}

TEST(ConsultaAgendamentos, CodedColumnsComeWithTheirDisplayTexts)
{
    Fixture f;
    const db::RowSet r = PRC_AFVC_CONS_AGENDAMENTOS(f.t.db(), Args{});
    const struct {
        // Row index from zero, not a schedule id: row 1 is schedule 2. This relies on the
        // unfiltered list coming in id order.
        int linha;
        const char *coluna;
        QString texto;
    } casos[] = {
        {1, "TRAD_TIPO_JOB", u"CARGA"_s},           {1, "TRAD_SITUACAO_JOB", u"ATIVO"_s},
        {1, "TRAD_STATUS_JOB", u"AGUARDANDO"_s},    {1, "TRAD_TIPO_PERIODICIDADE", u"Semanal"_s},
        {1, "TRAD_TIPO_FREQ_HORARIO", u"DIA"_s},    {1, "TRAD_SEMANAL_SEG", u"SIM"_s},
        {1, "TRAD_SEMANAL_TER", u"NÃO"_s},          {1, "SEMANAL_SEG", u"S"_s},
        {0, "TRAD_TIPO_FREQ_HORARIO", u"MINUTO"_s}, {0, "TRAD_TIPO_PERIODICIDADE", u"Diário"_s},
        {2, "TRAD_TIPO_JOB", u"DISTRIBUIÇÃO"_s},    {2, "TRAD_SITUACAO_JOB", u"INATIVO"_s},
        {2, "TRAD_STATUS_JOB", u"BLOQUEADO"_s},     {2, "TRAD_TIPO_PERIODICIDADE", u"Único"_s},
        {2, "TRAD_TIPO_FREQ_HORARIO", u""_s},       {3, "TRAD_STATUS_JOB", u"EXECUTANDO"_s},
        {3, "TRAD_TIPO_FREQ_HORARIO", u"HORA"_s},   {3, "STATUS_JOB", u"2"_s},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::to_string(c.linha) + " " + c.coluna);
        // Trimmed so that padding blanks do not count, and a null text reads as an empty string,
        // which is what row 2 expects for its missing hour frequency.
        EXPECT_EQ(r.value(c.linha, QString::fromLatin1(c.coluna)).toString().trimmed(), c.texto);
    }
    // The complete column list in its exact order, 32 names: 11 here, two runs of seven weekdays
    // and 7 at the end. Adding, renaming or moving a column of the query breaks the comparison.
    QStringList colunas{u"ID_AGENDAMENTO"_s,
                        u"ID_JOB"_s,
                        u"NOME"_s,
                        u"TRAD_TIPO_JOB"_s,
                        u"TRAD_SITUACAO_JOB"_s,
                        u"TRAD_STATUS_JOB"_s,
                        u"TRAD_TIPO_PERIODICIDADE"_s,
                        u"FREQUENCIA_EXECUCAO"_s,
                        u"HORARIO_FIXO"_s,
                        u"FREQUENCIA_HORARIO"_s,
                        u"TRAD_TIPO_FREQ_HORARIO"_s};
    const QStringList dias{u"SEG"_s, u"TER"_s, u"QUA"_s, u"QUI"_s, u"SEX"_s, u"SAB"_s, u"DOM"_s};
    // The seven stored day flags come first and their seven texts after them, not in pairs, hence
    // two loops over the same days.
    for (const QString &d : dias)
        colunas << u"SEMANAL_"_s + d;
    for (const QString &d : dias)
        colunas << u"TRAD_SEMANAL_"_s + d;
    colunas << u"LASTRUN_JOB"_s << u"NEXTRUN_JOB"_s << u"STATUS_JOB"_s << u"TIPO_PERIODICIDADE"_s
            << u"TIPO_FREQ_HORARIO"_s << u"TIPO_JOB"_s << u"SITUACAO_JOB"_s;
    EXPECT_EQ(r.columns, colunas);
}

// The job is required and the schedule optional; when both are given a row must match both, so
// schedule 1 asked for under job 2 gives nothing.
TEST(ConsultaAgendamentos, AJobsScheduleAuditRowsOfOneOrEverySchedule)
{
    Fixture f;
    // Inserted out of schedule order, 2, 3, 1, 2, so the expected 2, 1, 2 for job 1 shows that the
    // rows come in the order recorded and not by schedule.
    f.t.db().exec(u"INSERT INTO AFVC_AGENDAMENTO_JOB_AUDITORIA (ID_AGENDAMENTO, ID_JOB,"
                  " TIPO_PERIODICIDADE, TIPO_FREQ_HORARIO, FORM_SET_NEXRUN) VALUES"
                  " (2, 1, '2', '3', 'AGENDAMENTO'), (3, 2, '0', NULL, 'MONITORAMENTO'),"
                  " (1, 1, '1', '1', 'MONITORAMENTO'), (2, 1, '2', '3', 'CADASTRO AGENDAMENTO')"_s);
    const struct {
        const char *nome;
        int job;
        std::optional<int> agendamento;
        QStringList linhas;
    } casos[] = {
        {"every schedule of the job",
         1,
         std::nullopt,
         {u"2 Semanal DIA AGENDAMENTO"_s, u"1 Diário MINUTO MONITORAMENTO"_s,
          u"2 Semanal DIA CADASTRO AGENDAMENTO"_s}},
        {"one schedule",
         1,
         2,
         {u"2 Semanal DIA AGENDAMENTO"_s, u"2 Semanal DIA CADASTRO AGENDAMENTO"_s}},
        {"another job", 2, std::nullopt, {u"3 Único  MONITORAMENTO"_s}},
        {"a schedule of another job", 2, 1, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const db::RowSet r = PRC_AFVC_CONS_AGENDAMENTO_AUDITORIA(f.t.db(), c.job, c.agendamento);
        QStringList linhas;
        // Joins four columns into one comparable line. A null text leaves its place empty, hence
        // the two blanks in the line of schedule 3.
        for (qsizetype i = 0; i < r.size(); ++i)
            linhas << u"%1 %2 %3 %4"_s.arg(r.value(i, u"ID_AGENDAMENTO"_s).toString(),
                                           r.value(i, u"TRAD_TIPO_PERIODICIDADE"_s).toString(),
                                           r.value(i, u"TRAD_TIPO_FREQ_HORARIO"_s).toString(),
                                           r.value(i, u"FORM_SET_NEXRUN"_s).toString());
        EXPECT_EQ(linhas, c.linhas);
    }
}

// Each key in a job's audit row is resolved to a name, and a row whose keys are null must still be
// listed, with empty names.
TEST(ConsultaAgendamentos, AJobsAuditRowsWithTheNamesOfWhatTheyPointTo)
{
    Fixture f;
    db::Database &db = f.t.db();
    // The ids again follow insertion order, so segment 2 in the audit row below is PARC.
    db.exec(u"INSERT INTO AFVC_SEGMENTOS (NOME) VALUES ('TOTAL'), ('PARC')"_s);
    db.exec(u"INSERT INTO AFVC_ESTRUTURA_EMPRESA (ID_ESTRUTURA, NOME, SEQ)"
            " VALUES (1, 'REGIAO', 1)"_s);
    db.exec(u"INSERT INTO AFVC_PROCESSOCARGA (NOME, TIPO_EXECUCAO) VALUES ('CLIENTES', 1),"
            " ('PEDIDOS', 2)"_s);
    // The same handheld id exists in two companies. A lookup by id alone could bring the other
    // company's model or double the row.
    db.exec(u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, MODELO) VALUES (1, '00001', 'PALM UM'),"
            " (2, '00001', 'OUTRA EMPRESA')"_s);
    // One row with every key filled, one with all of them null, and one of job 2 that must not
    // appear.
    db.exec(u"INSERT INTO AFVC_JOB_AUDITORIA (ID_JOB, TIPO_JOB, SITUACAO_JOB, STATUS_JOB,"
            " ID_SEGMENTO, ID_ESTRUTURA, ID_PDA_SUPERIOR, ID_PROCESSO_GET, ID_PROCESSO_PUT,"
            " FORM_BLOQ_JOB) VALUES (1, '2', '1', '3', 2, 1, '00001', 1, 2, 'AGENDAMENTOS'),"
            " (1, '4', '2', '1', NULL, NULL, NULL, NULL, NULL, NULL),"
            " (2, '1', '1', '1', 1, NULL, NULL, NULL, NULL, NULL)"_s);
    const db::RowSet r = AuditoriaDoJob(db, 1, 1);
    // Stops here if the count is wrong, because rows 0 and 1 are read next.
    ASSERT_EQ(r.size(), 2);
    QStringList primeira, segunda;
    // The expected lists below follow this column order, so a column added here needs a text at
    // the same place in both.
    for (const char *c : {"TRAD_TIPO_JOB", "TRAD_SITUACAO_JOB", "TRAD_STATUS_JOB", "NOME_SEGMENTO",
                          "NOME_ESTRUTURA", "NOME_PDA_SUPERIOR", "NOME_PROCESSO_GET",
                          "NOME_PROCESSO_PUT", "FORM_BLOQ_JOB"}) {
        primeira << r.value(0, QString::fromLatin1(c)).toString();
        segunda << r.value(1, QString::fromLatin1(c)).toString();
    }
    EXPECT_EQ(primeira,
              (QStringList{u"DISTRIBUIÇÃO"_s, u"ATIVO"_s, u"BLOQUEADO"_s, u"PARC"_s, u"REGIAO"_s,
                           u"PALM UM"_s, u"CLIENTES"_s, u"PEDIDOS"_s, u"AGENDAMENTOS"_s}));
    // An alert job's kind has no text in this list.
    EXPECT_EQ(segunda, (QStringList{u""_s, u"INATIVO"_s, u"AGUARDANDO"_s, u""_s, u""_s, u""_s,
                                    u""_s, u""_s, u""_s}));
}

// The day runs from midnight up to, but not including, the next midnight. The moments below sit on
// both edges to catch a limit off by one second.
TEST(ConsultaAgendamentos, TheMonitorListsTheSchedulesWhoseNextOrLastRunFallsOnTheDay)
{
    Fixture f;
    db::Database &db = f.t.db();
    const auto em = [](int dia, int h, int m, int s) {
        return QDateTime(QDate(2026, 3, dia), QTime(h, m, s));
    };
    // Schedule 1 runs next at the first instant of the 10th and last ran in the final second of
    // the 9th; schedule 2 runs next in the final second of the 10th; schedule 3 falls on the
    // following midnight and has never run.
    const struct {
        int agendamento;
        QVariant proxima, ultima;
    } momentos[] = {
        {1, em(10, 0, 0, 0), em(9, 23, 59, 59)},
        {2, em(10, 23, 59, 59), em(10, 8, 0, 0)},
        {3, em(11, 0, 0, 0), QVariant()},
        {4, em(10, 7, 0, 0), em(10, 6, 0, 0)},
    };
    for (const auto &m : momentos)
        db.exec(u"UPDATE AFVC_AGENDAMENTO_JOB SET NEXTRUN_JOB = ?, LASTRUN_JOB = ?"
                " WHERE ID_AGENDAMENTO = ?"_s,
                {m.proxima, m.ultima, m.agendamento});
    // Type 0 looks at the next run and type 1 at the last run. For the 10th, type 0 gives 1 at
    // 00:00, 4 at 07:00 and 2 at 23:59:59, so the order is by moment and not by id.
    const struct {
        const char *nome;
        int dia, tipo;
        QList<int> esperados;
    } casos[] = {
        {"next run, whole day from midnight, by the moment", 10, 0, {1, 4, 2}},
        {"last run of the same day", 10, 1, {4, 2}},
        {"next run at the following midnight", 11, 0, {3}},
        {"last run a second before midnight", 9, 1, {1}},
        {"a day without runs", 12, 0, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const db::RowSet r = PRC_AFVC_CONS_MONITORAMENTO(db, 1, QDate(2026, 3, c.dia), c.tipo);
        QList<int> ids;
        for (qsizetype i = 0; i < r.size(); ++i)
            ids << r.value(i, u"ID_AGENDAMENTO"_s).toInt();
        EXPECT_EQ(ids, c.esperados);
    }
}

TEST(ConsultaAgendamentos, TheMonitorsRowsCarryTheJobsKeysAndNames)
{
    Fixture f;
    db::Database &db = f.t.db();
    db.exec(u"INSERT INTO AFVC_PROCESSOCARGA (NOME, TIPO_EXECUCAO) VALUES ('CLIENTES', 1)"_s);
    db.exec(u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, MODELO) VALUES (1, '00001', 'PALM UM'),"
            " (2, '00001', 'OUTRA EMPRESA')"_s);
    // Sets keys on job 1 and leaves its segment null, so one row shows both names that resolve and
    // a key that stays null without losing the row.
    db.exec(u"UPDATE AFVC_JOB SET ID_PROCESSO_GET = 1, ID_PDA_SUPERIOR = '00001', COD_ALERTA = 7"
            " WHERE ID_JOB = 1"_s);
    // Job 1 has two schedules, but just this one gets a next run, which is why a single row is
    // expected.
    db.exec(u"UPDATE AFVC_AGENDAMENTO_JOB SET NEXTRUN_JOB = ? WHERE ID_AGENDAMENTO = 1"_s,
            {QDateTime(QDate(2026, 3, 10), QTime(8, 30))});
    const db::RowSet r = PRC_AFVC_CONS_MONITORAMENTO(db, 1, QDate(2026, 3, 10), 0);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.value(0, u"NOME_PROCESSO_GET"_s).toString(), u"CLIENTES"_s);
    EXPECT_EQ(r.value(0, u"NOME_PDA_SUPERIOR"_s).toString(), u"PALM UM"_s);
    EXPECT_EQ(r.value(0, u"COD_ALERTA"_s).toInt(), 7);
    EXPECT_EQ(r.value(0, u"TRAD_TIPO_JOB"_s).toString(), u"CARGA"_s);
    EXPECT_TRUE(r.value(0, u"ID_SEGMENTO"_s).isNull());
}

// The monitor reads its day again every few seconds: through the next-run or last-run index,
// never the whole schedule table, on either engine.
TEST(ConsultaAgendamentos, TheMonitorsDayIsReadThroughTheRunIndexes)
{
    Fixture f;
    // Attached after the fixture has seeded its rows, so the inserts are not among the recorded
    // statements.
    db::StatementRecorder gravador;
    f.t.db().setStatementRecorder(&gravador);
    for (int tipo : {0, 1})
        PRC_AFVC_CONS_MONITORAMENTO(f.t.db(), 1, QDate(2026, 3, 10), tipo);
    // Detached before the plans are examined, and needed before the test ends: the recorder is
    // destroyed before the fixture, whose database would otherwise keep a pointer to it.
    f.t.db().setStatementRecorder(nullptr);
    // One statement per call. Without this check an empty recording would let the loop below pass
    // with nothing examined.
    ASSERT_EQ(gravador.statements().size(), 2u);
    // The schedule table is added to the usual list of large tables, so a full scan of it is
    // reported too. Each scan returned is a failure, shown with its plan line and statement.
    for (const tarvo::testing::PlanScan &s : tarvo::testing::ScansOfBigTables(
             f.t.db(), gravador.statements(),
             tarvo::testing::LargeTables() + QStringList{u"AFVC_AGENDAMENTO_JOB"_s}))
        ADD_FAILURE() << s.planLine.toStdString() << "\n" << s.sql.toStdString();
}

} // namespace
} // namespace tarvo::salesforce
