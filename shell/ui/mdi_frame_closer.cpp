#include "shell/ui/mdi_frame_closer.h"

#include <QChildEvent>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

namespace tarvo::shell {

namespace {

const char *const kWatched = "tarvoMdiFrameWatched";

} // namespace

MdiFrameCloser::MdiFrameCloser(QMdiArea *area) : QObject(area), area_(area)
{
    area_->viewport()->installEventFilter(this);
}

void MdiFrameCloser::watchWindowOf(QObject *frame)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(frame);
    QWidget *form = sub ? sub->widget() : nullptr;
    if (!form || form->property(kWatched).toBool())
        return;
    form->setProperty(kWatched, true);
    form->installEventFilter(this);
}

bool MdiFrameCloser::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        // A new frame in the area: its window is known once it is shown.
        if (watched == area_->viewport())
            static_cast<QChildEvent *>(event)->child()->installEventFilter(this);
        break;
    case QEvent::Show:
        watchWindowOf(watched);
        break;
    case QEvent::Close:
        if (watched->property(kWatched).toBool()) {
            closing_ = static_cast<QWidget *>(watched);
            // A refused close leaves no mark behind.
            QTimer::singleShot(0, this, [this] { closing_.clear(); });
        }
        break;
    case QEvent::Hide:
        if (watched == closing_ && closing_->isHidden()) {
            closing_.clear();
            auto *sub =
                qobject_cast<QMdiSubWindow *>(static_cast<QWidget *>(watched)->parentWidget());
            // A frame closing itself closed its window first: nothing more to do.
            if (sub && sub->widget() == watched && sub->isVisible())
                sub->close();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tarvo::shell
