/*
 * Starts a thread from its own constructor, runs the given method and lets the object delete
 * itself when the thread has finished.
 */
#include "framework/core/ry_parallel_exec.h"

#include "framework/core/app_lifecycle.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <exception>

namespace tarvo {

namespace {
Q_LOGGING_CATEGORY(lcParallel, "tarvo.parallel")
}

TRyParallelExec *TRyParallelExec::Run(bool synchronize, std::function<void()> method)
{
    return new TRyParallelExec(synchronize, std::move(method));
}

TRyParallelExec::TRyParallelExec(bool synchronize, std::function<void()> method)
    : synchronize_(synchronize), method_(std::move(method))
{
    // Deleted by the main thread's event loop whichever thread started it.
    if (QCoreApplication *app = QCoreApplication::instance())
        moveToThread(app->thread());
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    // Must come last: run may begin at once and reads both members, and a finish before the
    // connection was made would leave the object undeleted.
    start(QThread::NormalPriority);
}

// finished is emitted shortly before the thread really ends, and a QThread must not be destroyed
// while running.
TRyParallelExec::~TRyParallelExec() { wait(); }

void TRyParallelExec::run()
{
    if (!method_)
        return;
    // An exception leaving run would end the whole program.
    try {
        if (synchronize_)
            runOnMainThreadAndWait(method_, [] { return applicationTerminating(); });
        else
            method_();
    } catch (const std::exception &e) {
        qCWarning(lcParallel) << "background method failed:" << e.what();
    } catch (...) {
        qCWarning(lcParallel) << "background method failed";
    }
}

} // namespace tarvo
