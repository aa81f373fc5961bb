#pragma once

// How the customiser reaches a control's properties. The rules see every control through this
// interface, by the names the layout file keeps ("Caption", "Hint", "Visible", …); the
// default reaches them through QMetaProperty, the windows library adds what widgets need
// (geometry, palette, custom properties).

#include "layout/ry_focus_rtti_property_types.h"

#include <QObject>
#include <QVariant>

#include <optional>

namespace tarvo::layout {

struct PropertyType {
    int typeKind = type_kind::Unknown;
    ValueKind kind = ValueKind::None;
    QString typeName;
    QStringList names; // an enumeration's or set's element names, in type order
};

class PropertyAccess {
public:
    virtual ~PropertyAccess() = default;
    // The control's published property names, in order ("Name" first).
    virtual QStringList propertyNames(const QObject &control) const;
    virtual std::optional<PropertyType> type(const QObject &control, const QString &name) const;
    // Integers as int, numbers as double, texts as QString, an enumeration by its name and a
    // set by its element text (QString), an object reference as QObject *.
    virtual QVariant read(const QObject &control, const QString &name) const;
    // False when the control refuses the value.
    virtual bool write(QObject &control, const QString &name, const QVariant &value) const;
    // The custom property names the control's class carries.
    virtual QStringList customNames(const QObject &control) const;
    // The custom value bound to the control; nullptr when it carries none of that name.
    virtual std::unique_ptr<CustomValue> customValue(QObject &control, const QString &name) const;
    // The child controls in the tree, in the control's own order.
    virtual QList<QObject *> children(const QObject &control) const;
    // The class name kept in the file (without namespaces).
    virtual QString className(const QObject &control) const;
    // Tool bars and their buttons move with the bar's contents: their Left and Width are never
    // conflicts.
    virtual bool isToolBarOrButton(const QObject &control) const;
};

// The one default access.
const PropertyAccess &defaultPropertyAccess();

// The class name without its namespaces ("tarvo::catalogue::ui::TfrmProdutos" → "TfrmProdutos").
QString plainClassName(const QObject &object);

} // namespace tarvo::layout
