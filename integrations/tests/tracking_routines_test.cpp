#include "integrations/integrations_schema.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1 has web-shop order 10; company 2 has its own order 10. Integrator 7 asked for order
// 20 of company 1 and wants tracking; integrator 8 asked for order 21 and does not.
struct Fixture {
    TestDatabase t{integrations::registerIntegrationsSchema};
    db::Database &db = t.db();
    Fixture()
    {
        db.exec(u"INSERT INTO INFRACOMMERCE_PEDIDO (COD_EMP, COD_PED, TIPO_PGTO, STATUSPGTO)"
                " VALUES (1, 10, 'CARTAO', 'AP'), (2, 11, 'BOLETO', 'PE')"_s);
        db.exec(u"INSERT INTO INTEGRADORES_PEDIDO_TRCK (COD_EMP, COD_PED, COD_INTEGRADOR,"
                " SOLICITA_TRCK) VALUES (1, 20, 7, 'S'), (1, 21, 8, 'N')"_s);
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
    }
    int count(const QString &sql) { return db.scalar(sql).toInt(); }
};

void gravaTracking(db::Database &db, int company, int order, int code)
{
    db::callRoutine(db, u"PRC_ERP_GRAVA_PED_TRACKING"_s,
                    {{u"@PCOD_EMP"_s, company}, {u"@PCOD_PED"_s, order},
                     {u"@PCOD_TRACKING"_s, code}});
}

void gravaIntegrador(db::Database &db, int order, int integrator, int code)
{
    db::callRoutine(db, u"PRC_INTEGRADORES_GRAVA_TRCK"_s,
                    {{u"@PCOD_EMP"_s, 1}, {u"@PCOD_PED"_s, order}, {u"@PCOD_TRACKING"_s, code},
                     {u"@PINTEGRADO"_s, u"N"_s}, {u"@PCOD_INTEGRADOR"_s, integrator},
                     {u"@PTIPO"_s, u"I"_s}});
}

} // namespace

TEST(TrackingRoutines, WebShopEventsAreKeptOncePerOrderAndCode)
{
    Fixture f;
    gravaTracking(f.db, 1, 10, 1);
    gravaTracking(f.db, 1, 10, 1);
    gravaTracking(f.db, 1, 10, 3);
    // Not a web-shop order of company 1 (company 2's order 11 is not company 1's).
    gravaTracking(f.db, 1, 11, 1);
    gravaTracking(f.db, 1, 99, 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM PV_PEDIDO_TRACKING"_s), 2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM PV_PEDIDO_TRACKING WHERE COD_EMP = 1 AND"
                      " COD_PED = 10 AND ENVIADO = 'N'"_s),
              2);
    // A sent event recorded again waits to be sent again.
    f.db.exec(u"UPDATE PV_PEDIDO_TRACKING SET ENVIADO = 'S'"_s);
    gravaTracking(f.db, 1, 10, 1);
    EXPECT_EQ(f.db.scalar(u"SELECT ENVIADO FROM PV_PEDIDO_TRACKING WHERE COD_TRACKING = 1"_s)
                  .toString(),
              u"N"_s);
    EXPECT_EQ(db::toDateTime(f.db.scalar(u"SELECT DATA_HORA FROM PV_PEDIDO_TRACKING"
                                         " WHERE COD_TRACKING = 1"_s)),
              QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
}

TEST(TrackingRoutines, MissingParametersAreRefused)
{
    Fixture f;
    EXPECT_THROW(db::callRoutine(f.db, u"PRC_ERP_GRAVA_PED_TRACKING"_s,
                                 {{u"@PCOD_EMP"_s, 1}, {u"@PCOD_PED"_s, 10}}),
                 Error);
    EXPECT_THROW(db::callRoutine(f.db, u"PRC_INTEGRADORES_SOLICITA_TRCK"_s, {{u"@PCOD_EMP"_s, 1}}),
                 Error);
    EXPECT_THROW(db::callRoutine(f.db, u"PRC_INTEGRADORES_GRAVA_TRCK"_s,
                                 {{u"@PCOD_EMP"_s, 1}, {u"@PCOD_PED"_s, 20},
                                  {u"@PCOD_TRACKING"_s, 1}}),
                 Error);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM INTEGRADORES_TRCK"_s), 0);
}

TEST(TrackingRoutines, IntegratorRequestGivesOneRowForEveryOrder)
{
    Fixture f;
    const struct {
        int company, order;
        const char *solicita;
        int integrador;
    } casos[] = {{1, 20, "S", 7}, {1, 21, "N", 8}, {1, 22, "N", 0}, {2, 20, "N", 0}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.order);
        const db::RoutineResult r =
            db::callRoutine(f.db, u"PRC_INTEGRADORES_SOLICITA_TRCK"_s,
                            {{u"@PCOD_EMP"_s, c.company}, {u"@PCOD_PED"_s, c.order}});
        ASSERT_EQ(r.resultSets.size(), 1);
        ASSERT_EQ(r.resultSets[0].size(), 1);
        EXPECT_EQ(r.resultSets[0].value(0, u"SolicitaTrck"_s).toString(),
                  QString::fromLatin1(c.solicita));
        EXPECT_EQ(r.resultSets[0].value(0, u"Integrador"_s).toInt(), c.integrador);
    }
}

TEST(TrackingRoutines, IntegratorEventsWaitToBeSent)
{
    Fixture f;
    gravaIntegrador(f.db, 20, 7, 1);
    gravaIntegrador(f.db, 20, 7, 1);
    gravaIntegrador(f.db, 20, 7, 4);
    QSqlQuery q = f.db.exec(u"SELECT COD_TRACKING, TIPO, INTEGRADO FROM INTEGRADORES_TRCK"
                            " WHERE COD_EMP = 1 AND COD_PED = 20 AND COD_INTEGRADOR = 7"
                            " ORDER BY COD_TRACKING"_s);
    QStringList linhas;
    while (q.next())
        linhas << q.value(0).toString() + q.value(1).toString() + q.value(2).toString();
    EXPECT_EQ(linhas, (QStringList{u"1IN"_s, u"4IN"_s}));
}

// Two workstations recording the same events at once: one row each, and no failure.
TEST(TrackingRoutines, TwoConnectionsRecordingTheSameEventsLeaveOneRowEach)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the concurrent upsert is PostgreSQL's";
    Fixture f;
    const db::ConnectionSettings settings = f.t.settings();
    std::atomic<int> failures{0};
    const auto worker = [&] {
        try {
            auto db = db::Database::open(settings, u"tracking"_s);
            for (int i = 0; i < 40; ++i) {
                gravaTracking(*db, 1, 10, 1 + i % 3);
                gravaIntegrador(*db, 20, 7, 1 + i % 3);
            }
        } catch (...) {
            ++failures;
        }
    };
    std::thread a(worker);
    std::thread b(worker);
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM PV_PEDIDO_TRACKING"_s), 3);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM INTEGRADORES_TRCK"_s), 3);
}
