/*
 * Checks the queries that show a scheduled job's execution log: the days of a month that have
 * rows, the totals of a day by type, and the rows of a day. Each test builds its own Fixture,
 * whose constructor fills a test database with the same rows, and compares a query's answer with
 * what those rows add up to. Row sets are flattened to strings, so one comparison covers both
 * content and order.
 */
#include "salesforce/log_execucao_job.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "salesforce/salesforce_schema.h"

#include <gtest/gtest.h>

namespace tarvo::salesforce {
namespace {

using namespace Qt::StringLiterals;

// Job 1's log: two rows on 31/01 (the last one at 23:59:59), three on 01/02 (a success, an
// error and an alert), one on 01/03; job 2 has a row on 01/02.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerSalesforceSchema}};

    void log(int job, const QDateTime &quando, const char *tipo, const char *texto)
    {
        t.db().exec(u"INSERT INTO AFVC_AGENDAMENTO_JOB_LOG (ID_JOB, DT_LOG, TIPO, ID_PDA,"
                    " TEMPO_DURACAO, TEXTO_LOG) VALUES (?, ?, ?, '00001', '00:00:05', ?)"_s,
                    {job, quando, QString::fromLatin1(tipo), QString::fromLatin1(texto)});
    }

    Fixture()
    {
        log(1, QDateTime(QDate(2026, 1, 31), QTime(8, 0)), "S", "jan a");
        log(1, QDateTime(QDate(2026, 1, 31), QTime(23, 59, 59)), "S", "jan b");
        // Goes in before the midnight row below, so insertion order differs from time order and a
        // query that did not sort would show it.
        log(1, QDateTime(QDate(2026, 2, 1), QTime(10, 0)), "E", "fev erro");
        // Exactly midnight belongs to the day it opens. An upper bound that let it in would turn
        // the total of 31/01 from 2 into 3.
        log(1, QDateTime(QDate(2026, 2, 1), QTime(0, 0)), "S", "fev sucesso");
        log(1, QDateTime(QDate(2026, 2, 1), QTime(12, 0)), "A", "fev alerta");
        log(1, QDateTime(QDate(2026, 3, 1), QTime(0, 0)), "S", "mar");
        log(2, QDateTime(QDate(2026, 2, 1), QTime(9, 0)), "E", "outro job");
    }

    // Only column `a` is trimmed, so padding in a type column does not matter; `b` is compared as
    // it comes.
    static QStringList linhas(const db::RowSet &r, const QString &a, const QString &b)
    {
        QStringList out;
        for (qsizetype i = 0; i < r.size(); ++i)
            out << r.value(i, a).toString().trimmed() + u" "_s + r.value(i, b).toString();
        return out;
    }
};

TEST(LogExecucaoJob, TheMonthsDaysAreThoseOfTheJobsRowsNewestFirst)
{
    Fixture f;
    // The last case shares its month number with 01/02/2026 and differs in the year alone, so a
    // query filtering by month only would fail it.
    const struct {
        int mes, ano;
        QList<QDate> dias;
    } casos[] = {
        {1, 2026, {QDate(2026, 1, 31)}},
        {2, 2026, {QDate(2026, 2, 1)}},
        {3, 2026, {QDate(2026, 3, 1)}},
        {4, 2026, {}},
        {2, 2025, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mes);
        EXPECT_EQ(DiasComLogDoJob(f.t.db(), 1, c.mes, c.ano), c.dias);
    }
}

TEST(LogExecucaoJob, ADaysTotalsAndRowsAreTheJobsOfThatDayOnly)
{
    Fixture f;
    // Job 2's error at 09:00 on this day would make these TOTAL 4 and ERRO 2 if the job filter
    // were lost.
    EXPECT_EQ(Fixture::linhas(PRC_AFVC_CONS_TOT_LOG(f.t.db(), 1, QDate(2026, 2, 1)), u"TIPO"_s,
                              u"TOT_REG"_s),
              (QStringList{u"TOTAL 3"_s, u"SUCESSO 1"_s, u"ERRO 1"_s, u"ALERTA 1"_s}));
    // Types without rows that day are left out, not listed with zero.
    EXPECT_EQ(Fixture::linhas(PRC_AFVC_CONS_TOT_LOG(f.t.db(), 1, QDate(2026, 1, 31)), u"TIPO"_s,
                              u"TOT_REG"_s),
              (QStringList{u"TOTAL 2"_s, u"SUCESSO 2"_s}));
    // A day without rows gives an empty set, not a TOTAL row of 0.
    EXPECT_TRUE(PRC_AFVC_CONS_TOT_LOG(f.t.db(), 1, QDate(2026, 2, 2)).isEmpty());

    const db::RowSet linhas = PRC_AFVC_CONS_LOGEXEC_AGENDAMENTO(f.t.db(), 1, QDate(2026, 2, 1));
    EXPECT_EQ(Fixture::linhas(linhas, u"TIPO"_s, u"TEXTO_LOG"_s),
              (QStringList{u"S fev sucesso"_s, u"E fev erro"_s, u"A fev alerta"_s}));
    EXPECT_EQ(linhas.value(0, u"DT_LOG"_s).toDateTime(), QDateTime(QDate(2026, 2, 1), QTime(0, 0)));
    EXPECT_EQ(linhas.value(0, u"ID_PDA"_s).toString(), u"00001"_s);
    EXPECT_EQ(linhas.value(0, u"TEMPO_DURACAO"_s).toString(), u"00:00:05"_s);
    EXPECT_EQ(linhas.value(0, u"ID_JOB"_s).toInt(), 1);
}

} // namespace
} // namespace tarvo::salesforce
