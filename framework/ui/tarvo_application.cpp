/*
 * Catches exceptions at the edge of event delivery and takes them to one handler on the main
 * thread. notify covers each event the application delivers, while guarded covers a single handler
 * and stops its exceptions before notify sees them. Both pass the exception as an exception_ptr,
 * which keeps it alive after the catch block and across threads.
 */
#include "framework/ui/tarvo_application.h"

#include "framework/core/errors.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_connection_manager.h"
#include "framework/ui/grid_defaults.h"
#include "framework/ui/window_frame.h"

#include <QLoggingCategory>
#include <QThread>

namespace tarvo::ui {

namespace {
Q_LOGGING_CATEGORY(lcApplication, "tarvo.application")
}

TarvoApplication::TarvoApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    installGridDefaults(*this);
    installFormLook(*this);
}

bool TarvoApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        handleEscapedException(std::current_exception());
        return false;
    }
}

void TarvoApplication::handleEscapedException(std::exception_ptr error) noexcept
{
    try {
        QCoreApplication *app = QCoreApplication::instance();
        // The queued call enters this function again on the main thread, where this test fails and
        // the exception is handled below.
        if (app && QThread::currentThread() != app->thread()) {
            // Message boxes and the database connections belong to the main thread.
            QMetaObject::invokeMethod(
                app, [error] { handleEscapedException(error); }, Qt::QueuedConnection);
            return;
        }
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            db::TRyConnectionManager::HandleException(e);
        } catch (...) {
            // A thrown value not derived from std::exception has no message to pass on, so a
            // general Error stands in for it.
            db::TRyConnectionManager::HandleException(Error(QStringLiteral("Erro desconhecido.")));
        }
    } catch (...) {
        // An exception leaving a noexcept function would end the program, so one raised by the
        // handling itself is only logged.
        qCWarning(lcApplication) << "an escaped exception could not be handled";
    }
}

void guarded(const std::function<void()> &handler) noexcept
{
    try {
        // An empty std::function throws std::bad_function_call here, which takes the same path as
        // the handler's own exceptions.
        handler();
    } catch (const db::AbortError &) {
    } catch (...) {
        TarvoApplication::handleEscapedException(std::current_exception());
    }
}

} // namespace tarvo::ui
