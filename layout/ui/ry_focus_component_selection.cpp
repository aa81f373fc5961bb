/*
 * Lets the user pick a control on a copied window and marks it with overlays painted above the
 * copy. The overlays and the mouse catcher are children of the copy, kept in guarded pointers
 * because the copy can be destroyed before this object. A 100 ms timer runs Tick, which puts the
 * selection overlay back over its control, so layout changes in the copy need no notification. In
 * mouse mode the catcher takes the clicks, ControlAt finds the control under the mouse, and Select
 * shows its tab pages and emits selectionChanged. Mode and style are held by the selection object
 * and pushed into both overlays by ApplyStyle.
 */
#include "layout/ui/ry_focus_component_selection.h"

#include "layout/ui/widget_property_access.h"
#include "layout/ui/widget_property_table.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFrame>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTabWidget>

namespace tarvo::layout::ui {

namespace {

// The shade over the copy and the selection drawn on it. CANVAS: the selected control shows
// clear through the shade, with the red frame of RECT solid. SHAPE: the shade and a rectangle
// over the control lie in one translucent layer, so the control is lightened, not cleared.
class HighlightOverlay : public QFrame {
public:
    explicit HighlightOverlay(QWidget &copy) : QFrame(&copy)
    {
        // The name prefix is what keeps the overlays out of ControlAt and isTreeName; an overlay
        // without it could be picked as a control.
        setObjectName(kOverlayPrefix + QStringLiteral("frame"));
        // The overlay covers the whole copy, so without this it would take every click meant for
        // the controls or the catcher below it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }
    // In the copy's coordinates; they serve for painting too because follow() gives the overlay
    // exactly the copy's rectangle.
    QRect selected;
    TRyFocusComponentSelection::Mode mode = TRyFocusComponentSelection::Mode::Shape;
    TRyFocusComponentSelection::Style style = TRyFocusComponentSelection::Style::Shadow;

protected:
    void paintEvent(QPaintEvent *) override
    {
        using Style = TRyFocusComponentSelection::Style;
        QPainter painter(this);
        const bool rect = style == Style::Rect;
        const bool pen = style != Style::Shadow;
        QColor shade = rect ? palette().color(QPalette::Button) : QColor(Qt::black);
        if (mode == TRyFocusComponentSelection::Mode::Canvas) {
            // Alpha 1 of 255 leaves the RECT shade practically invisible, so only the frame is
            // noticed; the shadow styles get 100 of 255, about 39 percent.
            shade.setAlpha(rect ? 1 : 100);
            QPainterPath path;
            path.addRect(this->rect());
            QPainterPath hole;
            hole.addRect(selected);
            painter.fillPath(path.subtracted(hole), shade);
            if (pen) {
                painter.setPen(QPen(Qt::red, 1));
                // A one-pixel pen draws one pixel beyond the given width and height, hence the -1:
                // a control of 80x20 at (10, 10) is framed from x 10 to 89 and y 10 to 29, inside
                // its own area.
                painter.drawRect(selected.adjusted(0, 0, -1, -1));
            }
            return;
        }
        // The layer is drawn whole and then laid over the copy at one alpha, as a translucent
        // window would be.
        QImage layer(size(), QImage::Format_ARGB32_Premultiplied);
        // The shade is still opaque here, since its alpha is set only in the canvas branch;
        // translucency comes from the painter's opacity below.
        layer.fill(shade);
        {
            QPainter onLayer(&layer);
            onLayer.setPen(pen ? QPen(Qt::red, 1) : QPen(Qt::NoPen));
            onLayer.setBrush(Qt::white); // the shape's own brush
            onLayer.drawRect(selected);
        }
        // At 100/255 a white pixel of the copy under the black shade drops to 155, while a black
        // pixel under the white rectangle rises to 100.
        painter.setOpacity(100.0 / 255.0);
        painter.drawImage(0, 0, layer);
    }
};

// The control under the mouse: in SHAPE a rectangle of $5E5EFF on the translucent layer; in
// CANVAS the control's own picture on a translucent red window.
class HoverHighlight : public QFrame {
public:
    explicit HoverHighlight(QWidget &copy) : QFrame(&copy)
    {
        setObjectName(kOverlayPrefix + QStringLiteral("hover"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }
    QPixmap picture;
    TRyFocusComponentSelection::Mode mode = TRyFocusComponentSelection::Mode::Shape;
    bool pen = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setOpacity(100.0 / 255.0);
        // Without a picture the canvas mode falls back to the plain coloured rectangle, so the
        // hover stays visible.
        if (mode == TRyFocusComponentSelection::Mode::Canvas && !picture.isNull())
            painter.drawPixmap(0, 0, picture);
        else
            painter.fillRect(rect(), QColor(255, 94, 94));
        if (pen) {
            painter.setPen(QPen(Qt::red, 1));
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
};

// Tells the controls a user can select from the rest: unnamed widgets, Qt's internal children
// (named with "qt_") and this file's own overlays do not count.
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
    // The search is recursive, so a named control at any depth makes the widget a panel.
    const QList<QWidget *> inner = widget.findChildren<QWidget *>();
    return std::any_of(inner.begin(), inner.end(), [](const QWidget *w) { return isTreeName(*w); });
}

} // namespace

// The copy becomes the parent of the three helper widgets, which start hidden. ApplyStyle comes
// after their creation because it writes the initial mode and style into them. The filter on the
// copy serves the popup menu only; mouse events are handled through the catcher.
TRyFocusComponentSelection::TRyFocusComponentSelection(QWidget &copy) : copy_(&copy)
{
    overlay_ = new HighlightOverlay(copy);
    hoverOverlay_ = new HoverHighlight(copy);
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

// The initially ticked items, SHAPE and SHADOW, must match the initial values of mode_ and style_,
// since nothing else sets these ticks at the start.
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
        // An action group is exclusive by default, so ticking one item unticks the others; the
        // group belongs to its submenu and goes with it.
        group->addAction(item);
        return item;
    };
    QMenu *highlight = menu_->addMenu(QStringLiteral("Destaque"));
    auto *modes = new QActionGroup(highlight);
    connect(ticked(highlight, modes, QStringLiteral("Modo Canvas"), "CANVAS", false),
            &QAction::triggered, this, [this] { SetMode(Mode::Canvas); });
    connect(ticked(highlight, modes, QStringLiteral("Modo Shape"), "SHAPE", true),
            &QAction::triggered, this, [this] { SetMode(Mode::Shape); });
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
    // The tick follows the signal, so it is also right when code calls ToggleMouseMode. setChecked
    // emits toggled, not triggered, so this does not switch the mode again.
    connect(this, &TRyFocusComponentSelection::mouseModeChanged, mouse, &QAction::setChecked);
    menu_->addSeparator();
    connect(menu_->addAction(QStringLiteral("Corrigir o foco")), &QAction::triggered, this,
            [this] { BringAllToFront(); });
    menu_->addSeparator();
    connect(menu_->addAction(QStringLiteral("Fechar o editor")), &QAction::triggered, this,
            [this] { CloseEditor(); });
}

// Passes on mode_ as well as the style, which is why SetMode calls it with the style unchanged.
// The static casts hold because the constructor alone fills these pointers, with exactly these
// classes.
void TRyFocusComponentSelection::ApplyStyle(Style style)
{
    style_ = style;
    if (auto *highlight = static_cast<HighlightOverlay *>(overlay_.data())) {
        highlight->mode = mode_;
        highlight->style = style;
        highlight->update();
    }
    if (auto *hover = static_cast<HoverHighlight *>(hoverOverlay_.data())) {
        hover->mode = mode_;
        hover->pen = style != Style::Shadow;
        hover->update();
    }
}

// The hover's size and picture depend on the mode, and Tick places it again only when the mouse
// moves, so a visible hover is placed anew here. An 80x20 control gets 81x21 in SHAPE and 80x20 in
// CANVAS.
void TRyFocusComponentSelection::SetMode(Mode mode)
{
    mode_ = mode;
    ApplyStyle(style_);
    if (hovered_ && hoverOverlay_ && hoverOverlay_->isVisible())
        placeOver(*hoverOverlay_, hovered_);
    follow();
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

// When the copy has gone first it has deleted its children, the guarded pointers are null and the
// deletes do nothing. Otherwise the helpers must go here, or they would stay on a copy that lives
// on.
TRyFocusComponentSelection::~TRyFocusComponentSelection()
{
    delete overlay_.data();
    delete hoverOverlay_.data();
    delete catcher_.data();
}

// Tick stores the position it has looked at, so this holds only between a mouse move and the next
// tick; with the mouse at rest, selecting from elsewhere works in mouse mode too.
bool TRyFocusComponentSelection::mouseMovedOverCopy() const
{
    if (!mouseMode_ || !copy_)
        return false;
    const QPoint mouse = QCursor::pos();
    return copy_->rect().contains(copy_->mapFromGlobal(mouse)) && mouse != lastMouse_;
}

// Null, the current selection and widgets outside the copy are ignored, so a listener that selects
// the same control again from selectionChanged does not loop. The copy itself is accepted, though
// follow() draws no highlight for it.
void TRyFocusComponentSelection::Select(QWidget *control)
{
    // While the mouse moves over the copy in mouse mode, the mouse decides what is selected.
    if (mouseMovedOverCopy() || control == selected_ || !control || !copy_ ||
        (control != copy_ && !copy_->isAncestorOf(control)))
        return;
    selected_ = control;
    // A control on a page not shown: every page on its way up is shown.
    for (QWidget *at = control; at && at != copy_; at = at->parentWidget())
        if (QTabWidget *tabs = tabWidgetOfPage(*at))
            tabs->setCurrentWidget(at);
    // Must come after the pages are turned, because follow() hides the highlight of a control that
    // is not visible.
    follow();
    Q_EMIT selectionChanged(control);
}

void TRyFocusComponentSelection::ToggleMouseMode()
{
    mouseMode_ = !mouseMode_;
    // A position the mouse is not expected to have, so the Tick below looks for a control even if
    // the mouse has not moved.
    lastMouse_ = QPoint(-10000, -10000);
    if (catcher_ && copy_) {
        catcher_->setGeometry(copy_->rect());
        catcher_->setVisible(mouseMode_);
        // On top of the copy's controls the catcher receives their mouse events; highlights raised
        // above it later let the mouse through.
        catcher_->raise();
    }
    if (!mouseMode_ && hoverOverlay_) {
        hoverOverlay_->hide();
        hovered_ = nullptr;
    }
    Tick();
    Q_EMIT mouseModeChanged(mouseMode_);
}

// Goes down to the deepest visible widget, then back up to the nearest named one: a click on a
// grid's unnamed viewport gives the grid. An unnamed panel with named controls gives nullptr, even
// if it lies in a named parent.
QWidget *TRyFocusComponentSelection::ControlAt(QPoint point) const
{
    if (!copy_ || !copy_->rect().contains(point))
        return nullptr;
    // The deepest shown widget under the point; of siblings the one drawn on top.
    QWidget *at = copy_;
    for (bool deeper = true; deeper;) {
        deeper = false;
        // Qt keeps sibling widgets in stacking order, the topmost last, so the search runs
        // backwards.
        const QObjectList children = at->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            auto *child = qobject_cast<QWidget *>(*it);
            if (!child || child->isWindow() || !child->isVisible() ||
                child->objectName().startsWith(kOverlayPrefix) || !child->geometry().contains(point))
                continue;
            // Makes the point relative to the child for the next level: (50, 40) in a parent
            // becomes (20, 30) in a child at (30, 10).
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

// The selection is followed in and out of mouse mode; the rest serves the hover only.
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
    // A resting mouse costs nothing more: no new search and, in CANVAS, no new picture of the
    // control every 100 ms.
    if (mouse == lastMouse_)
        return;
    lastMouse_ = mouse;
    hovered_ = ControlAt(local);
    placeOver(*hoverOverlay_, hovered_);
}

// A context-menu event that a control of the copy ignores travels up to the copy, so the menu also
// opens over such controls; in mouse mode the catcher gets it instead.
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
        if (mouse->button() == Qt::LeftButton && hovered_)
            Select(hovered_);
        // Taken even with another button or nothing hovered, so no press reaches the copy.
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
    // grab() renders the control and its children only; the overlays are children of the copy and
    // so do not appear in the picture.
    if (auto *hover = dynamic_cast<HoverHighlight *>(&frame))
        hover->picture = mode_ == Mode::Canvas ? control->grab() : QPixmap();
    // The shape one pixel larger than the control; the canvas window its size.
    frame.setGeometry(QRect(at, control->size() + (mode_ == Mode::Shape ? QSize(1, 1) : QSize())));
    // Visibility is judged relative to the copy, so a control on a hidden tab page gets no frame,
    // whether or not the copy itself is on screen.
    frame.setVisible(control->isVisibleTo(copy_.data()));
    frame.update();
    frame.raise();
}

// Repaints only when the copy's size or the control's rectangle has changed, but shows and raises
// the overlay each time, so that widgets raised meanwhile do not cover it.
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

// The overlays are children of the copy, so grab() includes those that are shown; a null pixmap is
// returned once the copy is gone.
QPixmap TRyFocusComponentSelection::Canvas() const
{
    return copy_ ? copy_->grab() : QPixmap();
}

} // namespace tarvo::layout::ui
