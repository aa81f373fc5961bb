/*
 * Checks when a schedule runs next, and which keys, unique rows and decimals the Salesforce schema
 * keeps. Small builders fill the fields one kind of schedule needs, and a table of cases passes
 * them with a given moment to PRC_AFVC_GETNEXTRUNAGENDA. A second form of that function reads the
 * schedule from its row and takes the moment from the database clock, so its test fixes the clock
 * before calling it. Tests that touch tables build their own Banco, and their literal ids hold
 * only because numbering starts afresh there.
 */
#include "salesforce/agendamento_job.h"
#include "salesforce/salesforce_schema.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace tarvo::salesforce {
namespace {

using namespace Qt::StringLiterals;

QDateTime em(int y, int m, int d, int h, int min)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// Daily schedule that repeats within the day: unidade "1" counts passo in minutes and "2" in
// hours, starting at inicio. A null inicio makes the steps count from midnight, so 45 minutes
// gives 00:45, 01:30 and so on.
AgendamentoJob porPasso(const QString &unidade, int passo, const QString &inicio)
{
    AgendamentoJob a;
    a.TIPO_PERIODICIDADE = u"1"_s;
    a.FREQUENCIA_EXECUCAO = 1;
    a.TIPO_FREQ_HORARIO = unidade;
    a.FREQUENCIA_HORARIO = passo;
    a.HORARIO_FIXO = inicio;
    return a;
}

// One run at hora every cadaDias days. The cases pass tipo as "3" or empty, and both have to be
// read as a fixed time.
AgendamentoJob horaFixa(const QString &hora, int cadaDias = 1, const QString &tipo = u"3"_s)
{
    AgendamentoJob a;
    a.TIPO_PERIODICIDADE = u"1"_s;
    a.FREQUENCIA_EXECUCAO = cadaDias;
    a.TIPO_FREQ_HORARIO = tipo;
    a.HORARIO_FIXO = hora;
    return a;
}

// Days from Monday: "SNNSNNN" is Monday and Thursday.
AgendamentoJob semanal(const QString &dias, const QString &hora)
{
    AgendamentoJob a;
    a.TIPO_PERIODICIDADE = u"2"_s;
    a.TIPO_FREQ_HORARIO = u"3"_s;
    a.HORARIO_FIXO = hora;
    // Position 0 is Monday. mid gives an empty string past the end, so a text shorter than seven
    // letters leaves the last days unmarked instead of failing.
    for (int i = 0; i < 7; ++i)
        a.SEMANAL[i] = dias.mid(i, 1);
    return a;
}

// A single run keeps its moment in NEXTRUN_JOB itself, so the calculation only has to decide
// whether that moment is still ahead.
AgendamentoJob unico(const QDateTime &quando)
{
    AgendamentoJob a;
    a.TIPO_PERIODICIDADE = u"0"_s;
    a.NEXTRUN_JOB = quando;
    return a;
}

// Takes the schedule by value and returns the changed copy, so it can wrap another builder. The
// last run anchors intervals above one day: 8 March plus 3 days is 11 March, and once 07:00 has
// passed there, 14 March.
AgendamentoJob comUltimaExecucao(AgendamentoJob a, const QDateTime &ultima)
{
    a.LASTRUN_JOB = ultima;
    return a;
}

struct Caso {
    const char *nome;
    AgendamentoJob agendamento;
    QDateTime apos;
    std::optional<QDateTime> esperado;
};

// 2026-12-29 is a Tuesday.
TEST(AgendamentoJob, NextRunIsTheFirstMomentTheScheduleAllowsAfterTheGivenTime)
{
    // Steps start again at the first time each day and do not cross midnight. From 08:00 every 5
    // hours gives 13:00, 18:00 and 23:00, so asking at 23:00 answers 08:00 tomorrow. The answer is
    // strictly later than the given moment, hence 09:00 when asked at 08:30. A step of zero, a
    // week without days or a time such as 7h answers empty rather than throwing.
    const std::vector<Caso> casos{
        {"every 30 minutes from 08:00", porPasso(u"1"_s, 30, u"08:00"_s), em(2026, 3, 10, 8, 10),
         em(2026, 3, 10, 8, 30)},
        {"a run due right now is not next", porPasso(u"1"_s, 30, u"08:00"_s),
         em(2026, 3, 10, 8, 30), em(2026, 3, 10, 9, 0)},
        {"before the day's first run", porPasso(u"1"_s, 30, u"08:00"_s), em(2026, 3, 10, 7, 0),
         em(2026, 3, 10, 8, 0)},
        {"after the day's last step: tomorrow's first", porPasso(u"1"_s, 30, u"08:00"_s),
         em(2026, 3, 10, 23, 50), em(2026, 3, 11, 8, 0)},
        {"every 2 hours", porPasso(u"2"_s, 2, u"08:00"_s), em(2026, 3, 10, 21, 0),
         em(2026, 3, 10, 22, 0)},
        {"every 5 hours past the day's end", porPasso(u"2"_s, 5, u"08:00"_s),
         em(2026, 3, 10, 23, 0), em(2026, 3, 11, 8, 0)},
        {"steps without a start run from midnight", porPasso(u"1"_s, 45, QString()),
         em(2026, 3, 10, 0, 50), em(2026, 3, 10, 1, 30)},
        {"fixed 07:00 at 08:00: tomorrow", horaFixa(u"07:00"_s), em(2026, 3, 10, 8, 0),
         em(2026, 3, 11, 7, 0)},
        {"fixed 07:00 still ahead today", horaFixa(u"07:00"_s), em(2026, 3, 10, 6, 59),
         em(2026, 3, 10, 7, 0)},
        {"fixed time with an empty unit", horaFixa(u"07:00"_s, 1, QString()), em(2026, 3, 10, 8, 0),
         em(2026, 3, 11, 7, 0)},
        {"month turn", horaFixa(u"07:00"_s), em(2026, 2, 28, 8, 0), em(2026, 3, 1, 7, 0)},
        {"year turn", horaFixa(u"07:00"_s), em(2026, 12, 31, 23, 30), em(2027, 1, 1, 7, 0)},
        {"every 3 days from the last run's day",
         comUltimaExecucao(horaFixa(u"07:00"_s, 3), em(2026, 3, 8, 7, 0)), em(2026, 3, 10, 8, 0),
         em(2026, 3, 11, 7, 0)},
        {"every 3 days, that day's run past",
         comUltimaExecucao(horaFixa(u"07:00"_s, 3), em(2026, 3, 8, 7, 0)), em(2026, 3, 11, 8, 0),
         em(2026, 3, 14, 7, 0)},
        {"weekly Monday and Thursday on a Tuesday", semanal(u"SNNSNNN"_s, u"06:00"_s),
         em(2026, 12, 29, 10, 0), em(2026, 12, 31, 6, 0)},
        {"weekly past Thursday's run: next week's Monday", semanal(u"SNNSNNN"_s, u"06:00"_s),
         em(2026, 12, 31, 7, 0), em(2027, 1, 4, 6, 0)},
        {"weekly on its only day at its time: a week later", semanal(u"NNNSNNN"_s, u"06:00"_s),
         em(2026, 12, 31, 6, 0), em(2027, 1, 7, 6, 0)},
        {"weekly Sunday from Saturday", semanal(u"NNNNNNS"_s, u"06:00"_s), em(2026, 3, 14, 10, 0),
         em(2026, 3, 15, 6, 0)},
        {"weekly without days", semanal(u"NNNNNNN"_s, u"06:00"_s), em(2026, 3, 10, 8, 0),
         std::nullopt},
        {"once in the past", unico(em(2026, 3, 9, 8, 0)), em(2026, 3, 10, 8, 0), std::nullopt},
        {"once ahead", unico(em(2026, 3, 11, 8, 0)), em(2026, 3, 10, 8, 0), em(2026, 3, 11, 8, 0)},
        {"steps of zero", porPasso(u"1"_s, 0, u"08:00"_s), em(2026, 3, 10, 8, 0), std::nullopt},
        {"an unreadable fixed time", horaFixa(u"7h"_s), em(2026, 3, 10, 8, 0), std::nullopt},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const std::optional<QDateTime> proxima = PRC_AFVC_GETNEXTRUNAGENDA(c.agendamento, c.apos);
        // Ends the whole test on a mismatch, which keeps the dereference of esperado below from
        // touching an empty value.
        ASSERT_EQ(proxima.has_value(), c.esperado.has_value());
        if (proxima) {
            EXPECT_EQ(*proxima, *c.esperado) << proxima->toString(Qt::ISODate).toStdString();
        }
    }
}

struct Banco {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerSalesforceSchema}};
    db::Database &db() { return t.db(); }
};

