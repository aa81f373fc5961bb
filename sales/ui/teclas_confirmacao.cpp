/*
 * Maps both Enter keys to a guarded confirm and Escape to a plain cancel, accepting the event
 * before the callback runs; other keys return false with the event untouched.
 */
#include "sales/ui/teclas_confirmacao.h"

#include "framework/ui/tarvo_application.h"

#include <QKeyEvent>

namespace tarvo::sales {

bool TeclaConfirmaCancela(QKeyEvent *event, const std::function<void()> &confirma,
                          const std::function<void()> &cancela)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        ui::guarded(confirma);
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        cancela();
        return true;
    }
    return false;
}

} // namespace tarvo::sales
