/*
 * Runs the real counter thread against a fake capture service and a scripted sleep, so its
 * three-minute wait passes at once. The fake is installed globally, answers from fields the test
 * sets and records where it was called; the sleep function logs the requested waits and ends the
 * thread at a limit. The loop tests build the counter, wait for it to end and then read those
 * records. Others check the interval read from the database and the hint text.
 */
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "shell/handheld_orders.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace tarvo::shell::testing {
namespace {

using namespace Qt::StringLiterals;

// Capture services with a scripted order count; records on which thread it was asked.
class FakeCapture final : public HandheldCapture {
public:
    // The object installs itself for its own lifetime, so a counter thread must have ended before
    // the fake is destroyed.
    FakeCapture() { installHandheldCapture(this); }
    ~FakeCapture() override { installHandheldCapture(nullptr); }
    bool VerificaUsoCapturaPda(db::Database &db, bool probe) override
    {
        // The thread's own connection answers on the thread.
        db.scalar(u"SELECT 1"_s);
        probed = probe;
        onWorker = QThread::currentThread() != QCoreApplication::instance()->thread();
        return inUse;
    }
    int ContaPedidosWebServicePda(db::Database &db) override
    {
        // Counted on the thread's own connection, on the thread.
        db.scalar(u"SELECT 1"_s);
        countedOnWorker = QThread::currentThread() != QCoreApplication::instance()->thread();
        // Throws before the increment, so a failed call leaves counts untouched.
        if (fail)
            throw std::runtime_error("serviço fora do ar");
        ++counts;
        return orders;
    }

    // Atomic because the test's thread and the counter's thread both use these fields.
    std::atomic<bool> inUse{true};
    std::atomic<bool> probed{false};
    std::atomic<bool> onWorker{false};
    std::atomic<bool> countedOnWorker{false};
    std::atomic<bool> fail{false};
    std::atomic<int> counts{0};
    std::atomic<int> orders{3};
};

// Records the sleeps and stops the thread after a number of them.
struct Sleeps {
    explicit Sleeps(int limit) : limit(limit) {}
    // The wait is recorded before the limit is checked, so the last one is in the list too: with a
    // limit of 4, calls one to three return true and the fourth returns false.
    bool operator()(int ms)
    {
        QMutexLocker lock(&mutex);
        taken.append(ms);
        return taken.size() < limit;
    }
    QList<int> list()
    {
        QMutexLocker lock(&mutex);
        return taken;
    }
    QMutex mutex;
    QList<int> taken;
    int limit;
};

class HandheldOrdersTest : public ::testing::Test {
protected:
    HandheldOrdersTest() { db::TRyApplicationContext::ResetForTesting(); }
    ~HandheldOrdersTest() override { db::TRyApplicationContext::ResetForTesting(); }