TEST(AgendamentoJob, TheStoredScheduleIsReadAndTakenFromTheServersTime)
{
    Banco b;
    b.db().exec(u"INSERT INTO AFVC_JOB (NOME, STATUS_JOB) VALUES ('CARGA', '1')"_s);
    b.db().exec(u"INSERT INTO AFVC_AGENDAMENTO_JOB (ID_JOB, TIPO_PERIODICIDADE,"
                " FREQUENCIA_EXECUCAO, TIPO_FREQ_HORARIO, FREQUENCIA_HORARIO, HORARIO_FIXO)"
                " VALUES (1, '1', 1, '1', 30, '08:00')"_s);
    b.db().setFixedClock(em(2026, 3, 10, 8, 10));
    const int id = b.db().scalar(u"SELECT MAX(ID_AGENDAMENTO) FROM AFVC_AGENDAMENTO_JOB"_s).toInt();
    EXPECT_EQ(PRC_AFVC_GETNEXTRUNAGENDA(b.db(), id).NEXTRUN_JOB, em(2026, 3, 10, 8, 30));
    // One above the highest id exists in no row; the answer is then a schedule with a null next
    // run, not an exception.
    EXPECT_TRUE(PRC_AFVC_GETNEXTRUNAGENDA(b.db(), id + 1).NEXTRUN_JOB.isNull());
}

