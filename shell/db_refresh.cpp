#include "shell/db_refresh.h"

#include "framework/core/process_loader.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/ry_connection_manager.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <exception>

namespace tarvo::shell {

namespace {

constexpr int kWatchInterval = 500;

qint64 steadyNow()
{
    static QElapsedTimer elapsed = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return elapsed.elapsed();
}

} // namespace

TRyTimerThreadDbRefresh::TRyTimerThreadDbRefresh(QObject *parent)
    : QObject(parent), clock_(steadyNow)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        Execute();
        scheduleNext();
    });
    watcher_.setInterval(kWatchInterval);
    connect(&watcher_, &QTimer::timeout, this, &TRyTimerThreadDbRefresh::WatchLoader);
    watcher_.start();
    lastWatch_ = clock_();
}

TRyTimerThreadDbRefresh::~TRyTimerThreadDbRefresh()
{
    if (loaderShown_)
        TfrmRyProcessLoader::CloseLoader();
}

QString TRyTimerThreadDbRefresh::LoaderMessage()
{
    return QStringLiteral("Aguardando uma resposta do banco de dados...");
}

void TRyTimerThreadDbRefresh::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    if (!enabled)
        timer_.stop();
    else if (!busy_)
        scheduleNext();
}

void TRyTimerThreadDbRefresh::SetInterval(int milliseconds)
{
    interval_ = milliseconds < 0 ? 0 : milliseconds;
    if (timer_.isActive())
        timer_.start(interval_);
}

void TRyTimerThreadDbRefresh::SetClock(Clock clock)
{
    clock_ = clock ? std::move(clock) : Clock(steadyNow);
    lastWatch_ = clock_();
}

void TRyTimerThreadDbRefresh::scheduleNext()
{
    if (enabled_ && !db::TRyApplicationContext::IsTerminating())
        timer_.start(interval_);
}

void TRyTimerThreadDbRefresh::Execute()
{
    if (!enabled_ || !OnTimer || busy_)
        return;
    busy_ = true;
    try {
        OnTimer();
    } catch (...) {
        // A failed run must not stop the next ones; database errors were already handled.
    }
    busy_ = false;
}

void TRyTimerThreadDbRefresh::Yield()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (clock_() - lastWatch_ >= kWatchInterval)
        WatchLoader();
}

void TRyTimerThreadDbRefresh::WatchLoader()
{
    const qint64 now = clock_();
    lastWatch_ = now;
    if (!busy_) {
        startTime_.reset();
        if (loaderShown_) {
            TfrmRyProcessLoader::CloseLoader();
            loaderShown_ = false;
        }
        return;
    }
    if (!startTime_) {
        startTime_ = now;
        return;
    }
    if (!loaderShown_ && now - *startTime_ > kWatchInterval) {
        TfrmRyProcessLoader::ShowLoaderCaption(LoaderMessage(), QString());
        loaderShown_ = true;
    }
}

void AtualizaParametros(const QList<db::Dataset *> &datasets, const std::function<void()> &yield)
{
    bool first = true;
    for (db::Dataset *dataset : datasets) {
        if (!dataset)
            continue;
        if (!first && yield)
            yield();
        first = false;
        if (!dataset->Active())
            dataset->Open();
        dataset->CancelUpdates();
        dataset->Refresh();
    }
}

void AtualizaBanco(const std::function<void()> &refresh)
{
    if (db::TRyApplicationContext::IsTerminating())
        return;
    try {
        refresh();
    } catch (const db::DbError &error) {
        db::TRyConnectionManager::HandleException(error);
    }
}

} // namespace tarvo::shell
