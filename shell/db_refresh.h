#pragma once

// The periodic database refresh of the main window: at each interval it reads the parameter
// tables again, and while a refresh takes long a wait window asks the user to be patient.
//
// The refresh reads datasets that belong to the main thread, so it runs there, from a timer,
// and never overlaps the windows' own use of them. A long refresh lets the main thread handle
// its pending events (user input excluded) between its steps through Yield; the watcher looks
// every 500 ms and shows the wait window once a refresh has been running for more than 500 ms
// since it first saw it, and hides it at its first look after the refresh ended.

#include <QList>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <optional>

namespace tarvo::db {
class Dataset;
}

namespace tarvo::shell {

class TRyTimerThreadDbRefresh final : public QObject {
    Q_OBJECT
public:
    // Milliseconds of a steady clock; tests give their own.
    using Clock = std::function<qint64()>;

    explicit TRyTimerThreadDbRefresh(QObject *parent = nullptr);
    ~TRyTimerThreadDbRefresh() override;

    static QString LoaderMessage(); // "Aguardando uma resposta do banco de dados..."

    // The timer runs only while enabled; the interval counts from the end of one run.
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }
    void SetInterval(int milliseconds);
    int Interval() const { return interval_; }
    std::function<void()> OnTimer;

    bool Busy() const { return busy_; }
    bool LoaderShown() const { return loaderShown_; }

    // One run, as the timer makes it: the handler with Busy set. Its errors are swallowed.
    void Execute();
    // Called by a long handler between its steps: pending events other than user input are
    // handled and the watcher takes its look when 500 ms have passed since its last one.
    void Yield();
    // The watcher's look (main thread).
    void WatchLoader();

    void SetClock(Clock clock);

private:
    void scheduleNext();

    QTimer timer_;
    QTimer watcher_;
    Clock clock_;
    bool enabled_ = false;
    int interval_ = 1000;
    std::atomic<bool> busy_{false};
    bool loaderShown_ = false;
    std::optional<qint64> startTime_;
    qint64 lastWatch_ = 0;
};

// Reads each dataset again, in order: opened when closed, pending changes discarded, then read
// from the database. yield (may be empty) runs between two datasets.
void AtualizaParametros(const QList<db::Dataset *> &datasets, const std::function<void()> &yield);

// The refresh handler's frame: nothing when the application is terminating; database errors go
// to the connection manager (which offers the reconnection); other errors reach the caller.
void AtualizaBanco(const std::function<void()> &refresh);

} // namespace tarvo::shell
