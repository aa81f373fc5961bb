#include "layout/ui/ry_focus_component_selection.h"

#include "layout/ui/widget_property_access.h"
#include "layout/ui/widget_property_table.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFrame>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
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

// Shades the copy but for the selected control and frames it, as the style says.
class HighlightOverlay : public QFrame {
public:
    explicit HighlightOverlay(QWidget &copy) : QFrame(&copy)
    {
        setObjectName(kOverlayPrefix + QStringLiteral("frame"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }
    QRect selected;
    bool shade = true;
    bool frame = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (shade) {
            QPainterPath path;
            path.addRect(rect());
            QPainterPath hole;
            hole.addRect(selected);
            painter.fillPath(path.subtracted(hole), QColor(0, 0, 0, 100));
        }
        if (frame) {
            painter.setPen(QPen(Qt::red, 1));
            painter.drawRect(selected.adjusted(0, 0, -1, -1));
        }
    }
};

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
    overlay_ = new HighlightOverlay(copy);
    hoverOverlay_ = frameOver(copy, "hover",
                              "border: 1px solid red; background: rgba(255, 94, 94, 100);");
    catcher_ = new QWidget(&copy);
    catcher_->setObjectName(kOverlayPrefix + QStringLiteral("mouse"));
    catcher_->installEventFilter(this);
    catcher_->hide();
    copy.installEventFilter(this);
    buildMenu();
    ApplyStyle(style_);
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    timer_.start();
}

void TRyFocusComponentSelection::buildMenu()
{
    menu_ = std::make_unique<QMenu>();
    menu_->setObjectName(QStringLiteral("FocusPopupMenu_GenericPopup"));
    const auto ticked = [](QMenu *parent, QActionGroup *group, const QString &text,
                           const char *name, bool on) {
        QAction *item = parent->addAction(text);
        item->setObjectName(QLatin1String(name));
        item->setCheckable(true);
        item->setChecked(on);
        group->addAction(item);
        return item;
    };
    // Both ways show the same: the selected control clear above a shaded window.
    QMenu *highlight = menu_->addMenu(QStringLiteral("Destaque"));
    auto *modes = new QActionGroup(highlight);
    ticked(highlight, modes, QStringLiteral("Modo Canvas"), "CANVAS", false);
    ticked(highlight, modes, QStringLiteral("Modo Shape"), "SHAPE", true);
    QMenu *selection = menu_->addMenu(QStringLiteral("Seleção"));
    auto *styles = new QActionGroup(selection);
    const QList<QPair<Style, QAction *>> items = {
        {Style::Shadow, ticked(selection, styles, QStringLiteral("Shadow"), "SHADOW", true)},
        {Style::Rect, ticked(selection, styles, QStringLiteral("Rect"), "RECT", false)},
        {Style::ShadowRect,
         ticked(selection, styles, QStringLiteral("Shadow + Rect"), "SHADOW_RECT", false)}};
    for (const auto &[style, item] : items)
        connect(item, &QAction::triggered, this, [this, style = style] { ApplyStyle(style); });
    QAction *mouse = menu_->addAction(QStringLiteral("Selecionar com o mouse (em teste)"));
    mouse->setObjectName(QStringLiteral("MOUSE"));
    mouse->setCheckable(true);
    connect(mouse, &QAction::triggered, this, [this] { ToggleMouseMode(); });
    connect(this, &TRyFocusComponentSelection::mouseModeChanged, mouse, &QAction::setChecked);
    menu_->addSeparator();
    connect(menu_->addAction(QStringLiteral("Corrigir o foco")), &QAction::triggered, this,
            [this] { BringAllToFront(); });
    menu_->addSeparator();
    connect(menu_->addAction(QStringLiteral("Fechar o editor")), &QAction::triggered, this,
            [this] { CloseEditor(); });
}

void TRyFocusComponentSelection::ApplyStyle(Style style)
{
    style_ = style;
    if (auto *highlight = static_cast<HighlightOverlay *>(overlay_.data())) {
        highlight->shade = style != Style::Rect;
        highlight->frame = style != Style::Shadow;
        highlight->update();
    }
}

void TRyFocusComponentSelection::BringAllToFront()
{
    if (!copy_)
        return;
    copy_->window()->raise();
    copy_->window()->activateWindow();
    Tick();
}

void TRyFocusComponentSelection::CloseEditor()
{
    // The editor's dialog asks its close question.
    if (copy_)
        copy_->window()->close();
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
    if (event->type() == QEvent::ContextMenu && (watched == copy_ || watched == catcher_)) {
        menu_->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    }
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
    auto &highlight = static_cast<HighlightOverlay &>(*overlay_);
    const bool shown = selected_ && selected_ != copy_ && copy_->isAncestorOf(selected_) &&
                       selected_->isVisibleTo(copy_.data());
    if (!shown) {
        highlight.hide();
        return;
    }
    const QRect at(selected_->mapTo(copy_.data(), QPoint(0, 0)), selected_->size());
    if (highlight.geometry() != copy_->rect() || highlight.selected != at) {
        highlight.setGeometry(copy_->rect());
        highlight.selected = at;
        highlight.update();
    }
    highlight.show();
    highlight.raise();
}

QPixmap TRyFocusComponentSelection::Canvas() const
{
    return copy_ ? copy_->grab() : QPixmap();
}

} // namespace tarvo::layout::ui
