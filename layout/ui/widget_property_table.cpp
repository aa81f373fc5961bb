/*
 * Builds the table that gives each property name a test, a type, a reader and a writer over Qt
 * widgets. Callers look a row up with widgetProperty(), ask offered() and only then read or write,
 * since several functions cast or dereference on the strength of that test. Values travel as the
 * layout's own text, such as "True" or "alTop", or as integers, and are turned into Qt settings
 * here. What Qt has no place for stays on the widget itself: the design's frame, shadow and size
 * policy as dynamic properties, the tool tip and caret switches in a child WidgetBehaviour.
 */
#include "layout/ui/widget_property_table.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QBoxLayout>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTabWidget>

namespace tarvo::layout::ui {

namespace {

// The position carries the meaning: index 0 is false and 1 is true, in boolText() and isTrue()
// alike.
const QStringList kBooleans = {QStringLiteral("False"), QStringLiteral("True")};
// alignmentRead() and alignmentWrite() use fixed positions: 0 is left, 1 is right and 2 is centre.
// Reordering the names would swap the alignments.
const QStringList kAlignments = {QStringLiteral("taLeftJustify"), QStringLiteral("taRightJustify"),
                                 QStringLiteral("taCenter")};
const QStringList kAligns = {QStringLiteral("alNone"),  QStringLiteral("alTop"),
                             QStringLiteral("alBottom"), QStringLiteral("alLeft"),
                             QStringLiteral("alRight"), QStringLiteral("alClient"),
                             QStringLiteral("alCustom")};
// anchorsRead() and anchorsWrite() address these by position, 0 to 3 for left, top, right and
// bottom.
const QStringList kAnchors = {QStringLiteral("akLeft"), QStringLiteral("akTop"),
                              QStringLiteral("akRight"), QStringLiteral("akBottom")};
// Index 0 means no frame and 1 a frame; the reader and the writer both depend on it.
const QStringList kBorderStyles = {QStringLiteral("bsNone"), QStringLiteral("bsSingle")};

// The design's own frame and size policy, kept on the widget the first time the customiser
// changes them, so that writing the design value back gives exactly what the window had.
constexpr const char *kDesignShape = "tarvoLayoutMolduraProjeto";
constexpr const char *kDesignShadow = "tarvoLayoutSombraProjeto";
// Shared by Anchors and AutoSize: whichever changes the size policy first records it, and both go
// back to that one record.
constexpr const char *kDesignPolicy = "tarvoLayoutPoliticaProjeto";

QString boolText(bool value)
{
    return kBooleans[value ? 1 : 0];
}

bool isTrue(const QVariant &value)
{
    // The match is exact, so any text other than "True" counts as false, "true" and an empty value
    // included. A bool variant does not match either, since its text is in lower case.
    return value.toString() == kBooleans[1];
}

// What the customiser adds to a widget's own behaviour: a tool tip held back (ShowHint off)
// and an edit that keeps its caret when Tab reaches it instead of selecting its text
// (AutoSelect off). A plain child object, so it is never part of the component tree.
class WidgetBehaviour : public QObject {
public:
    // Finds the behaviour without creating one, so that reading a property leaves the widget
    // unchanged. The search stops at direct children, or a container would pick up the behaviour
    // of a widget inside it. The class has no Q_OBJECT macro, hence dynamic_cast rather than
    // qobject_cast.
    static WidgetBehaviour *of(const QWidget &widget)
    {
        return dynamic_cast<WidgetBehaviour *>(widget.findChild<QObject *>(
            QLatin1String(kName), Qt::FindDirectChildrenOnly));
    }
    // Gives the widget's one behaviour, creating it on first need. Looking for an existing one
    // first keeps the switches in a single object and the event filter installed once. The widget
    // is its parent and deletes it.
    static WidgetBehaviour &on(QWidget &widget)
    {
        if (WidgetBehaviour *behaviour = of(widget))
            return *behaviour;
        auto *behaviour = new WidgetBehaviour(widget);
        widget.installEventFilter(behaviour);
        return *behaviour;
    }

