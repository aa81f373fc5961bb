#include "layout/ui/ry_focus_component_selection.h"

#include "layout/ui/widget_property_access.h"
#include "layout/ui/widget_property_table.h"

#include <QFrame>
#include <QPixmap>
#include <QTabWidget>

namespace tarvo::layout::ui {

TRyFocusComponentSelection::TRyFocusComponentSelection(QWidget &copy) : copy_(&copy)
{
    overlay_ = new QFrame(&copy);
    overlay_->setObjectName(kOverlayPrefix + QStringLiteral("frame"));
    overlay_->setAttribute(Qt::WA_TransparentForMouseEvents);
    overlay_->setStyleSheet(QStringLiteral("border: 2px solid red; background: transparent;"));
    overlay_->hide();
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, [this] { follow(); });
    timer_.start();
}

TRyFocusComponentSelection::~TRyFocusComponentSelection()
{
    delete overlay_.data();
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

void TRyFocusComponentSelection::follow()
{
    if (!overlay_ || !copy_)
        return;
    if (!selected_ || selected_ == copy_ || !copy_->isAncestorOf(selected_)) {
        overlay_->hide();
        return;
    }
    const QPoint at = selected_->mapTo(copy_.data(), QPoint(0, 0));
    overlay_->setGeometry(QRect(at, selected_->size()).adjusted(-2, -2, 2, 2));
    overlay_->setVisible(selected_->isVisibleTo(copy_.data()));
    overlay_->raise();
}

QPixmap TRyFocusComponentSelection::Canvas() const
{
    return copy_ ? copy_->grab() : QPixmap();
}

} // namespace tarvo::layout::ui
