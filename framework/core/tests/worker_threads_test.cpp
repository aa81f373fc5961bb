#include "framework/core/app_lifecycle.h"
#include "framework/core/ry_parallel_exec.h"
#include "framework/core/ry_timer_thread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QPointer>
#include <QtCore/qtestsupport_core.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>

using namespace tarvo;

namespace {

QThread *mainThread() { return QCoreApplication::instance()->thread(); }

// Records each call of a handler: when (ms since the recorder was made) and on which thread.
class Calls {
public:
    Calls() { clock_.start(); }
    std::function<void()> handler(std::function<void()> extra = {})
    {
        return [this, extra] {
            {
                QMutexLocker lock(&mutex_);
                times_.append(clock_.elapsed());
                threads_.append(QThread::currentThread());
            }
            if (extra)
                extra();
        };
    }
    qsizetype count() const { QMutexLocker lock(&mutex_); return times_.size(); }
    QList<qint64> times() const { QMutexLocker lock(&mutex_); return times_; }
    QList<QThread *> threads() const { QMutexLocker lock(&mutex_); return threads_; }

private:
    mutable QMutex mutex_;
    QElapsedTimer clock_;
    QList<qint64> times_;
    QList<QThread *> threads_;
};

// Leaves the terminating flag as it found it.
class WorkerThreads : public ::testing::Test {
protected:
    void TearDown() override { setApplicationTerminating(false); }
};

class TRyTimerThreadTest : public WorkerThreads {};
class TRyParallelExecTest : public WorkerThreads {};

} // namespace

TEST_F(TRyTimerThreadTest, StartsWithTheDocumentedValuesAndCallsNothingWhileDisabled)
{
    Calls calls;
    TRyTimerThread timer;
    EXPECT_EQ(timer.Interval.load(), 1000);
    EXPECT_FALSE(timer.Enabled.load());
    EXPECT_FALSE(timer.Synchronized.load());
    EXPECT_FALSE(bool(timer.OnTimer));
    EXPECT_TRUE(QTest::qWaitFor([&] { return timer.isRunning(); }, 2000));

    timer.Interval = 0;
    timer.OnTimer = calls.handler();
    QThread::msleep(60);
    EXPECT_EQ(calls.count(), 0);
}

TEST_F(TRyTimerThreadTest, CallsTheHandlerOnItsOwnThreadEveryInterval)
{
    Calls calls;
    TRyTimerThread timer;
    timer.Interval = 50;
    timer.OnTimer = calls.handler();
    timer.Enabled = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls.count() >= 4; }, 3000)) << calls.count();
    timer.Enabled = false;

    const QList<qint64> times = calls.times();
    for (qsizetype i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], 45) << "call " << i; // never earlier than Interval
    for (QThread *thread : calls.threads()) {
        EXPECT_NE(thread, mainThread());
        EXPECT_EQ(thread, &timer);
    }
}

TEST_F(TRyTimerThreadTest, IntervalBelowTenCallsEveryTenMilliseconds)
{
    for (int interval : {5, 0, -100}) {
        Calls calls;
        TRyTimerThread timer;
        timer.Interval = interval;
        timer.OnTimer = calls.handler();
        timer.Enabled = true;
        ASSERT_TRUE(QTest::qWaitFor([&] { return calls.count() >= 6; }, 3000)) << interval;
        timer.Enabled = false;
        const QList<qint64> times = calls.times();
        for (qsizetype i = 1; i < times.size(); ++i)
            EXPECT_GE(times[i] - times[i - 1], 9) << interval; // the 10 ms sleep of each round
        // Far quicker than any real interval: a few rounds of 10 ms, generous for loaded machines.
        EXPECT_LT((times[5] - times[0]) / 5, 250) << interval;
    }
}

TEST_F(TRyTimerThreadTest, SwitchingEnabledOffDuringTheWaitSkipsTheCall)
{
    constexpr int interval = 400;
    // A loaded machine may hold this thread past the interval before it switches the timer off:
    // such a round proves nothing and is tried again.
    bool offInTime = false;
    for (int attempt = 0; attempt < 5 && !offInTime; ++attempt) {
        Calls calls;
        TRyTimerThread timer;
        timer.Interval = interval;
        timer.OnTimer = calls.handler();
        QElapsedTimer clock;
        clock.start();
        timer.Enabled = true;
        QThread::msleep(60); // inside the wait for the first call
        timer.Enabled = false;
        // The wait starts after the thread saw Enabled: the call is due no sooner than this.
        offInTime = clock.elapsed() < interval - 10;
        QThread::msleep(interval + 100); // past the moment the call was due
        if (offInTime) {
            EXPECT_EQ(calls.count(), 0) << "attempt " << attempt;
        }
    }
    EXPECT_TRUE(offInTime) << "the timer was never switched off before its interval";
}

TEST_F(TRyTimerThreadTest, AHandlerThatThrowsDoesNotStopTheTimer)
{
    Calls calls;
    TRyTimerThread timer;
    timer.Interval = 0;
    std::atomic<int> round{0};
    timer.OnTimer = calls.handler([&round] {
        if (++round % 2)
            throw std::runtime_error("falhou");
        throw 42;
    });
    timer.Enabled = true;
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls.count() >= 4; }, 3000)) << calls.count();
    EXPECT_TRUE(timer.isRunning());
}

