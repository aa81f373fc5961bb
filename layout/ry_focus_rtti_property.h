#pragma once

// One property of one control: its type, its present value, the design value a customisation
// is made against and a changed mark, read from and written to the control through a
// PropertyAccess, and kept in the layout file as a property object.

#include "layout/property_access.h"
#include "layout/ry_focus_rtti_property_types.h"

#include <QJsonObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace tarvo::layout {

struct PropertyValue {
    QString text;
    qint32 integer = 0;
    double number = 0;
    TRyFocusRTTIEnumerateValue enumeration;
    TRyFocusRTTISetValue set;
    TRyFocusRTTIMethodValue method;
    QPointer<QObject> object;
};

class TRyFocusRTTIProperty {
public:
    // Captured from a control: the present value becomes the design value too. `ofWindow` marks
    // a property of the window itself (whose caption, position and visibility are never
    // customised).
    TRyFocusRTTIProperty(QObject *instance, const QString &name, const PropertyAccess &access,
                         bool ofWindow = false);
    // A property of no control, cleared (and so marked changed).
    explicit TRyFocusRTTIProperty(const QString &name);
    ~TRyFocusRTTIProperty();
    TRyFocusRTTIProperty(const TRyFocusRTTIProperty &) = delete;
    TRyFocusRTTIProperty &operator=(const TRyFocusRTTIProperty &) = delete;

    // From a property object of the layout file; throws Error on a missing key or an unknown
    // custom property. Event, class and interface values are read as no value.
    static std::unique_ptr<TRyFocusRTTIProperty> CreateFromJSON(const QJsonObject &object);

    const QString &name() const { return name_; }
    ValueKind kind() const { return kind_; }
    int typeKind() const { return typeKind_; }
    const QString &typeName() const { return typeName_; }
    QObject *instance() const { return instance_; }
    bool isBound() const { return bound_; }
    bool ofWindow() const { return ofWindow_; }
    bool changed() const { return changed_; }
    void clearChanged() { changed_ = false; }
    // Event, class and interface values are shown, never edited.
    bool readOnly() const;

    const PropertyValue &value() const { return value_; }
    const PropertyValue &designValue() const { return design_; }
    CustomValue *customValue() const { return custom_.get(); }
    CustomValue *designCustomValue() const { return designCustom_.get(); }

    QString displayText() const;
    int asInteger() const;
    double asFloat() const;

    void SetAsText(const QString &text);
    void SetAsInteger(int value);
    void SetAsFloat(double value);
    void SetCustomValue(const CustomValue &value);
    void Clear();
    void CopyFrom(const TRyFocusRTTIProperty &other);
    void CopyDesignFrom(const TRyFocusRTTIProperty &other);
    void Undo();
    QJsonObject ToJSON() const;

    // Set by the inspector: called with the name and the new display text after each write.
    std::function<void(const QString &, const QString &)> onChange;

private:
    void writeValue();
    void markChanged();
    QJsonValue valueJson(const PropertyValue &value, const CustomValue *custom) const;
    void readValueJson(const QJsonValue &json, PropertyValue &value);

    QPointer<QObject> instance_;
    bool bound_ = false;
    bool ofWindow_ = false;
    const PropertyAccess *access_ = nullptr;
    QString name_;
    int typeKind_ = type_kind::Unknown;
    ValueKind kind_ = ValueKind::None;
    QString typeName_;
    QString initialText_;
    bool changed_ = false;
    PropertyValue value_;
    PropertyValue design_;
    // The design custom value is shared with whatever it was copied from, as the design model
    // keeps one object per control.
    std::shared_ptr<CustomValue> custom_;
    std::shared_ptr<CustomValue> designCustom_;
};

} // namespace tarvo::layout
