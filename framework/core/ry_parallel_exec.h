#pragma once

// Runs one method once, in the background or on the main thread, and frees itself.

#include <QThread>

#include <functional>

namespace tarvo {

class TRyParallelExec final : public QThread {
    Q_OBJECT

public:
    // Starts a thread that calls method (handed to the main thread and waited for when
    // synchronize) and ends; without a method it ends at once. Returns the started object,
    // which the caller must not free: it is deleted on the main thread's event loop once it has
    // finished, so the pointer is only good until the main thread next processes events.
    // An exception from the method is logged and dropped. Needs the application object.
    static TRyParallelExec *Run(bool synchronize, std::function<void()> method);

    ~TRyParallelExec() override;

protected:
    void run() override;

private:
    TRyParallelExec(bool synchronize, std::function<void()> method);

    const bool synchronize_;
    const std::function<void()> method_;
};

} // namespace tarvo