TEST(AgendamentoJob, ReservedSegmentsAreSeededOnceAndNewRowsGetTheNextIdentity)
{
    Banco b;
    SemeiaSegmentosReservados(b.db());
    // The second call must add nothing and must not fail on the rows already there. The insert
    // that follows gives no id and has to receive 3, so the seeding also has to leave the identity
    // counter past its own rows 1 and 2.
    SemeiaSegmentosReservados(b.db());
    b.db().exec(u"INSERT INTO AFVC_SEGMENTOS (NOME, NOME_ARQUIVO_XML) VALUES ('DIA',"
                " 'XMLPACKDIA.XML')"_s);
    QSqlQuery q = b.db().exec(
        u"SELECT ID_SEGMENTO, NOME, NOME_ARQUIVO_XML FROM AFVC_SEGMENTOS ORDER BY ID_SEGMENTO"_s);
    QStringList linhas;
    while (q.next())
        linhas << u"%1 %2 %3"_s.arg(q.value(0).toInt())
                      .arg(q.value(1).toString(), q.value(2).toString());
    EXPECT_EQ(linhas, (QStringList{u"1 TOTAL XMLPACKTOTAL.XML"_s, u"2 PARC XMLPACKPARC.XML"_s,
                                   u"3 DIA XMLPACKDIA.XML"_s}));
}

