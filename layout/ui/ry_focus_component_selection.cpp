#include "layout/ui/ry_focus_component_selection.h"

#include "layout/ui/widget_property_access.h"
#include "layout/ui/widget_property_table.h"

#include <QCursor>
#include <QFrame>
#include <QMouseEvent>
#include <QPixmap>
#include <QTabWidget>

namespace tarvo::layout::ui {

namespace {

QFrame *frameOver(QWidget &copy, const char *name, const char *style)
{
    auto *frame = new QFrame(&copy);
    frame->setObjectName(kOverlayPrefix + QLatin1String(name));
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    frame->setStyleSheet(QLatin1String(style));
    frame->hide();
    return frame;
}

bool isTreeName(const QWidget &widget)
{
    const QString name = widget.objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_")) &&
           !name.startsWith(kOverlayPrefix);
}

// An unnamed widget that holds named controls is a plain panel: pointing at it points at
// nothing. One that holds none is an inner part of its control (a grid's viewport, a combo
// box's edit).
bool holdsNamedControls(const QWidget &widget)
{
    const QList<QWidget *> inner = widget.findChildren<QWidget *>();
    return std::any_of(inner.begin(), inner.end(), [](const QWidget *w) { return isTreeName(*w); });
}

} // namespace

TRyFocusComponentSelection::TRyFocusComponentSelection(QWidget &copy) : copy_(&copy)
{
    overlay_ = frameOver(copy, "frame", "border: 2px solid red; background: transparent;");
    hoverOverlay_ = frameOver(copy, "hover",
                              "border: 1px solid red; background: rgba(255, 94, 94, 100);");
    catcher_ = new QWidget(&copy);
    catcher_->setObjectName(kOverlayPrefix + QStringLiteral("mouse"));
    catcher_->installEventFilter(this);
    catcher_->hide();
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    timer_.start();
}

TRyFocusComponentSelection::~TRyFocusComponentSelection()
{
    delete overlay_.data();
    delete hoverOverlay_.data();
    delete catcher_.data();
}

void TRyFocusComponentSelection::Select(QWidget *control)
{
    if (control == selected_)
        return;
    selected_ = control;
    // A control on a page not shown: every page on its way up is shown.
    for (QWidget *at = control; at && at != copy_; at = at->parentWidget())
        if (QTabWidget *tabs = tabWidgetOfPage(*at))
            tabs->setCurrentWidget(at);
    follow();
    Q_EMIT selectionChanged(control);
}

void TRyFocusComponentSelection::ToggleMouseMode()
{
    mouseMode_ = !mouseMode_;
    lastMouse_ = QPoint(-10000, -10000);
    if (catcher_ && copy_) {
        catcher_->setGeometry(copy_->rect());
        catcher_->setVisible(mouseMode_);
        catcher_->raise();
    }
    if (!mouseMode_ && hoverOverlay_) {
        hoverOverlay_->hide();
        hovered_ = nullptr;
    }
    Tick();
    Q_EMIT mouseModeChanged(mouseMode_);
}

QWidget *TRyFocusComponentSelection::ControlAt(QPoint point) const
{
    if (!copy_ || !copy_->rect().contains(point))
        return nullptr;
    // The deepest shown widget under the point; of siblings the one drawn on top.
    QWidget *at = copy_;
    for (bool deeper = true; deeper;) {
        deeper = false;
        const QObjectList children = at->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            auto *child = qobject_cast<QWidget *>(*it);
            if (!child || child->isWindow() || !child->isVisible() ||
                child->objectName().startsWith(kOverlayPrefix) || !child->geometry().contains(point))
                continue;
            point -= child->pos();
            at = child;
            deeper = true;
            break;
        }
    }
    if (at == copy_ || (!isTreeName(*at) && holdsNamedControls(*at)))
        return nullptr;
    while (at && at != copy_ && !isTreeName(*at))
        at = at->parentWidget();
    return at == copy_ ? nullptr : at;
}

void TRyFocusComponentSelection::Tick()
{
    follow();
    if (!mouseMode_ || !copy_ || !hoverOverlay_)
        return;
    catcher_->setGeometry(copy_->rect());
    const QPoint mouse = QCursor::pos();
    const QPoint local = copy_->mapFromGlobal(mouse);
    if (!copy_->rect().contains(local)) {
        hoverOverlay_->hide();
        return;
    }
    if (mouse == lastMouse_)
        return;
    lastMouse_ = mouse;
    hovered_ = ControlAt(local);
    placeOver(*hoverOverlay_, hovered_);
}

bool TRyFocusComponentSelection::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != catcher_)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            if (QWidget *control = ControlAt(catcher_->mapTo(copy_.data(), mouse->position().toPoint())))
                Select(control);
        return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        return true; // the copy's controls never see the mouse in this mode
    default:
        return QObject::eventFilter(watched, event);
    }
}

void TRyFocusComponentSelection::placeOver(QFrame &frame, QWidget *control) const
{
    if (!control || control == copy_ || !copy_->isAncestorOf(control)) {
        frame.hide();
        return;
    }
    const QPoint at = control->mapTo(copy_.data(), QPoint(0, 0));
    frame.setGeometry(QRect(at, control->size()).adjusted(-2, -2, 2, 2));
    frame.setVisible(control->isVisibleTo(copy_.data()));
    frame.raise();
}

void TRyFocusComponentSelection::follow()
{
    if (!overlay_ || !copy_)
        return;
    placeOver(*overlay_, selected_);
}

QPixmap TRyFocusComponentSelection::Canvas() const
{
    return copy_ ? copy_->grab() : QPixmap();
}

} // namespace tarvo::layout::ui