    tarvo::testing::TestDatabase t{u"CREATE TABLE X (A INTEGER)"_s};
    FakeCapture capture;
};

TEST_F(HandheldOrdersTest, WaitsThreeMinutesThenOneIntervalBeforeTheFirstCountOnItsOwnThread)
{
    Sleeps sleeps(4); // first wait, then three intervals
    QList<int> received;
    QList<QString> hints;
    {
        TThreadContaPD counter(t.settings(), 250, nullptr, [&](int ms) { return sleeps(ms); });
        // The counter is its own context object and lives on the main thread, so a signal emitted
        // from the worker is queued rather than handled there.
        QObject::connect(
            &counter, &TThreadContaPD::Contagem, &counter, [&](int n, const QString &hint) {
                EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
                received.append(n);
                hints.append(hint);
            });
        ASSERT_TRUE(counter.wait(5000));
        // The queued signals are delivered here. This must come before the counter's scope closes,
        // because destroying the receiver discards its pending events and received would stay
        // empty.
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(sleeps.list(), (QList<int>{180000, 250, 250, 250}));
    // The first pass only waits; the second and third count.
    EXPECT_EQ(capture.counts, 2);
    EXPECT_TRUE(capture.probed);
    EXPECT_TRUE(capture.onWorker);
    EXPECT_TRUE(capture.countedOnWorker);
    EXPECT_EQ(received, (QList<int>{3, 3}));
    EXPECT_EQ(hints.value(0), u"Existem 3 Pedidos não capturados. Clique para capturar"_s);
}

TEST_F(HandheldOrdersTest, ADisabledIconIsNotCountedAndNotUsingCaptureCountsNothing)
{
    Sleeps sleeps(4);
    {
        TThreadContaPD counter(t.settings(), 100, nullptr, [&](int ms) { return sleeps(ms); });
        counter.IconEnabled = false;
        ASSERT_TRUE(counter.wait(5000));
    }
    EXPECT_EQ(capture.counts, 0);

    capture.inUse = false;
    // A second recorder is needed because the first has reached its limit and would return false
    // on its next call.
    Sleeps again(4);
    {
        TThreadContaPD counter(t.settings(), 100, nullptr, [&](int ms) { return again(ms); });
        ASSERT_TRUE(counter.wait(5000));
    }
    EXPECT_EQ(capture.counts, 0);
}

TEST_F(HandheldOrdersTest, ACountingErrorEndsTheThread)
{
    capture.fail = true;
    // The limit is far above the two waits expected, so the exception ends the loop and not the
    // script.
    Sleeps sleeps(100);
    TThreadContaPD counter(t.settings(), 100, nullptr, [&](int ms) { return sleeps(ms); });
    ASSERT_TRUE(counter.wait(5000));
    // First wait, the first pass's interval, then the failed count ends it.
    EXPECT_EQ(sleeps.list().size(), 2);
}

TEST_F(HandheldOrdersTest, DestroyingTheCounterStopsItDuringItsFirstWait)
{
    QElapsedTimer elapsed;
    elapsed.start();
    {
        // No sleep function is passed, so the real wait runs and the closing brace destroys the
        // counter in the middle of it.
        TThreadContaPD counter(t.settings(), 100);
    }
    // Sitting out the first wait would take three minutes; watching for the stop, a few ms.
    EXPECT_LT(elapsed.elapsed(), TThreadContaPD::kFirstWait / 6);
    EXPECT_EQ(capture.counts, 0);
}

TEST(HandheldCaptureIntervalTest, TheCounterLooksAtTheCompanysIntervalOrEveryMinute)
{
    db::TRyApplicationContext::ResetForTesting();
    db::TRyApplicationContextCompanyData company;
    company.companyCode = 1;
    db::TRyApplicationContext::SetCompanyData(company);
    struct Case {
        const char *name;
        QVariant interval; // of company 1; company 2 has 5000
        int expected;
    };
    const Case cases[] = {
        {"its own", 120000, 120000},
        {"zero", 0, 60000},
        {"none", QVariant(), 60000},
    };
    HandheldCapture real;
    for (const Case &c : cases) {
        // Each case gets a new database, since inserting company 1 twice would break the primary
        // key.
        tarvo::testing::TestDatabase t{u"CREATE TABLE PDAS_CONFIG (COD_EMP INTEGER NOT NULL,"
                                       " INTERVALMSG INTEGER, PRIMARY KEY (COD_EMP))"_s};
        // Company 2's 5000 could turn up in the result if the query ignored the current company.
        t.db().exec(u"INSERT INTO PDAS_CONFIG (COD_EMP, INTERVALMSG) VALUES (1, ?), (2, 5000)"_s,
                    {c.interval});
        EXPECT_EQ(real.IntervaloContagem(t.db()), c.expected) << c.name;
    }
    // A database without the handheld configuration.
    tarvo::testing::TestDatabase bare{u"CREATE TABLE X (A INTEGER)"_s};
    EXPECT_EQ(real.IntervaloContagem(bare.db()), 60000);
    db::TRyApplicationContext::ResetForTesting();
}

TEST(HandheldOrdersHintTest, TheHintSaysHowManyOrdersWait)
{
    // Zero and negative counts share the text without a number.
    EXPECT_EQ(TThreadContaPD::Hint(0), u"Clique para abrir o Monitor de Captura AFV"_s);
    EXPECT_EQ(TThreadContaPD::Hint(-1), u"Clique para abrir o Monitor de Captura AFV"_s);
    EXPECT_EQ(TThreadContaPD::Hint(1), u"Existem 1 Pedidos não capturados. Clique para capturar"_s);
}

} // namespace
} // namespace tarvo::shell::testing
