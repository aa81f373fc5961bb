/*
 * Turns Enter in one widget into a focus move to another, through an event filter installed on the
 * first.
 */
#include "inventory/ui/enter_moves_focus.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace tarvo::inventory {

namespace {

class EnterMovesFocusFilter : public QObject {
public:
    // As a child of `from`, the filter is deleted with the widget it watches.
    EnterMovesFocusFilter(QWidget *from, QWidget *to) : QObject(from), to_(to) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Once the target is destroyed, to_ is null and Enter takes its usual way.
        if (event->type() == QEvent::KeyPress && to_) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                to_->setFocus(Qt::OtherFocusReason);
                // True stops the key here, before `from` handles it.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> to_;
};

} // namespace

void EnterMovesFocus(QWidget *from, QWidget *to)
{
    from->installEventFilter(new EnterMovesFocusFilter(from, to));
}

} // namespace tarvo::inventory
