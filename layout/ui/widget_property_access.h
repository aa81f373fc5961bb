#pragma once

// The customiser's access to widgets: the file's names over what a widget has ("Caption" its
// label's text, a box's title or the window's title; "Hint" its tool tip; "Left"/"Top" only
// outside a layout manager; "Color" its background), the grid's columns and the item labels of
// combo boxes, lists and radio groups.

#include "layout/property_access.h"

class QWidget;

namespace tarvo::layout::ui {

class WidgetPropertyAccess : public PropertyAccess {
public:
    QStringList propertyNames(const QObject &control) const override;
    std::optional<PropertyType> type(const QObject &control, const QString &name) const override;
    QVariant read(const QObject &control, const QString &name) const override;
    bool write(QObject &control, const QString &name, const QVariant &value) const override;
    QStringList customNames(const QObject &control) const override;
    std::unique_ptr<CustomValue> customValue(QObject &control, const QString &name) const override;
    QList<QObject *> children(const QObject &control) const override;
    bool isToolBarOrButton(const QObject &control) const override;
};

const WidgetPropertyAccess &widgetPropertyAccess();

// Overlay widgets of the highlight carry this name prefix and are never part of a tree.
inline const QString kOverlayPrefix = QStringLiteral("FocusHighlight_");

} // namespace tarvo::layout::ui
