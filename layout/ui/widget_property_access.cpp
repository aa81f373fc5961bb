/*
 * Answers the customiser's questions about a control along two routes: anything that is not a
 * widget goes to the base PropertyAccess, or has no custom values, while a widget is served from
 * the property table. Access by property name first finds the row and checks that the widget
 * carries it, so a row's functions run only on widgets they fit. Grid columns and item labels go
 * through customNames() and customValue() instead, and children() gives the named widgets below a
 * control, one level at a time. The class holds no state, so one shared instance serves its
 * callers.
 */
#include "layout/ui/widget_property_access.h"

#include "layout/ui/bound_custom_values.h"
#include "layout/ui/widget_property_table.h"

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

const QWidget *asWidget(const QObject &control)
{
    return control.isWidgetType() ? static_cast<const QWidget *>(&control) : nullptr;
}

// Widgets whose inner widgets are their own business (views, edits, buttons).
bool isLeaf(const QWidget &widget)
{
    // The Qt bases cover their subclasses: a QTableWidget counts through QAbstractItemView. The
    // last two are matched by class name, so their headers are not needed here.
    return qobject_cast<const QAbstractItemView *>(&widget) ||
           qobject_cast<const QComboBox *>(&widget) ||
           qobject_cast<const QAbstractSpinBox *>(&widget) ||
           qobject_cast<const QLineEdit *>(&widget) ||
           qobject_cast<const QAbstractButton *>(&widget) || qobject_cast<const QLabel *>(&widget) ||
           qobject_cast<const QTextEdit *>(&widget) ||
           qobject_cast<const QPlainTextEdit *>(&widget) || qobject_cast<const QTabBar *>(&widget) ||
           widget.inherits("TRyWebBrowser") || widget.inherits("QWebEngineView");
}

// The table's row for a name the widget carries; nullptr otherwise.
const WidgetProperty *offeredRow(const QWidget &widget, const QString &name)
{
    const WidgetProperty *row = widgetProperty(name);
    // Some rows cast or dereference without testing, such as Ctl3D to QFrame and Align through the
    // layout cell, and rely on offered() having said yes.
    return row && row->offered(widget) ? row : nullptr;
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
        // A dialog or a menu can be a child object of this widget without sitting inside it, so it
        // is left out with all it contains.
        if (widget->isWindow() || qobject_cast<QMenu *>(widget) ||
            widget->objectName().startsWith(kOverlayPrefix))
            continue;
        // Unnamed and Qt's inner widgets are passed through: their named children count.
        if (widget->objectName().isEmpty() || widget->objectName().startsWith(QLatin1String("qt_"))) {
            // An unnamed panel holding two named edits adds those two in its own place; an unnamed
            // combo box adds nothing.
            if (!isLeaf(*widget))
                collectChildren(*widget, out);
            continue;
        }
        // A named widget ends the descent: its own children come from a separate children() call
        // on it.
        out.append(widget);
    }
}

} // namespace

QStringList WidgetPropertyAccess::propertyNames(const QObject &control) const
{
    const QWidget *widget = asWidget(control);
    if (!widget)
        return PropertyAccess::propertyNames(control);
    QStringList names;
    // Names come out in table order, which is also the order of capture and application.
    for (const WidgetProperty &row : widgetProperties())
        if (row.offered(*widget))
            names.append(row.name);
    return names;
}

std::optional<PropertyType> WidgetPropertyAccess::type(const QObject &control,
                                                       const QString &name) const
{
    const QWidget *widget = asWidget(control);
    if (!widget)
        return PropertyAccess::type(control, name);
    const WidgetProperty *row = offeredRow(*widget, name);
    return row ? std::optional<PropertyType>(row->type) : std::nullopt;
}

QVariant WidgetPropertyAccess::read(const QObject &control, const QString &name) const
{
    const QWidget *widget = asWidget(control);
    if (!widget)
        return PropertyAccess::read(control, name);
    const WidgetProperty *row = offeredRow(*widget, name);
    return row ? row->read(*widget) : QVariant();
}

bool WidgetPropertyAccess::write(QObject &control, const QString &name, const QVariant &value) const
{
    if (!control.isWidgetType())
        return PropertyAccess::write(control, name, value);
    auto &widget = static_cast<QWidget &>(control);
    const WidgetProperty *row = offeredRow(widget, name);
    // False covers a name the widget does not carry as well as a value the row refuses.
    return row && row->write(widget, value);
}

QStringList WidgetPropertyAccess::customNames(const QObject &control) const
{
    const QWidget *widget = asWidget(control);
    if (!widget)
        return {};
    if (qobject_cast<const QTableView *>(widget))
        return {kGridColumns};
    // A group box counts only while it holds radio buttons; without them it has no custom value.
    if (qobject_cast<const QComboBox *>(widget) || qobject_cast<const QListWidget *>(widget) ||
        isRadioGroup(*widget))
        return {kItems};
    return {};
}

std::unique_ptr<CustomValue> WidgetPropertyAccess::customValue(QObject &control,
                                                               const QString &name) const
{
    // customNames() has already matched the name to the class, so the cast to QTableView below
    // cannot give null, and a name other than kGridColumns can only be kItems.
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
