#pragma once

// A window's layout as a tree: one model per control with its properties and the models of
// its child controls. Bound (captured from a live window: writing a property writes the
// control) or unbound (read from the layout file or built as a difference).

#include "layout/ry_focus_rtti_property.h"

#include <QJsonArray>

#include <memory>
#include <vector>

namespace tarvo::layout {

// The editable names, upper-cased: the only properties applied, saved and compared.
const QStringList &EditablePropertyNames();
bool isEditableName(const QString &name);

class TRyFocusRTTIPropertyList {
public:
    TRyFocusRTTIPropertyList() = default;
    // Every published property of the control, then its custom properties.
    TRyFocusRTTIPropertyList(QObject &control, const PropertyAccess &access, bool ofWindow);
    static TRyFocusRTTIPropertyList FromJSON(const QJsonArray &array);

    int count() const { return int(items_.size()); }
    TRyFocusRTTIProperty *item(int index) const;
    int indexOf(const QString &name) const;
    TRyFocusRTTIProperty *find(const QString &name) const;
    void SetValueText(const QString &name, const QString &text);
    // A changed mark on an editable property; other marks do not count.
    bool HasChanges() const;
    void add(std::unique_ptr<TRyFocusRTTIProperty> property);
    QJsonArray ToJSON() const;

private:
    std::vector<std::unique_ptr<TRyFocusRTTIProperty>> items_;
};

class TRyFocusRTTIComponent {
public:
    // Captured from a control and its child controls.
    TRyFocusRTTIComponent(QObject &control, const PropertyAccess &access, bool isWindow = true);
    // Unbound; throws Error on a blank name or class name.
    TRyFocusRTTIComponent(const QString &name, const QString &className);
    // From a component object of the layout file; throws Error on a missing key.
    static std::unique_ptr<TRyFocusRTTIComponent> CreateFromJSON(const QJsonObject &object,
                                                                 int depth = 0);

    std::unique_ptr<TRyFocusRTTIComponent> Clone() const;
    const TRyFocusRTTIComponent *FindByComponent(const QObject &control) const;
    bool HasChanges() const;
    QJsonObject ToJSON() const;

    const QString &name() const { return name_; }
    const QString &className() const { return className_; }
    QObject *control() const { return control_; }
    bool isBound() const { return bound_; }
    const PropertyAccess *access() const { return access_; }
    TRyFocusRTTIPropertyList &properties() { return properties_; }
    const TRyFocusRTTIPropertyList &properties() const { return properties_; }
    const std::vector<std::unique_ptr<TRyFocusRTTIComponent>> &children() const
    {
        return children_;
    }
    void addChild(std::unique_ptr<TRyFocusRTTIComponent> child);

private:
    TRyFocusRTTIComponent() = default;

    QPointer<QObject> control_;
    bool bound_ = false;
    bool window_ = false;
    const PropertyAccess *access_ = nullptr;
    QString name_;
    QString className_;
    TRyFocusRTTIPropertyList properties_;
    std::vector<std::unique_ptr<TRyFocusRTTIComponent>> children_;
};

} // namespace tarvo::layout
