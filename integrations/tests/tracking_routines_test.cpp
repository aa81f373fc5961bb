#include "integrations/integrations_schema.h"
#include "integrations/tracking_routines.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <type_traits>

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
    integrations::PRC_ERP_GRAVA_PED_TRACKING(db, company, order, code);
}

void gravaIntegrador(db::Database &db, int order, int integrator, int code)
{
    integrations::PRC_INTEGRADORES_GRAVA_TRCK(db, {.PCOD_EMP = 1,
                                                   .PCOD_PED = order,
                                                   .PCOD_TRACKING = code,
                                                   .PINTEGRADO = u"N"_s,
                                                   .PCOD_INTEGRADOR = integrator,
                                                   .PTIPO = u"I"_s});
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

// A call that leaves out the company, order or tracking code does not compile; the integrator
// event's codes are refused when left out.
TEST(TrackingRoutines, MissingParametersAreRefused)
{
    using db::Database;
    static_assert(!std::is_invocable_v<decltype(integrations::PRC_ERP_GRAVA_PED_TRACKING),
                                       Database &, int, int>);
    static_assert(std::is_invocable_v<decltype(integrations::PRC_ERP_GRAVA_PED_TRACKING),
                                      Database &, int, int, int>);
    static_assert(!std::is_invocable_v<decltype(integrations::PRC_INTEGRADORES_SOLICITA_TRCK),
                                       Database &, int>);
    Fixture f;
    EXPECT_THROW(integrations::PRC_INTEGRADORES_GRAVA_TRCK(
                     f.db, {.PCOD_EMP = 1, .PCOD_PED = 20, .PCOD_TRACKING = 1}),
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
        const db::RowSet r =
            integrations::PRC_INTEGRADORES_SOLICITA_TRCK(f.db, c.company, c.order);
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r.value(0, u"SolicitaTrck"_s).toString(), QString::fromLatin1(c.solicita));
        EXPECT_EQ(r.value(0, u"Integrador"_s).toInt(), c.integrador);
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