    // Both switches start at Qt's normal behaviour, so a widget without this object and one with a
    // fresh object act and read the same.
    bool hideHint = false;
    bool keepCaret = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Swallowing the event keeps the tip from showing while the widget's toolTip stays set, so
        // Hint still reads back its text.
        if (event->type() == QEvent::ToolTip && hideHint)
            return true;
        if (event->type() == QEvent::FocusIn && keepCaret) {
            if (auto *edit = qobject_cast<QLineEdit *>(watched)) {
                // The edit must handle the focus first, because that is when it selects its text;
                // deselect() before it would have no effect. The call goes through QObject, whose
                // event() is public, and virtual dispatch still reaches the edit's own handler.
                static_cast<QObject *>(edit)->event(event);
                edit->deselect();
                // The edit has had the event already, so true stops Qt from delivering it a second
                // time.
                return true;
            }
        }
        return false;
    }

private:
    static constexpr const char *kName = "tarvoComportamentoLayout";
    explicit WidgetBehaviour(QWidget &widget) : QObject(&widget)
    {
        // of() finds the object by this name; without it on() would add another behaviour at each
        // call.
        setObjectName(QLatin1String(kName));
    }
};

// Depth-first search for the layout that directly holds the widget. indexOf() sees only a layout's
// own items, so a row nested in a column is reached by recursion, and the row is returned, not the
// column.
QLayout *layoutHolding(QLayout &layout, const QWidget &widget)
{
    if (layout.indexOf(&widget) >= 0)
        return &layout;
    for (int i = 0; i < layout.count(); ++i)
        if (QLayout *inner = layout.itemAt(i) ? layout.itemAt(i)->layout() : nullptr)
            if (QLayout *found = layoutHolding(*inner, widget))
                return found;
    return nullptr;
}

bool placedByLayout(const QWidget &widget)
{
    return owningLayout(widget) != nullptr;
}

// Box, grid and form layouts place a widget in a cell it may fill or sit in: only there do
// "Align" and "Anchors" mean anything (a tool bar or a page stack places its own way).
QLayoutItem *cellOf(const QWidget &widget)
{
    // A null layout fails all three casts and ends in nullptr too. A page of a QStackedWidget does
    // have a layout, but of none of these kinds, so it has no cell.
    QLayout *layout = owningLayout(widget);
    if (!qobject_cast<QBoxLayout *>(layout) && !qobject_cast<QGridLayout *>(layout) &&
        !qobject_cast<QFormLayout *>(layout))
        return nullptr;
    return layout->itemAt(layout->indexOf(&widget));
}

bool hasProperty(const QWidget &widget, const char *name)
{
    return widget.metaObject()->indexOfProperty(name) >= 0;
}

// A frame drawn by the widget itself: edits, combo boxes and spin boxes have an on/off frame.
bool hasFrameSwitch(const QWidget &widget)
{
    const int index = widget.metaObject()->indexOfProperty("frame");
    // The type is checked as well as the name, so a "frame" property that is not a bool is not
    // taken for an on/off switch.
    return index >= 0 && widget.metaObject()->property(index).metaType().id() == QMetaType::Bool;
}

// Records a design value once. Later calls find the key set and leave it, so after Box, none, Box,
// none the record is still the first Box. It must run before the change it protects, or it would
// record the changed value.
template <typename T> void keepDesign(QWidget &widget, const char *key, const T &value)
{
    if (!widget.property(key).isValid())
        widget.setProperty(key, QVariant::fromValue(value));
}

// The widget's caption property: a label's or button's text, a box's title, a window's title.
const char *captionProperty(const QWidget &widget)
{
    // The order decides: a label or button uses its text even if it also has a window title. A
    // null result means that the widget has no caption, and captionOffered() relies on it.
    if (qobject_cast<const QLabel *>(&widget) || qobject_cast<const QAbstractButton *>(&widget))
        return "text";
    if (qobject_cast<const QGroupBox *>(&widget))
        return "title";
    // A window (a register template, or anything titled) shows its title.
    if (!widget.windowTitle().isEmpty() || widget.isWindow() ||
        widget.inherits("tarvo::ui::TfrmTempManut"))
        return "windowTitle";
    return nullptr;
}

// The widget's siblings that Tab reaches, in the window's focus order.
QList<QWidget *> tabSiblings(const QWidget &widget)
{
    const QWidget *parent = widget.parentWidget();
    // A widget that Tab does not reach gets an empty list, and so does one without a parent;
    // TabOrder is then not offered.
    if (!parent || !(widget.focusPolicy() & Qt::TabFocus))
        return {};
    QList<QWidget *> siblings;
    for (QObject *object : parent->children())
        if (object->isWidgetType() && (static_cast<QWidget *>(object)->focusPolicy() & Qt::TabFocus))
            siblings.append(static_cast<QWidget *>(object));
    QList<QWidget *> ordered;
    QWidget *start = widget.window();
    QWidget *at = start;
    // The focus chain is a ring through the whole window, so siblings are picked out as they come
    // by. The walk ends when all are found or it is back at the start, and the counter bounds it
    // in any case.
    for (int guard = 0; guard < 100000 && ordered.size() < siblings.size(); ++guard) {
        at = at->nextInFocusChain();
        if (at == start)
            break;
        if (siblings.contains(at) && !ordered.contains(at))
            ordered.append(at);
    }
    return ordered;
}

bool sizesToContent(const QWidget &widget)
{
    return qobject_cast<const QLabel *>(&widget) || qobject_cast<const QAbstractButton *>(&widget);
}

// --- Caption, Hint, ShowHint ---------------------------------------------------------------

bool captionOffered(const QWidget &widget)
{
    // Page membership comes first here and in the reader and writer, so a group box used as a tab
    // page is captioned by its tab and not by its own title.
    return tabWidgetOfPage(widget) || captionProperty(widget);
}

QVariant captionRead(const QWidget &widget)
{
    // A page's caption is its tab's text.
    if (QTabWidget *tabs = tabWidgetOfPage(widget))
        return tabs->tabText(tabs->indexOf(const_cast<QWidget *>(&widget)));
    // captionProperty() is not null here, because captionOffered() has accepted the widget and the
    // page case is dealt with above.
    return widget.property(captionProperty(widget)).toString();
}

bool captionWrite(QWidget &widget, const QVariant &value)
{
    if (QTabWidget *tabs = tabWidgetOfPage(widget)) {
        tabs->setTabText(tabs->indexOf(&widget), value.toString());
        return true;
    }
    if (!widget.setProperty(captionProperty(widget), value.toString()))
        return false;
    // A control sized to its content outside a layout takes its new caption's size.
    if (sizesToContent(widget) && !placedByLayout(widget) &&
        widget.sizePolicy().horizontalPolicy() == QSizePolicy::Fixed)
        widget.adjustSize();
    return true;
}

bool always(const QWidget &)
{
    return true;
}

QVariant hintRead(const QWidget &widget)
{
    return widget.toolTip();
}

bool hintWrite(QWidget &widget, const QVariant &value)
{
    widget.setToolTip(value.toString());
    return true;
}

QVariant showHintRead(const QWidget &widget)
{
    const WidgetBehaviour *behaviour = WidgetBehaviour::of(widget);
    // No behaviour object means that nothing was ever held back, which reads as "True".
    return boolText(!(behaviour && behaviour->hideHint));
}

bool showHintWrite(QWidget &widget, const QVariant &value)
{
    // The property says "show" and the field says "hide", hence the negation; AutoSelect and
    // keepCaret are paired the same way.
    WidgetBehaviour::on(widget).hideHint = !isTrue(value);
    return true;
}

// --- Visible, Enabled, ReadOnly, AutoSelect ------------------------------------------------

QVariant visibleRead(const QWidget &widget)
{
    // A page is "visible" while its tab is: the shown page changes as the user moves between
    // tabs and is no customisation.
    if (QTabWidget *tabs = tabWidgetOfPage(widget))
        return boolText(tabs->isTabVisible(tabs->indexOf(const_cast<QWidget *>(&widget))));
    // Hidden, not "not shown": the window is captured before it is shown.
    return boolText(!widget.isHidden());
}

bool visibleWrite(QWidget &widget, const QVariant &value)
{
    if (QTabWidget *tabs = tabWidgetOfPage(widget)) {
        tabs->setTabVisible(tabs->indexOf(&widget), isTrue(value));
        return true;
    }
    widget.setVisible(isTrue(value));
    return true;
}

QVariant enabledRead(const QWidget &widget)
{
    return boolText(widget.isEnabled());
}

bool enabledWrite(QWidget &widget, const QVariant &value)
{
    widget.setEnabled(isTrue(value));
    return true;
}

bool readOnlyOffered(const QWidget &widget)
{
    return hasProperty(widget, "readOnly");
}

QVariant readOnlyRead(const QWidget &widget)
{
    return boolText(widget.property("readOnly").toBool());
}

bool readOnlyWrite(QWidget &widget, const QVariant &value)
{
    // setProperty() gives false when the property cannot be written, and that becomes the row's
    // refusal.
    return widget.setProperty("readOnly", isTrue(value));
}

bool autoSelectOffered(const QWidget &widget)
{
    return qobject_cast<const QLineEdit *>(&widget);
}

QVariant autoSelectRead(const QWidget &widget)
{
    // An edit selects its text when Tab reaches it unless told to keep its caret.
    const WidgetBehaviour *behaviour = WidgetBehaviour::of(widget);
    return boolText(!(behaviour && behaviour->keepCaret));
}

bool autoSelectWrite(QWidget &widget, const QVariant &value)
{
    WidgetBehaviour::on(widget).keepCaret = !isTrue(value);
    return true;
}

// --- Color, BorderStyle, Ctl3D --------------------------------------------------------------

QVariant colorRead(const QWidget &widget)
{
    // The mask drops the alpha byte, which leaves a non-negative integer: opaque 0xFFF0F0F0 reads
    // as 0xF0F0F0, or 15790320.
    return int(widget.palette().color(widget.backgroundRole()).rgb() & 0xFFFFFF);
}

bool colorWrite(QWidget &widget, const QVariant &value)
{
    QPalette palette = widget.palette();
    // Puts back the alpha byte that colorRead() drops, so the colour is opaque. Reader and writer
    // use the same background role, so a written value reads back.
    palette.setColor(widget.backgroundRole(), QColor::fromRgb(QRgb(value.toInt() | 0xFF000000)));
    widget.setPalette(palette);
    // A plain child widget does not paint its own background by default, and the new colour would
    // not show without this.
    widget.setAutoFillBackground(true);
    return true;
}

bool borderStyleOffered(const QWidget &widget)
{
    return hasFrameSwitch(widget) || qobject_cast<const QFrame *>(&widget);
}

QVariant borderStyleRead(const QWidget &widget)
{
    // The switch is tested before QFrame in both reader and writer, so that the two act on the
    // same setting.
    if (hasFrameSwitch(widget))
        return kBorderStyles[widget.property("frame").toBool() ? 1 : 0];
    const auto *frame = qobject_cast<const QFrame *>(&widget);
    return kBorderStyles[frame && frame->frameShape() != QFrame::NoFrame ? 1 : 0];
}

bool borderStyleWrite(QWidget &widget, const QVariant &value)
{
    const qsizetype index = kBorderStyles.indexOf(value.toString());
    // An unknown name is refused before anything on the widget changes.
    if (index < 0)
        return false;
    if (hasFrameSwitch(widget))
        return widget.setProperty("frame", index == 1);
    auto *frame = qobject_cast<QFrame *>(&widget);
    if (!frame)
        return false;
    // With a design shape of Box, "bsNone" records Box and removes the frame, and a later
    // "bsSingle" brings Box back. If the recorded shape is itself NoFrame, or nothing was
    // recorded, "bsSingle" falls back to StyledPanel. A frame that already shows keeps its shape.
    if (index == 0) {
        keepDesign(widget, kDesignShape, int(frame->frameShape()));
        frame->setFrameShape(QFrame::NoFrame);
    } else if (frame->frameShape() == QFrame::NoFrame) {
        const QVariant design = widget.property(kDesignShape);
        const int shape = design.isValid() ? design.toInt() : int(QFrame::NoFrame);
        frame->setFrameShape(shape == int(QFrame::NoFrame) ? QFrame::StyledPanel
                                                            : QFrame::Shape(shape));
    }
    return true;
}

bool ctl3dOffered(const QWidget &widget)
{
    return qobject_cast<const QFrame *>(&widget);
}

// The 3D look is the frame's shadow: sunken or raised against plain.
QVariant ctl3dRead(const QWidget &widget)
{
    // The unchecked cast is valid only because ctl3dOffered() admits nothing but QFrame; the
    // writer relies on the same test.
    return boolText(static_cast<const QFrame &>(widget).frameShadow() != QFrame::Plain);
}

bool ctl3dWrite(QWidget &widget, const QVariant &value)
{
    auto &frame = static_cast<QFrame &>(widget);
    // Works like the border: turning the look off records the shadow first, and turning it on
    // restores it. A Raised design returns as Raised, while a design that was Plain becomes
    // Sunken, since restoring Plain would leave the property reading "False".
    if (!isTrue(value)) {
        keepDesign(widget, kDesignShadow, int(frame.frameShadow()));
        frame.setFrameShadow(QFrame::Plain);
    } else if (frame.frameShadow() == QFrame::Plain) {
        const QVariant design = widget.property(kDesignShadow);
        const int shadow = design.isValid() ? design.toInt() : int(QFrame::Plain);
        frame.setFrameShadow(shadow == int(QFrame::Plain) ? QFrame::Sunken
                                                          : QFrame::Shadow(shadow));
    }
    return true;
}

// --- Align, Anchors --------------------------------------------------------------------------

bool inCell(const QWidget &widget)
{
    return cellOf(widget) != nullptr;
}

// Where the widget sits in its layout cell: filling it (alClient), against one of its edges,
// or at its own size in the top left corner (alNone).
const QList<QPair<QString, Qt::Alignment>> &alignMap()
{
    // An empty alignment is Qt's way of saying that the item fills its cell. Each entry has a
    // distinct value, so reading back gives the name that was written.
    static const QList<QPair<QString, Qt::Alignment>> map = {
        {QStringLiteral("alClient"), Qt::Alignment()},
        {QStringLiteral("alNone"), Qt::AlignLeft | Qt::AlignTop},
        {QStringLiteral("alTop"), Qt::AlignTop},
        {QStringLiteral("alBottom"), Qt::AlignBottom},
        {QStringLiteral("alLeft"), Qt::AlignLeft},
        {QStringLiteral("alRight"), Qt::AlignRight},
    };
    return map;
}

QVariant alignRead(const QWidget &widget)
{
    // cellOf() is dereferenced unchecked, which holds because inCell() guards this row.
    const Qt::Alignment alignment = cellOf(widget)->alignment();
    // The whole alignment must match: AlignTop alone is "alTop", with AlignLeft it is "alNone",
    // and AlignHCenter has no entry and reads "alCustom".
    for (const auto &[name, qt] : alignMap())
        if (alignment == qt)
            return name;
    return QStringLiteral("alCustom");
}

bool alignWrite(QWidget &widget, const QVariant &value)
{
    for (const auto &[name, qt] : alignMap()) {
        if (name != value.toString())
            continue;
        // The alignment belongs to the item in the innermost layout holding the widget, so it is
        // set there and not on the parent's top layout.
        QLayout *layout = owningLayout(widget);
        if (!layout->setAlignment(&widget, qt))
            return false;
        layout->invalidate();
        return true;
    }
    return false; // alCustom: no one alignment to give
}

// The edges a widget keeps its distance to: in a layout, both edges of a direction when it
// grows with its cell, the left and top ones when it keeps its own size.
QVariant anchorsRead(const QWidget &widget)
{
    const QSizePolicy policy = widget.sizePolicy();
    QStringList set = {kAnchors[0], kAnchors[1]};
    // Inserting at position 2 keeps the order left, top, right, bottom. A widget growing both ways
    // reads "akLeft,akTop,akRight,akBottom", and one growing only downwards
    // "akLeft,akTop,akBottom".
    if (policy.horizontalPolicy() & QSizePolicy::ExpandFlag)
        set.insert(2, kAnchors[2]);
    if (policy.verticalPolicy() & QSizePolicy::ExpandFlag)
        set.append(kAnchors[3]);
    return set.join(u',');
}

// Changes a design policy no more than the anchor requires. Growing keeps MinimumExpanding as it
// is but turns Fixed into Expanding; not growing keeps Fixed but turns Expanding into Preferred.
QSizePolicy::Policy growing(bool grow, QSizePolicy::Policy design)
{
    if (grow)
        return design & QSizePolicy::ExpandFlag ? design : QSizePolicy::Expanding;
    return design & QSizePolicy::ExpandFlag ? QSizePolicy::Preferred : design;
}

bool anchorsWrite(QWidget &widget, const QVariant &value)
{
    const QStringList set = value.toString().split(u',', Qt::SkipEmptyParts);
    // A layout holds its widgets from the left and the top: without those edges there is
    // nothing to give.
    if (!set.contains(kAnchors[0]) || !set.contains(kAnchors[1]))
        return false;
    // Both directions are worked out from the recorded design and not from the current policy. A
    // Fixed width that was made Expanding thus returns to Fixed when akRight is dropped, where the
    // current policy would have given Preferred.
    keepDesign(widget, kDesignPolicy, widget.sizePolicy());
    const auto design = widget.property(kDesignPolicy).value<QSizePolicy>();
    // Starting from the current policy keeps its other settings, such as stretch factors; only the
    // two directions are replaced.
    QSizePolicy policy = widget.sizePolicy();
    policy.setHorizontalPolicy(growing(set.contains(kAnchors[2]), design.horizontalPolicy()));
    policy.setVerticalPolicy(growing(set.contains(kAnchors[3]), design.verticalPolicy()));
    widget.setSizePolicy(policy);
    return true;
}

// --- Width, Height, Left, Top ----------------------------------------------------------------

QVariant widthRead(const QWidget &widget)
{
    return widget.width();
}

QVariant heightRead(const QWidget &widget)
{
    return widget.height();
}

bool widthWrite(QWidget &widget, const QVariant &value)
{
    // Negative values become 0, and so does text that is not a number, because toInt() gives 0 for
    // it.
    widget.resize(std::max(0, value.toInt()), widget.height());
    return true;
}

bool heightWrite(QWidget &widget, const QVariant &value)
{
    widget.resize(widget.width(), std::max(0, value.toInt()));
    return true;
}

// Inside a layout manager the manager places the widget: it has no Left and Top of its own.
bool placedByHand(const QWidget &widget)
{
    // Left and Top are offered exactly where no layout holds the widget, so a stored position
    // cannot compete with a layout's.
    return !placedByLayout(widget);
}

QVariant leftRead(const QWidget &widget)
{
    return widget.x();
}

QVariant topRead(const QWidget &widget)
{
    return widget.y();
}

bool leftWrite(QWidget &widget, const QVariant &value)
{
    if (placedByLayout(widget))
        return false;
    widget.move(value.toInt(), widget.y());
    return true;
}

bool topWrite(QWidget &widget, const QVariant &value)
{
    if (placedByLayout(widget))
        return false;
    widget.move(widget.x(), value.toInt());
    return true;
}

// --- Alignment, WordWrap, AutoSize, Position, TabOrder -------------------------------------

bool alignmentOffered(const QWidget &widget)
{
    return hasProperty(widget, "alignment");
}

QVariant alignmentRead(const QWidget &widget)
{
    const auto align = Qt::Alignment(widget.property("alignment").toInt());
    // Centre is tested first, then right; whatever is left, justified text included, reads as
    // "taLeftJustify".
    return align & Qt::AlignHCenter  ? kAlignments[2]
           : align & Qt::AlignRight ? kAlignments[1]
                                    : kAlignments[0];
}

bool alignmentWrite(QWidget &widget, const QVariant &value)
{
    const qsizetype index = kAlignments.indexOf(value.toString());
    if (index < 0)
        return false;
    // The property holds both directions in one value, so the vertical part is carried over.
    // Writing "taCenter" to AlignLeft | AlignVCenter gives AlignHCenter | AlignVCenter; without
    // the mask the text would lose its vertical place.
    const auto vertical = Qt::Alignment(widget.property("alignment").toInt()) & Qt::AlignVertical_Mask;
    const Qt::Alignment horizontal = index == 2   ? Qt::AlignHCenter
                                     : index == 1 ? Qt::AlignRight
                                                  : Qt::AlignLeft;
    return widget.setProperty("alignment", QVariant::fromValue(vertical | horizontal));
}

bool wordWrapOffered(const QWidget &widget)
{
    return hasProperty(widget, "wordWrap");
}

QVariant wordWrapRead(const QWidget &widget)
{
    return boolText(widget.property("wordWrap").toBool());
}

bool wordWrapWrite(QWidget &widget, const QVariant &value)
{
    return widget.setProperty("wordWrap", isTrue(value));
}

// Sized to its content: the widget takes exactly its size hint.
QVariant autoSizeRead(const QWidget &widget)
{
    // Only the horizontal policy decides. A push button is normally Fixed in height alone, and
    // that does not make it sized to its content.
    return boolText(widget.sizePolicy().horizontalPolicy() == QSizePolicy::Fixed);
}

bool autoSizeWrite(QWidget &widget, const QVariant &value)
{
    const bool fixed = widget.sizePolicy().horizontalPolicy() == QSizePolicy::Fixed;
    // Nothing changes when the state is already right, so a mere rewrite neither records a design
    // policy nor resizes the widget.
    if (isTrue(value) == fixed)
        return true;
    keepDesign(widget, kDesignPolicy, widget.sizePolicy());
    const auto design = widget.property(kDesignPolicy).value<QSizePolicy>();
    if (isTrue(value)) {
        widget.setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        if (!placedByLayout(widget))
            widget.adjustSize();
    } else if (design.horizontalPolicy() != QSizePolicy::Fixed) {
        widget.setSizePolicy(design);
    } else {
        widget.setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    return true;
}

bool positionOffered(const QWidget &widget)
{
    return qobject_cast<const QAbstractSlider *>(&widget) ||
           qobject_cast<const QProgressBar *>(&widget);
}

QVariant positionRead(const QWidget &widget)
{
    return widget.property("value").toInt();
}

bool positionWrite(QWidget &widget, const QVariant &value)
{
    return widget.setProperty("value", value.toInt());
}

bool tabOrderOffered(const QWidget &widget)
{
    return tabSiblings(widget).contains(const_cast<QWidget *>(&widget));
}

QVariant tabOrderRead(const QWidget &widget)
{
    // The position counts only the siblings under one parent, not the whole window. The cast to
    // int keeps the variant's type in line with the row's Integer type.
    return int(tabSiblings(widget).indexOf(const_cast<QWidget *>(&widget)));
}

bool tabOrderWrite(QWidget &widget, const QVariant &value)
{
    QList<QWidget *> ordered = tabSiblings(widget);
    // Removing the widget first makes the value its final position, and a widget that is not in
    // the list is refused.
    if (!ordered.removeOne(&widget))
        return false;
    // Clamping works on the shortened list: with A, B and C, writing 0 to C gives C, A, B, while 9
    // written to A is cut to 2 and gives B, C, A.
    ordered.insert(std::clamp(value.toInt(), 0, int(ordered.size())), &widget);
    // setTabOrder() places its second widget after its first, so the pairs must be linked from
    // front to back.
    for (qsizetype i = 1; i < ordered.size(); ++i)
        QWidget::setTabOrder(ordered[i - 1], ordered[i]);
    return true;
}

QVariant nameRead(const QWidget &widget)
{
    return widget.objectName();
}

bool nameWrite(QWidget &, const QVariant &)
{
    return false; // a control's name is what its layout is found by
}

PropertyType text(const char *typeName)
{
    return {type_kind::LongString, ValueKind::Text, QLatin1String(typeName), {}};
}

PropertyType integer(const char *typeName)
{
    return {type_kind::Integer, ValueKind::Integer, QLatin1String(typeName), {}};
}

// The names are the values a property of this type can take, in the order of the list passed in.
PropertyType enumeration(const char *typeName, const QStringList &names)
{
    return {type_kind::Enumeration, ValueKind::Enumeration, QLatin1String(typeName), names};
}

} // namespace

const QList<WidgetProperty> &widgetProperties()
{
    static const PropertyType boolean = enumeration("Boolean", kBooleans);
    // Each row gives name, type, offered, read and write. Anchors stands before AutoSize, and both
    // can replace the size policy, so moving either changes the result of applying a layout.
    static const QList<WidgetProperty> table = {
        {QStringLiteral("Name"), text("TComponentName"), always, nameRead, nameWrite},
        {QStringLiteral("Caption"), text("TCaption"), captionOffered, captionRead, captionWrite},
        {QStringLiteral("Hint"), text("string"), always, hintRead, hintWrite},
        {QStringLiteral("ShowHint"), boolean, always, showHintRead, showHintWrite},
        {QStringLiteral("Visible"), boolean, always, visibleRead, visibleWrite},
        {QStringLiteral("Enabled"), boolean, always, enabledRead, enabledWrite},
        {QStringLiteral("ReadOnly"), boolean, readOnlyOffered, readOnlyRead, readOnlyWrite},
        {QStringLiteral("AutoSelect"), boolean, autoSelectOffered, autoSelectRead, autoSelectWrite},
        {QStringLiteral("Color"), integer("TColor"), always, colorRead, colorWrite},
        {QStringLiteral("BorderStyle"), enumeration("TBorderStyle", kBorderStyles),
         borderStyleOffered, borderStyleRead, borderStyleWrite},
        {QStringLiteral("Ctl3D"), boolean, ctl3dOffered, ctl3dRead, ctl3dWrite},
        {QStringLiteral("Align"), enumeration("TAlign", kAligns), inCell, alignRead, alignWrite},
        {QStringLiteral("Anchors"), {type_kind::Set, ValueKind::Set, QStringLiteral("TAnchors"), kAnchors},
         inCell, anchorsRead, anchorsWrite},
        {QStringLiteral("Width"), integer("Integer"), always, widthRead, widthWrite},
        {QStringLiteral("Height"), integer("Integer"), always, heightRead, heightWrite},
        {QStringLiteral("Left"), integer("Integer"), placedByHand, leftRead, leftWrite},
        {QStringLiteral("Top"), integer("Integer"), placedByHand, topRead, topWrite},
        {QStringLiteral("Alignment"), enumeration("TAlignment", kAlignments), alignmentOffered,
         alignmentRead, alignmentWrite},
        {QStringLiteral("WordWrap"), boolean, wordWrapOffered, wordWrapRead, wordWrapWrite},
        {QStringLiteral("AutoSize"), boolean, sizesToContent, autoSizeRead, autoSizeWrite},
        {QStringLiteral("Position"), integer("Integer"), positionOffered, positionRead,
         positionWrite},
        {QStringLiteral("TabOrder"), integer("TTabOrder"), tabOrderOffered, tabOrderRead,
         tabOrderWrite},
    };
    return table;
}

const WidgetProperty *widgetProperty(const QString &name)
{
    // Names are compared exactly, case included. The pointer leads into the static table, so it
    // stays valid and is not the caller's to delete.
    for (const WidgetProperty &row : widgetProperties())
        if (row.name == name)
            return &row;
    return nullptr;
}

QLayout *owningLayout(const QWidget &widget)
{
    const QWidget *parent = widget.parentWidget();
    // Only the parent's layout needs searching, because widgets in its nested layouts are still
    // children of that same parent.
    return parent && parent->layout() ? layoutHolding(*parent->layout(), widget) : nullptr;
}

QTabWidget *tabWidgetOfPage(const QWidget &widget)
{
    // QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is the page's
    // grandparent. A page of a stack standing alone fails the second cast, and indexOf() confirms
    // that the widget really is a page.
    auto *stack = qobject_cast<QStackedWidget *>(widget.parentWidget());
    auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
    return tabs && tabs->indexOf(const_cast<QWidget *>(&widget)) >= 0 ? tabs : nullptr;
}

} // namespace tarvo::layout::ui
