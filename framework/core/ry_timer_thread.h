#pragma once

// A thread that calls a handler again and again while it is enabled, on its own thread or on
// the main thread. It runs from creation; the owner sets Interval, OnTimer and Synchronized and
// switches Enabled on and off at will, from any thread. Destroying it (or the application's
// terminating flag) ends the loop within about 10 ms; a call that is running is not
// interrupted.
//
// Each round: sleep 10 ms; when enabled, wait until more than Interval - 10 ms have passed (or
// Enabled is switched off), then call the handler. The interval counts from the end of one call
// to the start of the next; below 10 the handler runs every 10 ms. Exceptions from the handler
// are swallowed.
//
// Synchronized: the handler is handed to the main thread's event loop and the thread waits
// until it has run, like a direct call. The main thread must be processing events for it to
// run; until then the timer waits. If the timer is destroyed (or the application terminates)
// while such a call is still queued, the call is withdrawn and never runs; without an
// application object the handler is not called at all.

#include <QMutex>
#include <QThread>

#include <atomic>
#include <functional>

namespace tarvo {

class TRyTimerThread final : public QThread {
    Q_OBJECT

public:
    // The handler slot: assigned by the owner, copied by the thread before each call.
    class Handler {
    public:
        Handler &operator=(std::function<void()> handler);
        std::function<void()> get() const;
        explicit operator bool() const;

    private:
        mutable QMutex mutex_;
        std::function<void()> handler_;
    };

    explicit TRyTimerThread(QObject *parent = nullptr);
    ~TRyTimerThread() override;

    std::atomic<int> Interval{1000};     // ms
    std::atomic<bool> Enabled{false};
    std::atomic<bool> Synchronized{false};
    Handler OnTimer;

protected:
    void run() override;

private:
    bool stopping() const;
};

} // namespace tarvo