TEST(AgendamentoJob, JobsProcessesAndAuditRowsGetTheirKeysFromTheDatabase)
{
    Banco b;
    const std::vector<std::pair<QString, QString>> tabelas{
        {u"AFVC_JOB"_s, u"ID_JOB"_s},
        {u"AFVC_PROCESSOCARGA"_s, u"ID_PROCESSO"_s},
        {u"AFVC_PROCESSOINTEGRACAO"_s, u"ID_INTEGRACAO"_s},
        {u"AFVC_JOB_AUDITORIA"_s, u"ID_JOB_AUDITORIA"_s},
        {u"AFVC_DATASETXML"_s, u"ID_DATASETXML"_s},
    };
    for (const auto &[tabela, chave] : tabelas) {
        SCOPED_TRACE(tabela.toStdString());
        // Table names can't be bound as parameters, so they are put into the text from the fixed
        // list above. Only NOME is given, so the other columns of these tables must accept being
        // left out.
        b.db().exec(u"INSERT INTO %1 (NOME) VALUES ('A'), ('B')"_s.arg(tabela));
        EXPECT_EQ(b.db()
                      .scalar(u"SELECT MIN(%1) || '-' || MAX(%1) FROM %2"_s.arg(chave, tabela))
                      .toString(),
                  u"1-2"_s);
    }
}

TEST(AgendamentoJob, ASegmentsDatasetAndAStructuresPositionAreKeptOnce)
{
    const struct {
        const char *nome;
        QString linha;
    } casos[] = {
        {"segment and dataset",
         u"INSERT INTO AFVC_SEGMENTOSDISTRIB (ID_SEGMENTO, ID_DATASETXML) VALUES (3, 4)"_s},
        {"structure position",
         u"INSERT INTO AFVC_ESTRUTURA_EMPRESA (ID_ESTRUTURA, NOME, SEQ) VALUES (?, 'NIVEL', 1)"_s},
        {"segment name", u"INSERT INTO AFVC_SEGMENTOS (NOME) VALUES ('DIA')"_s},
        {"alert rule number",
         u"INSERT INTO AFVC_REGRAS_VLR_KG (REGRA, VALOR_1, OPERADOR_1, MENSAGEM, COR)"
         " VALUES (1, ?, '>', 'ACIMA', '#FF0000')"_s},
        {"alert code", u"INSERT INTO TSQL_ALERTAS (COD_ALERTA, ID_JOB) VALUES (7, ?)"_s},
        {"an order item's SAP row by order and product",
         u"INSERT INTO PV_PED_ITEM_SAP (COD_EMP, COD_PED, COD_PROD, SEQ_PEDIDO)"
         " VALUES (1, 10, 'P1', ?)"_s},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        Banco b;
        // Where the statement has a ?, the two inserts differ in that column, 1 and then 2, so the
        // refusal has to come from the remaining columns: alert code 7 with another job is still a
        // duplicate. Without a ? the same row is sent twice.
        const QVariantList primeira = c.linha.contains(u'?') ? QVariantList{1} : QVariantList{};
        const QVariantList segunda = c.linha.contains(u'?') ? QVariantList{2} : QVariantList{};
        // Runs outside an expectation: an exception here fails the test, so the refusal checked
        // next can't come from a malformed statement.
        b.db().exec(c.linha, primeira);
        EXPECT_ANY_THROW(b.db().exec(c.linha, segunda));
    }
}

TEST(AgendamentoJob, AlertRuleLimitsKeepThreeDecimalPlaces)
{
    Banco b;
    b.db().exec(u"INSERT INTO AFVC_REGRAS_VLR_KG (REGRA, VALOR_1, OPERADOR_1, VALOR_2, OPERADOR_2,"
                " MENSAGEM, COR) VALUES (1, ?, '>', ?, '<=', 'FAIXA', '#00FF00')"_s,
                {QStringLiteral("10.125"), QStringLiteral("10.5")});
    // The database makes the comparison, so the result doesn't depend on how the driver hands
    // decimals back. With only two decimal places 10.125 couldn't be stored and the count would be
    // 0.
    EXPECT_EQ(b.db()
                  .scalar(u"SELECT COUNT(*) FROM AFVC_REGRAS_VLR_KG WHERE VALOR_1 = 10.125"
                          " AND VALOR_2 = 10.5 AND VALOR_1 < VALOR_2"_s)
                  .toInt(),
              1);
}

} // namespace
} // namespace tarvo::salesforce
