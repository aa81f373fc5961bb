#include "framework/core/app_lifecycle.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

namespace tarvo {

namespace {

Q_LOGGING_CATEGORY(lcLifecycle, "tarvo.lifecycle")

std::atomic<bool> terminating{false};

struct HandOff {
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool done = false;
    bool withdrawn = false;
    std::exception_ptr error;
};

} // namespace

bool applicationTerminating() { return terminating.load(); }

void setApplicationTerminating(bool value) { terminating.store(value); }

bool runOnMainThreadAndWait(const std::function<void()> &call,
                            const std::function<bool()> &abandon)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        qCWarning(lcLifecycle) << "no application object: main-thread call skipped";
        return false;
    }
    if (QThread::currentThread() == app->thread()) {
        call();
        return true;
    }

    auto state = std::make_shared<HandOff>();
    QMetaObject::invokeMethod(
        app,
        [state, call] {
            {
                std::lock_guard lock(state->mutex);
                if (state->withdrawn)
                    return;
                state->started = true;
            }
            std::exception_ptr error;
            try {
                call();
            } catch (...) {
                error = std::current_exception();
            }
            {
                std::lock_guard lock(state->mutex);
                state->error = error;
                state->done = true;
            }
            state->changed.notify_all();
        },
        Qt::QueuedConnection);

    std::unique_lock lock(state->mutex);
    while (!state->done) {
        if (abandon && abandon()) {
            state->withdrawn = true;
            return false;
        }
        state->changed.wait_for(lock, std::chrono::milliseconds(2));
    }
    if (state->error)
        std::rethrow_exception(state->error);
    return true;
}

} // namespace tarvo
