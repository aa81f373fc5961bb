#pragma once

// The layout file's property names over what widgets have, one row per name: which widgets
// carry it, its type, how it is read and how it is written. The rows are in the order they
// are captured and applied (a caption before the size it may take from it).

#include "layout/property_access.h"

class QLayout;
class QTabWidget;
class QWidget;

namespace tarvo::layout::ui {

struct WidgetProperty {
    QString name;
    PropertyType type;
    bool (*offered)(const QWidget &widget);
    QVariant (*read)(const QWidget &widget);
    // False when the widget refuses the value.
    bool (*write)(QWidget &widget, const QVariant &value);
};

const QList<WidgetProperty> &widgetProperties();
// The row of a name; nullptr for a name no widget carries.
const WidgetProperty *widgetProperty(const QString &name);

// The layout that places the widget (a nested one too); nullptr when it is placed by hand.
QLayout *owningLayout(const QWidget &widget);
// The tab widget whose page this widget is; nullptr for anything else.
QTabWidget *tabWidgetOfPage(const QWidget &widget);

} // namespace tarvo::layout::ui