TEST_F(TRyTimerThreadTest, TheTerminatingFlagEndsEveryLoop)
{
    Calls calls;
    TRyTimerThread idle;
    TRyTimerThread busy;
    busy.Interval = 60000; // waiting for its first call
    busy.OnTimer = calls.handler();
    busy.Enabled = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle.isRunning() && busy.isRunning(); }, 2000));
    QThread::msleep(30);

    setApplicationTerminating(true);
    EXPECT_TRUE(idle.wait(2000));
    EXPECT_TRUE(busy.wait(2000));
    EXPECT_EQ(calls.count(), 0);
}

TEST_F(TRyTimerThreadTest, DestroyingEndsTheLoopWithoutWaitingForTheInterval)
{
    // An hour's interval: a destruction that sat out the wait would take it whole, one that
    // watches for the stop takes about 10 ms however loaded the machine is.
    constexpr int interval = 3600000;
    auto timer = std::make_unique<TRyTimerThread>();
    timer->Interval = interval;
    timer->OnTimer = [] {};
    timer->Enabled = true;
    QThread::msleep(30);
    QElapsedTimer clock;
    clock.start();
    timer.reset();
    EXPECT_LT(clock.elapsed(), interval / 60);
}

TEST_F(TRyTimerThreadTest, SynchronizedHandlerRunsOnTheMainThread)
{
    Calls calls;
    TRyTimerThread timer;
    timer.Interval = 0;
    timer.Synchronized = true;
    timer.OnTimer = calls.handler();
    timer.Enabled = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls.count() >= 3; }, 3000)) << calls.count();
    timer.Enabled = false;
    for (QThread *thread : calls.threads())
        EXPECT_EQ(thread, mainThread());
}

TEST_F(TRyTimerThreadTest, SynchronizedCallStillQueuedIsWithdrawnWhenTheTimerIsDestroyed)
{
    Calls calls;
    auto timer = std::make_unique<TRyTimerThread>();
    timer->Interval = 0;
    timer->Synchronized = true;
    timer->OnTimer = calls.handler();
    timer->Enabled = true;
    QThread::msleep(60); // the main thread serves no events: the call waits in its queue

    // Must not deadlock against the queued call: a timer that waited for it would never return
    // here, as nothing serves the main thread's events meanwhile.
    timer.reset();

    QTest::qWait(30); // a call left in the queue would run now
    EXPECT_EQ(calls.count(), 0);
}

TEST_F(TRyParallelExecTest, RunsTheMethodOnceInTheBackgroundAndDeletesItself)
{
    Calls calls;
    QPointer<TRyParallelExec> exec = TRyParallelExec::Run(false, calls.handler());
    ASSERT_FALSE(exec.isNull());
    ASSERT_TRUE(QTest::qWaitFor([&] { return exec.isNull(); }, 3000));
    ASSERT_EQ(calls.count(), 1);
    EXPECT_NE(calls.threads().first(), mainThread());
}

TEST_F(TRyParallelExecTest, SynchronizedMethodRunsOnTheMainThread)
{
    Calls calls;
    QPointer<TRyParallelExec> exec = TRyParallelExec::Run(true, calls.handler());
    ASSERT_TRUE(QTest::qWaitFor([&] { return exec.isNull(); }, 3000));
    ASSERT_EQ(calls.count(), 1);
    EXPECT_EQ(calls.threads().first(), mainThread());
}

TEST_F(TRyParallelExecTest, WithoutAMethodTheThreadEndsAtOnce)
{
    QPointer<TRyParallelExec> exec = TRyParallelExec::Run(false, {});
    EXPECT_TRUE(QTest::qWaitFor([&] { return exec.isNull(); }, 3000));
}

TEST_F(TRyParallelExecTest, AThrowingMethodStillEndsAndDeletesItself)
{
    for (bool synchronize : {false, true}) {
        QPointer<TRyParallelExec> exec =
            TRyParallelExec::Run(synchronize, [] { throw std::runtime_error("falhou"); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return exec.isNull(); }, 3000)) << synchronize;
    }
}

TEST_F(TRyParallelExecTest, StartedFromAWorkerItIsStillDeletedByTheMainThread)
{
    std::atomic<int> runs{0};
    std::atomic<bool> release{false};
    QPointer<TRyParallelExec> exec;
    std::unique_ptr<QThread> starter(QThread::create([&] {
        // The method holds on until the test has its pointer, so that it cannot be gone yet.
        TRyParallelExec *started = TRyParallelExec::Run(false, [&] {
            while (!release)
                QThread::msleep(1);
            ++runs;
        });
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&exec, started] { exec = started; },
            Qt::BlockingQueuedConnection);
    }));
    starter->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return starter->isFinished(); }, 3000));
    ASSERT_FALSE(exec.isNull());
    EXPECT_EQ(exec->thread(), mainThread());
    release = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return exec.isNull(); }, 3000));
    EXPECT_EQ(runs, 1);
}
