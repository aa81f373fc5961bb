#pragma once

// The program's application object. An exception that escapes an event handler would end the
// program; here it reaches the connection manager instead, which logs it, shows it or starts
// the reconnection.

#include <QApplication>

#include <exception>
#include <functional>

namespace tarvo::ui {

class TarvoApplication final : public QApplication {
    Q_OBJECT
public:
    TarvoApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Hands an escaped exception to TRyConnectionManager::HandleException on the main thread
    // (queued there when it escaped on another thread). Never throws.
    static void handleEscapedException(std::exception_ptr error) noexcept;
};

// Runs a window's handler so that nothing escapes it: a silent abort (db::AbortError) just ends
// it, any other exception goes to handleEscapedException.
void guarded(const std::function<void()> &handler) noexcept;

} // namespace tarvo::ui
