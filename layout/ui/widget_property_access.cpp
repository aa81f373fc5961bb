#include "layout/ui/widget_property_access.h"

#include "layout/ui/bound_custom_values.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

namespace tarvo::layout::ui {

namespace {

const QStringList kAlignments = {QStringLiteral("taLeftJustify"), QStringLiteral("taRightJustify"),
                                 QStringLiteral("taCenter")};
const QStringList kBooleans = {QStringLiteral("False"), QStringLiteral("True")};

const QWidget *asWidget(const QObject &control)
{
    return control.isWidgetType() ? static_cast<const QWidget *>(&control) : nullptr;
}

// The widget's caption property: a label's or button's text, a box's title, a window's title.
const char *captionProperty(const QWidget &widget)
{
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

bool hasProperty(const QWidget &widget, const char *name)
{
    return widget.metaObject()->indexOfProperty(name) >= 0;
}

// Inside a layout manager the manager places the widget: it has no Left and Top of its own.
bool placedByLayout(const QWidget &widget)
{
    const QWidget *parent = widget.parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(&widget) >= 0;
}

// Widgets whose inner widgets are their own business (views, edits, buttons).
bool isLeaf(const QWidget &widget)
{
    return qobject_cast<const QAbstractItemView *>(&widget) ||
           qobject_cast<const QComboBox *>(&widget) ||
           qobject_cast<const QAbstractSpinBox *>(&widget) ||
           qobject_cast<const QLineEdit *>(&widget) ||
           qobject_cast<const QAbstractButton *>(&widget) || qobject_cast<const QLabel *>(&widget) ||
           qobject_cast<const QTextEdit *>(&widget) ||
           qobject_cast<const QPlainTextEdit *>(&widget) || qobject_cast<const QTabBar *>(&widget) ||
           widget.inherits("TRyWebBrowser") || widget.inherits("QWebEngineView");
}

// The widget's siblings that Tab reaches, in the window's focus order.
QList<QWidget *> tabSiblings(const QWidget &widget)
{
    const QWidget *parent = widget.parentWidget();
    if (!parent || !(widget.focusPolicy() & Qt::TabFocus))
        return {};
    QList<QWidget *> siblings;
    for (QObject *object : parent->children())
        if (object->isWidgetType() && (static_cast<QWidget *>(object)->focusPolicy() & Qt::TabFocus))
            siblings.append(static_cast<QWidget *>(object));
    QList<QWidget *> ordered;
    QWidget *start = widget.window();
    QWidget *at = start;
    for (int guard = 0; guard < 100000 && ordered.size() < siblings.size(); ++guard) {
        at = at->nextInFocusChain();
        if (at == start)
            break;
        if (siblings.contains(at) && !ordered.contains(at))
            ordered.append(at);
    }
    return ordered;
}

bool isRadioGroup(const QWidget &widget)
{
    return qobject_cast<const QGroupBox *>(&widget) && !radioButtons(widget).isEmpty();
}

void collectChildren(const QWidget &parent, QList<QObject *> &out)
{
    for (QObject *object : parent.children()) {
        if (!object->isWidgetType())
            continue;
        auto *widget = static_cast<QWidget *>(object);
        if (widget->isWindow() || qobject_cast<QMenu *>(widget) ||
            widget->objectName().startsWith(kOverlayPrefix))
            continue;
        // Unnamed and Qt's inner widgets are passed through: their named children count.
        if (widget->objectName().isEmpty() || widget->objectName().startsWith(QLatin1String("qt_"))) {
            if (!isLeaf(*widget))
                collectChildren(*widget, out);
            continue;
        }
        out.append(widget);
    }
}

} // namespace

QStringList WidgetPropertyAccess::propertyNames(const QObject &control) const
{
    const QWidget *widget = asWidget(control);
    if (!widget)
        return PropertyAccess::propertyNames(control);
    QStringList names = {QStringLiteral("Name")};
    if (captionProperty(*widget))
        names.append(QStringLiteral("Caption"));
    names += {QStringLiteral("Hint"), QStringLiteral("Visible"), QStringLiteral("Enabled")};
    if (hasProperty(*widget, "readOnly"))
        names.append(QStringLiteral("ReadOnly"));
    names += {QStringLiteral("Color"), QStringLiteral("Width"), QStringLiteral("Height")};
    if (!placedByLayout(*widget))
        names += {QStringLiteral("Left"), QStringLiteral("Top")};
    if (hasProperty(*widget, "alignment"))
        names.append(QStringLiteral("Alignment"));
    if (hasProperty(*widget, "wordWrap"))
        names.append(QStringLiteral("WordWrap"));
    if (qobject_cast<const QLabel *>(widget))
        names.append(QStringLiteral("AutoSize"));
    if (tabSiblings(*widget).contains(const_cast<QWidget *>(widget)))
        names.append(QStringLiteral("TabOrder"));
    return names;
}

std::optional<PropertyType> WidgetPropertyAccess::type(const QObject &control,
                                                       const QString &name) const
{
    if (!asWidget(control))
        return PropertyAccess::type(control, name);
    if (!propertyNames(control).contains(name))
        return std::nullopt;
    if (name == QLatin1String("Name"))
        return PropertyType{type_kind::LongString, ValueKind::Text, QStringLiteral("TComponentName"), {}};
    if (name == QLatin1String("Caption"))
        return PropertyType{type_kind::LongString, ValueKind::Text, QStringLiteral("TCaption"), {}};
    if (name == QLatin1String("Hint"))
        return PropertyType{type_kind::LongString, ValueKind::Text, QStringLiteral("string"), {}};
    if (name == QLatin1String("Color"))
        return PropertyType{type_kind::Integer, ValueKind::Integer, QStringLiteral("TColor"), {}};
    if (name == QLatin1String("TabOrder"))
        return PropertyType{type_kind::Integer, ValueKind::Integer, QStringLiteral("TTabOrder"), {}};
    if (name == QLatin1String("Width") || name == QLatin1String("Height") ||
        name == QLatin1String("Left") || name == QLatin1String("Top"))
        return PropertyType{type_kind::Integer, ValueKind::Integer, QStringLiteral("Integer"), {}};
    if (name == QLatin1String("Alignment"))
        return PropertyType{type_kind::Enumeration, ValueKind::Enumeration,
                            QStringLiteral("TAlignment"), kAlignments};
    return PropertyType{type_kind::Enumeration, ValueKind::Enumeration, QStringLiteral("Boolean"),
                        kBooleans};
}

QVariant WidgetPropertyAccess::read(const QObject &control, const QString &name) const
{
    const QWidget *widget = asWidget(control);
    if (!widget)
        return PropertyAccess::read(control, name);
    const auto boolean = [](bool value) { return kBooleans[value ? 1 : 0]; };
    if (name == QLatin1String("Name"))
        return widget->objectName();
    if (name == QLatin1String("Caption"))
        return widget->property(captionProperty(*widget)).toString();
    if (name == QLatin1String("Hint"))
        return widget->toolTip();
    // Hidden, not "not shown": the window is captured before it is shown.
    if (name == QLatin1String("Visible"))
        return boolean(!widget->isHidden());
    if (name == QLatin1String("Enabled"))
        return boolean(widget->isEnabled());
    if (name == QLatin1String("ReadOnly"))
        return boolean(widget->property("readOnly").toBool());
    if (name == QLatin1String("Color"))
        return int(widget->palette().color(widget->backgroundRole()).rgb() & 0xFFFFFF);
    if (name == QLatin1String("Width"))
        return widget->width();
    if (name == QLatin1String("Height"))
        return widget->height();
    if (name == QLatin1String("Left"))
        return widget->x();
    if (name == QLatin1String("Top"))
        return widget->y();
    if (name == QLatin1String("Alignment")) {
        const auto align = Qt::Alignment(widget->property("alignment").toInt());
        return align & Qt::AlignHCenter  ? kAlignments[2]
               : align & Qt::AlignRight ? kAlignments[1]
                                        : kAlignments[0];
    }
    if (name == QLatin1String("WordWrap"))
        return boolean(widget->property("wordWrap").toBool());
    if (name == QLatin1String("TabOrder"))
        return int(tabSiblings(*widget).indexOf(const_cast<QWidget *>(widget)));
    if (name == QLatin1String("AutoSize"))
        return boolean(widget->sizePolicy().horizontalPolicy() == QSizePolicy::Fixed);
    return {};
}

bool WidgetPropertyAccess::write(QObject &control, const QString &name, const QVariant &value) const
{
    if (!control.isWidgetType())
        return PropertyAccess::write(control, name, value);
    auto &widget = static_cast<QWidget &>(control);
    const bool on = value.toString() == kBooleans[1];
    if (name == QLatin1String("Caption"))
        return widget.setProperty(captionProperty(widget), value.toString());
    if (name == QLatin1String("Hint")) {
        widget.setToolTip(value.toString());
        return true;
    }
    if (name == QLatin1String("Visible")) {
        widget.setVisible(on);
        return true;
    }
    if (name == QLatin1String("Enabled")) {
        widget.setEnabled(on);
        return true;
    }
    if (name == QLatin1String("ReadOnly"))
        return widget.setProperty("readOnly", on);
    if (name == QLatin1String("Color")) {
        QPalette palette = widget.palette();
        palette.setColor(widget.backgroundRole(), QColor::fromRgb(QRgb(value.toInt() | 0xFF000000)));
        widget.setPalette(palette);
        widget.setAutoFillBackground(true);
        return true;
    }
    if (name == QLatin1String("Width") || name == QLatin1String("Height")) {
        const int size = std::max(0, value.toInt());
        widget.resize(name == QLatin1String("Width") ? size : widget.width(),
                      name == QLatin1String("Height") ? size : widget.height());
        return true;
    }
    if (name == QLatin1String("Left") || name == QLatin1String("Top")) {
        if (placedByLayout(widget))
            return false;
        widget.move(name == QLatin1String("Left") ? value.toInt() : widget.x(),
                    name == QLatin1String("Top") ? value.toInt() : widget.y());
        return true;
    }
    if (name == QLatin1String("Alignment")) {
        const qsizetype index = kAlignments.indexOf(value.toString());
        if (index < 0)
            return false;
        const auto vertical = Qt::Alignment(widget.property("alignment").toInt()) & Qt::AlignVertical_Mask;
        const Qt::Alignment horizontal = index == 2   ? Qt::AlignHCenter
                                         : index == 1 ? Qt::AlignRight
                                                      : Qt::AlignLeft;
        return widget.setProperty("alignment", QVariant::fromValue(vertical | horizontal));
    }
    if (name == QLatin1String("WordWrap"))
        return widget.setProperty("wordWrap", on);
    if (name == QLatin1String("TabOrder")) {
        QList<QWidget *> ordered = tabSiblings(widget);
        if (!ordered.removeOne(&widget))
            return false;
        ordered.insert(std::clamp(value.toInt(), 0, int(ordered.size())), &widget);
        for (qsizetype i = 1; i < ordered.size(); ++i)
            QWidget::setTabOrder(ordered[i - 1], ordered[i]);
        return true;
    }
    return false; // Name, AutoSize: shown, kept in the file, not applied to widgets
}

QStringList WidgetPropertyAccess::customNames(const QObject &control) const
{
    const QWidget *widget = asWidget(control);
    if (!widget)
        return {};
    if (qobject_cast<const QTableView *>(widget))
        return {kGridColumns};
    if (qobject_cast<const QComboBox *>(widget) || qobject_cast<const QListWidget *>(widget) ||
        isRadioGroup(*widget))
        return {kItems};
    return {};
}

std::unique_ptr<CustomValue> WidgetPropertyAccess::customValue(QObject &control,
                                                               const QString &name) const
{
    if (!control.isWidgetType() || !customNames(control).contains(name))
        return nullptr;
    auto *widget = static_cast<QWidget *>(&control);
    if (name == kGridColumns)
        return std::make_unique<BoundGridColumns>(qobject_cast<QTableView *>(widget));
    return std::make_unique<BoundItemLabels>(widget);
}

QList<QObject *> WidgetPropertyAccess::children(const QObject &control) const
{
    const QWidget *widget = asWidget(control);
    if (!widget)
        return PropertyAccess::children(control);
    QList<QObject *> out;
    if (!isLeaf(*widget))
        collectChildren(*widget, out);
    return out;
}

bool WidgetPropertyAccess::isToolBarOrButton(const QObject &control) const
{
    return qobject_cast<const QToolBar *>(&control) || qobject_cast<const QToolButton *>(&control);
}

const WidgetPropertyAccess &widgetPropertyAccess()
{
    static const WidgetPropertyAccess access;
    return access;
}

} // namespace tarvo::layout::ui
