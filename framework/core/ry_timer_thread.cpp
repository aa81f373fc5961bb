#include "framework/core/ry_timer_thread.h"

#include "framework/core/app_lifecycle.h"

#include <QElapsedTimer>
#include <QMutexLocker>

namespace tarvo {

TRyTimerThread::Handler &TRyTimerThread::Handler::operator=(std::function<void()> handler)
{
    QMutexLocker lock(&mutex_);
    handler_ = std::move(handler);
    return *this;
}

std::function<void()> TRyTimerThread::Handler::get() const
{
    QMutexLocker lock(&mutex_);
    return handler_;
}

TRyTimerThread::Handler::operator bool() const
{
    QMutexLocker lock(&mutex_);
    return bool(handler_);
}

TRyTimerThread::TRyTimerThread(QObject *parent) : QThread(parent)
{
    start(QThread::TimeCriticalPriority);
}

TRyTimerThread::~TRyTimerThread()
{
    requestInterruption();
    wait();
}

bool TRyTimerThread::stopping() const
{
    return isInterruptionRequested() || applicationTerminating();
}

void TRyTimerThread::run()
{
    while (!stopping()) {
        msleep(10);
        if (!Enabled || stopping())
            continue;
        try {
            // The wait also watches for the stop, so that the owner is never held up by it.
            QElapsedTimer waited;
            waited.start();
            while (waited.elapsed() <= qint64(Interval) - 10 && Enabled && !stopping())
                msleep(1);
            if (!Enabled || stopping())
                continue;
            const std::function<void()> handler = OnTimer.get();
            if (!handler)
                continue;
            if (Synchronized)
                runOnMainThreadAndWait(handler, [this] { return stopping(); });
            else
                handler();
        } catch (...) {
            // A failing handler must not end the timer; the next round calls it again.
        }
    }
}

} // namespace tarvo
