/*
 * Holds a property's value in the form its kind calls for and moves it between control, text,
 * numbers and JSON. The kind selects the branch in nearly every method, so it must be set before a
 * value is read, cleared or copied. Setters convert the input, store it in the model and end in
 * writeValue, which updates a live control and then calls markChanged, which notifies onChange.
 * Capture and JSON reading fill the value directly instead, without writing to a control.
 */
#include "layout/ry_focus_rtti_property.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/number_text.h"
#include "layout/custom_values.h"

#include <QJsonArray>

#include <cmath>

namespace tarvo::layout {

namespace {

QString requiredString(const QJsonObject &object, const char *key)
{
    // A missing key reads as undefined and fails the test below, while an empty string passes.
    // This matters for "type_name", which ToJSON writes empty when the type was not known.
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        throw Error(QStringLiteral("Arquivo de layout inválido: propriedade sem \"%1\".")
                        .arg(QLatin1String(key)));
    return value.toString();
}

qint64 requiredNumber(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble())
        throw Error(QStringLiteral("Arquivo de layout inválido: propriedade sem \"%1\".")
                        .arg(QLatin1String(key)));
    // JSON numbers are doubles; a fraction is cut off, so 7.9 reads as 7.
    return qint64(value.toDouble());
}

QStringList stringList(const QJsonValue &value)
{
    // A value that is not an array gives an empty list. An element that is not a string becomes an
    // empty one rather than being dropped, so the later elements keep their positions and stored
    // indexes still point at them.
    QStringList result;
    for (const QJsonValue &item : value.toArray())
        result.append(item.toString());
    return result;
}

QJsonArray intArray(const QList<int> &values)
{
    QJsonArray array;
    for (int value : values)
        array.append(value);
    return array;
}

qint32 clampToInt(double value)
{
    // Infinity and NaN become 0. The rest is cut towards zero and clamped before the cast, because
    // casting a double outside the integer range is undefined: -2.7 gives -2 and 3000000000 gives
    // 2147483647.
    if (!std::isfinite(value))
        return 0;
    return qint32(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

} // namespace

ValueKind valueKindFromNumber(qint64 number)
{
    // The range is tested on the 64-bit number, before narrowing to int; otherwise 4294967300
    // could wrap round to 4 and pass for an enumeration.
    return number >= 0 && number <= 9 ? ValueKind(int(number)) : ValueKind::None;
}

bool isCustomPropertyName(const QString &name)
{
    // Exact match, letter case included, as in makeCustomValue, so a name accepted here can also
    // be created there.
    return name == kGridColumns || name == kItems;
}

int integerFromText(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // Outer blanks are allowed, but a decimal part or a number beyond the int range fails the
    // conversion: " 42 " gives 42, "12,5" gives 0.
    return ok ? value : 0;
}

double floatFromText(const QString &text)
{
    const std::optional<double> value = ValorDigitado(text);
    // Both an unreadable text and one that reads as infinite or NaN give 0, so callers get a
    // finite number.
    return value && std::isfinite(*value) ? *value : 0;
}

QString floatText(double value)
{
    return formatFloat(QStringLiteral("0.##########"), value);
}

QString floatFileText(double value)
{
    return VirgulaParaPonto(formatFloat(QStringLiteral("######0.##########"), value));
}

TRyFocusRTTIProperty::TRyFocusRTTIProperty(QObject *instance, const QString &name,
                                           const PropertyAccess &access, bool ofWindow)
    : instance_(instance), bound_(instance != nullptr), ofWindow_(ofWindow), access_(&access),
      name_(name)
{
    // Custom names are tested first because their value comes from customValue, not from the type
    // and read calls used below.
    if (instance && isCustomPropertyName(name)) {
        typeName_ = name;
        kind_ = ValueKind::Custom;
        custom_ = access.customValue(*instance, name);
        designCustom_ = custom_;
        initialText_ = displayText();
        return;
    }
    const std::optional<PropertyType> type = instance ? access.type(*instance, name)
                                                      : std::nullopt;
    // Without a type the kind stays None: the property shows no text, the setters ignore it, and
    // ToJSON writes it without a value.
    if (!type)
        return;
    typeKind_ = type->typeKind;
    kind_ = type->kind;
    typeName_ = type->typeName;
    const QVariant read = access.read(*instance, name);
    switch (kind_) {
    case ValueKind::Integer:
        value_.integer = read.toInt();
        break;
    case ValueKind::Float:
        value_.number = read.toDouble();
        break;
    case ValueKind::Text:
        value_.text = read.toString();
        // An empty component name is held as "." in the model; the control is not written here.
        if (value_.text.isEmpty() && name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
            value_.text = QStringLiteral(".");
        break;
    case ValueKind::Enumeration:
        // The index is -1 when the text read is not among the type's names.
        value_.enumeration = {read.toString(), int(type->names.indexOf(read.toString())),
                              type->names};
        break;
    case ValueKind::Set: {
        value_.set.values = type->names;
        value_.set.value = read.toString();
        // The indexes are sorted while the text keeps the order it was read in. With names A,B,C,
        // the text "C,A" gives indexes 2,0, stored as 0,2. An element not in the names gives -1.
        for (const QString &part : value_.set.value.split(u',', Qt::SkipEmptyParts))
            value_.set.indexes.append(int(type->names.indexOf(part)));
        std::sort(value_.set.indexes.begin(), value_.set.indexes.end());
        break;
    }
    case ValueKind::Class:
        value_.object = read.value<QObject *>();
        break;
    default:
        break;
    }
    // The design value is taken once the value is complete. Since no setter was used, nothing has
    // been written back and the changed mark is still off.
    design_ = value_;
    initialText_ = displayText();
}

TRyFocusRTTIProperty::TRyFocusRTTIProperty(const QString &name) : name_(name)
{
    Clear();
}

TRyFocusRTTIProperty::~TRyFocusRTTIProperty() = default;

std::unique_ptr<TRyFocusRTTIProperty> TRyFocusRTTIProperty::CreateFromJSON(const QJsonObject &object)
{
    auto property = std::make_unique<TRyFocusRTTIProperty>(requiredString(object, "name"));
    // Kind before Clear, Clear before the values: Clear acts by kind and would wipe a value read
    // earlier. With no control attached, it also marks the property changed, except for the kinds
    // None and Custom.
    property->typeKind_ = int(requiredNumber(object, "type_kind"));
    property->typeName_ = requiredString(object, "type_name");
    property->kind_ = valueKindFromNumber(requiredNumber(object, "value_type"));
    property->Clear();
    if (property->kind_ == ValueKind::Custom) {
        // Throws when the file gives the custom kind to a name other than the two known ones.
        property->custom_ = makeCustomValue(property->name_);
        property->custom_->readJson(object.value(QStringLiteral("value")));
    } else {
        property->readValueJson(object.value(QStringLiteral("value")), property->value_);
        property->readValueJson(object.value(QStringLiteral("design_value")), property->design_);
    }
    property->initialText_ = property->displayText();
    return property;
}

std::unique_ptr<CustomValue> makeCustomValue(const QString &name)
{
    if (name == kGridColumns)
        return std::make_unique<GridColumnsValue>();
    if (name == kItems)
        return std::make_unique<ItemLabelsValue>();
    throw Error(QStringLiteral("[2]Não foi possível criar a \"CUSTOM PROPERTY\" chamada \"%1\", "
                               "não foi possível definir qual o tipo dessa propriedade.")
                    .arg(name));
}

bool TRyFocusRTTIProperty::readOnly() const
{
    // Custom is not in this list, though SetAsText ignores it too; custom values are replaced
    // through SetCustomValue.
    return kind_ == ValueKind::Class || kind_ == ValueKind::Interface ||
           kind_ == ValueKind::Event || kind_ == ValueKind::None;
}

QString TRyFocusRTTIProperty::displayText() const
{
    switch (kind_) {
    case ValueKind::Class:
        // An object that was never set or has since been destroyed shows as "[]", because the
        // QPointer turns null. A live one shows its name, or its class name if it has none.
        if (!value_.object)
            return QStringLiteral("[]");
        return u'[' +
               (value_.object->objectName().isEmpty() ? plainClassName(*value_.object)
                                                      : value_.object->objectName()) +
               u']';
    case ValueKind::Event:
        return value_.method.fullName;
    case ValueKind::Enumeration:
        return value_.enumeration.value;
    case ValueKind::Set:
        return value_.set.value;
    case ValueKind::Text:
        return value_.text;
    case ValueKind::Integer:
        return QString::number(value_.integer);
    case ValueKind::Float:
        return floatText(value_.number);
    case ValueKind::Custom:
        return custom_ ? custom_->text() : QString();
    default:
        return {};
    }
}

int TRyFocusRTTIProperty::asInteger() const
{
    // An enumeration answers with its index, which is -1 when the value is unknown. A set has no
    // integer form and gives 0.
    switch (kind_) {
    case ValueKind::Enumeration:
        return value_.enumeration.index;
    case ValueKind::Text:
        return integerFromText(value_.text);
    case ValueKind::Integer:
        return value_.integer;
    case ValueKind::Float:
        return clampToInt(value_.number);
    default:
        return 0;
    }
}

double TRyFocusRTTIProperty::asFloat() const
{
    switch (kind_) {
    case ValueKind::Enumeration:
        return value_.enumeration.index;
    case ValueKind::Text:
        return floatFromText(value_.text);
    case ValueKind::Integer:
        return value_.integer;
    case ValueKind::Float:
        return value_.number;
    default:
        return 0;
    }
}

void TRyFocusRTTIProperty::SetAsText(const QString &text)
{
    // Text input is converted to the property's own kind. Integer and Float hand over to their
    // numeric setters, which do the writing; custom, class, event and interface values are left
    // alone.
    switch (kind_) {
    case ValueKind::Enumeration: {
        const QStringList &values = value_.enumeration.values;
        // Letter case is ignored, but the spelling of the list is what gets stored. A text that
        // matches nothing keeps the old value, which is still written and marked.
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (values[i].compare(text, Qt::CaseInsensitive) == 0) {
                value_.enumeration.value = values[i];
                value_.enumeration.index = int(i);
                break;
            }
        }
        writeValue();
        break;
    }
    case ValueKind::Set: {
        const QStringList parts = text.split(u',', Qt::SkipEmptyParts);
        QList<int> indexes;
        for (const QString &part : parts)
            indexes.append(int(value_.set.values.indexOf(part)));
        // All or nothing: one unknown element keeps the whole old set. Elements are compared
        // exactly and not trimmed, so in "A, B" the second one is " B" and is not found. An empty
        // text has no elements and gives the empty set.
        if (!indexes.contains(-1)) {
            std::sort(indexes.begin(), indexes.end());
            value_.set.value = text;
            value_.set.indexes = indexes;
        }
        writeValue();
        break;
    }
    case ValueKind::Text:
        value_.text = text;
        writeValue();
        break;
    case ValueKind::Integer:
        SetAsInteger(integerFromText(text));
        break;
    case ValueKind::Float:
        SetAsFloat(floatFromText(text));
        break;
    default:
        break;
    }
}

void TRyFocusRTTIProperty::SetAsInteger(int value)
{
    switch (kind_) {
    case ValueKind::Enumeration:
        // The integer is a position in the names list; one out of range keeps the old value.
        if (value >= 0 && value < value_.enumeration.values.size()) {
            value_.enumeration.value = value_.enumeration.values[value];
            value_.enumeration.index = value;
        }
        writeValue();
        break;
    case ValueKind::Set:
        // The integer is the position of a single element, not a bit mask: with names A,B,C, 2
        // gives the set "C" with index 2.
        if (value >= 0 && value < value_.set.values.size()) {
            value_.set.value = value_.set.values[value];
            value_.set.indexes = {value};
        }
        writeValue();
        break;
    case ValueKind::Text:
        SetAsText(QString::number(value));
        break;
    case ValueKind::Integer:
        value_.integer = value;
        writeValue();
        break;
    case ValueKind::Float:
        SetAsFloat(value);
        break;
    default:
        break;
    }
}

void TRyFocusRTTIProperty::SetAsFloat(double value)
{
    switch (kind_) {
    case ValueKind::Enumeration:
    case ValueKind::Set:
    case ValueKind::Text:
        SetAsText(floatText(value));
        break;
    case ValueKind::Integer:
        // The fraction is cut, not rounded: 7.9 is stored as 7. The hand-over ends there, since
        // SetAsInteger stores directly for this kind.
        SetAsInteger(clampToInt(value));
        break;
    case ValueKind::Float:
        value_.number = std::isfinite(value) ? value : 0;
        writeValue();
        break;
    default:
        break;
    }
}

void TRyFocusRTTIProperty::SetCustomValue(const CustomValue &value)
{
    if (!custom_)
        custom_ = value.copy();
    custom_->assign(value);
    // By now the model already holds the new value, so a failing apply still marks the property
    // changed before the error goes on to the caller.
    try {
        custom_->apply();
    } catch (...) {
        markChanged();
        throw;
    }
    markChanged();
}

void TRyFocusRTTIProperty::Clear()
{
    switch (kind_) {
    // A custom value is emptied in place, with neither apply nor a changed mark.
    case ValueKind::Custom:
        if (custom_)
            custom_->clear();
        return;
    case ValueKind::None:
        return;
    default:
        // This also drops the names list of an enumeration or set, so SetAsText matches no name
        // until a list is supplied again. On a live control the empty value is written through.
        // The design value and the text kept for Undo stay.
        value_ = PropertyValue();
        writeValue();
    }
}

void TRyFocusRTTIProperty::CopyFrom(const TRyFocusRTTIProperty &other)
{
    // The kind is taken over first because the setters below branch on it. The name, the binding
    // and the text kept for Undo remain this property's own.
    typeKind_ = other.typeKind_;
    typeName_ = other.typeName_;
    kind_ = other.kind_;
    switch (kind_) {
    case ValueKind::Custom:
        if (other.custom_)
            SetCustomValue(*other.custom_);
        designCustom_ = other.designCustom_;
        return;
    case ValueKind::Enumeration:
        // Copied whole, names list included, instead of through SetAsText, which would look the
        // value up in this property's own list.
        value_.enumeration = other.value_.enumeration;
        writeValue();
        break;
    case ValueKind::Set:
        value_.set = other.value_.set;
        writeValue();
        break;
    case ValueKind::Text:
        SetAsText(other.displayText());
        break;
    case ValueKind::Integer:
        SetAsInteger(other.asInteger());
        break;
    case ValueKind::Float:
        SetAsFloat(other.asFloat());
        break;
    default:
        // Shown only: an object, an interface or a handler is never written to a control.
        value_ = other.value_;
        break;
    }
    design_ = other.design_;
}

void TRyFocusRTTIProperty::CopyDesignFrom(const TRyFocusRTTIProperty &other)
{
    // A custom design value is shared with the other property, not duplicated; the others are
    // copied by value.
    if (kind_ == ValueKind::Custom)
        designCustom_ = other.designCustom_;
    else
        design_ = other.design_;
}

void TRyFocusRTTIProperty::Undo()
{
    // Going through SetAsText writes the control and sets the changed mark again rather than
    // clearing it. A float comes back as its displayed text reads, and kinds that SetAsText
    // ignores are not undone.
    SetAsText(initialText_);
}

void TRyFocusRTTIProperty::writeValue()
{
    // Three cases: a live control must accept the value before the mark is set, a property that
    // never had a control is just marked, and one whose control has been destroyed stops without a
    // mark.
    if (instance_ && access_) {
        QVariant written;
        switch (kind_) {
        case ValueKind::Enumeration:
            written = value_.enumeration.value;
            break;
        case ValueKind::Set:
            written = value_.set.value;
            break;
        case ValueKind::Text:
            written = value_.text;
            break;
        case ValueKind::Integer:
            written = value_.integer;
            break;
        case ValueKind::Float:
            written = value_.number;
            break;
        default:
            return; // objects, interfaces and handlers are never written
        }
        // A control refusing the value keeps its own; the model keeps the new one, unmarked.
        try {
            // An exception counts as a refusal and ends here, so the setters do not pass it on,
            // unlike SetCustomValue.
            if (!access_->write(*instance_, name_, written))
                return;
        } catch (...) {
            return;
        }
    } else if (bound_) {
        return; // the control is gone
    }
    markChanged();
}

void TRyFocusRTTIProperty::markChanged()
{
    // The flag is set before the callback so that a listener calling changed() sees true. The old
    // value is not compared, so writing an equal one also marks and notifies.
    changed_ = true;
    if (onChange)
        onChange(name_, displayText());
}

QJsonValue TRyFocusRTTIProperty::valueJson(const PropertyValue &value,
                                           const CustomValue *custom) const
{
    // The value is a parameter, not the member, because ToJSON uses this for both the present and
    // the design value.
    switch (kind_) {
    case ValueKind::Enumeration: {
        QJsonObject object;
        object.insert(QStringLiteral("value"), value.enumeration.value);
        object.insert(QStringLiteral("index"), value.enumeration.index);
        object.insert(QStringLiteral("values"), QJsonArray::fromStringList(value.enumeration.values));
        return object;
    }
    case ValueKind::Set: {
        QJsonObject object;
        object.insert(QStringLiteral("value"), value.set.value);
        object.insert(QStringLiteral("indexes"), intArray(value.set.indexes));
        object.insert(QStringLiteral("values"), QJsonArray::fromStringList(value.set.values));
        return object;
    }
    case ValueKind::Text:
        return value.text;
    case ValueKind::Integer:
        return value.integer;
    case ValueKind::Float:
        // Floats are stored as text, which is why readValueJson accepts a string as well as a
        // number.
        return floatFileText(value.number);
    case ValueKind::Custom:
        return custom ? custom->toJson() : QJsonValue(QJsonObject());
    default:
        // Undefined tells ToJSON to leave out both value keys.
        return QJsonValue::Undefined;
    }
}

void TRyFocusRTTIProperty::readValueJson(const QJsonValue &json, PropertyValue &value)
{
    // Input of the wrong shape falls back to defaults instead of throwing: empty text, 0, or index
    // -1. Stored indexes are taken as they are, not checked against the names.
    switch (kind_) {
    case ValueKind::Enumeration: {
        const QJsonObject object = json.toObject();
        value.enumeration = {object.value(QStringLiteral("value")).toString(),
                             object.value(QStringLiteral("index")).toInt(-1),
                             stringList(object.value(QStringLiteral("values")))};
        break;
    }
    case ValueKind::Set: {
        const QJsonObject object = json.toObject();
        value.set.value = object.value(QStringLiteral("value")).toString();
        value.set.values = stringList(object.value(QStringLiteral("values")));
        value.set.indexes.clear();
        for (const QJsonValue &index : object.value(QStringLiteral("indexes")).toArray())
            value.set.indexes.append(index.toInt(-1));
        break;
    }
    case ValueKind::Text:
        value.text = json.toString();
        break;
    case ValueKind::Integer:
        value.integer = json.isString() ? integerFromText(json.toString())
                                        : clampToInt(json.toDouble());
        break;
    case ValueKind::Float:
        value.number = json.isString() ? floatFromText(json.toString()) : json.toDouble();
        if (!std::isfinite(value.number))
            value.number = 0;
        break;
    default:
        break; // events, objects and interfaces carry no value across runs
    }
}

QJsonObject TRyFocusRTTIProperty::ToJSON() const
{
    QJsonObject object;
    // These four keys are the ones CreateFromJSON insists on, so they are written for every kind;
    // the two value keys may be absent.
    object.insert(QStringLiteral("name"), name_);
    object.insert(QStringLiteral("type_kind"), typeKind_);
    object.insert(QStringLiteral("value_type"), int(kind_));
    object.insert(QStringLiteral("type_name"), typeName_);
    const QJsonValue value = valueJson(value_, custom_.get());
    if (!value.isUndefined()) {
        object.insert(QStringLiteral("value"), value);
        object.insert(QStringLiteral("design_value"), valueJson(design_, designCustom_.get()));
    }
    return object;
}

} // namespace tarvo::layout
