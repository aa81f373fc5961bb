/*
 * Translates the capitalised names a layout file uses into a control's Qt properties, and the
 * property values into the forms the layout model keeps. Listing, typing, reading and writing all
 * go through one lookup, metaProperty, so they agree on which property a name means. Enumerations,
 * sets and booleans cross as text: read produces the names and write parses the same names back,
 * so the two must change together. No state is kept between calls, so one shared object serves any
 * number of windows.
 */
#include "layout/property_access.h"

#include <QMetaEnum>
#include <QMetaProperty>

namespace tarvo::layout {

namespace {

// The candidates are tried in order. The raw pointers need text that lives as long as the list,
// which string literals do.
struct NameMapping {
    const char *name;
    const char *typeName;
    QList<const char *> candidates;
};

// The file's names over Qt's property names: the first candidate the control has is used.
const QList<NameMapping> &mappings()
{
    // Order matters twice: propertyNames lists the names in this order, and "windowTitle" is the
    // last caption candidate because every QWidget has it and it would otherwise hide a group
    // box's "title".
    static const QList<NameMapping> list = {
        {"Name", "TComponentName", {"objectName"}},
        {"Caption", "TCaption", {"text", "title", "windowTitle"}},
        {"Hint", "string", {"toolTip"}},
        {"Visible", "Boolean", {"visible"}},
        {"Enabled", "Boolean", {"enabled"}},
        {"ReadOnly", "Boolean", {"readOnly"}},
        {"Alignment", "TAlignment", {"alignment"}},
        {"WordWrap", "Boolean", {"wordWrap"}},
    };
    return list;
}

// A property of exactly this name wins over the table. "Caption" on a push button has no such
// property, so "text" is found; a group box has no "text" and falls through to "title". An unknown
// name gives an invalid QMetaProperty, which the callers test with isValid.
QMetaProperty metaProperty(const QObject &control, const QString &name)
{
    const QMetaObject *meta = control.metaObject();
    const QByteArray own = name.toLatin1();
    int index = meta->indexOfProperty(own.constData());
    if (index < 0) {
        for (const NameMapping &mapping : mappings()) {
            if (name != QLatin1String(mapping.name))
                continue;
            for (const char *candidate : mapping.candidates) {
                index = meta->indexOfProperty(candidate);
                if (index >= 0)
                    break;
            }
        }
    }
    return index >= 0 ? meta->property(index) : QMetaProperty();
}

QString mappedTypeName(const QString &name, const QMetaProperty &property)
{
    // The table comes before Qt's own names, so the flag property behind "Alignment" reports
    // "TAlignment". FindMatchingProperty pairs properties only when these type names are equal.
    for (const NameMapping &mapping : mappings())
        if (name == QLatin1String(mapping.name))
            return QLatin1String(mapping.typeName);
    if (property.isEnumType() || property.isFlagType())
        return QString::fromLatin1(property.enumerator().name());
    return QString::fromLatin1(property.typeName());
}

QStringList enumKeys(const QMetaEnum &meta)
{
    QStringList keys;
    for (int i = 0; i < meta.keyCount(); ++i)
        keys.append(QString::fromLatin1(meta.key(i)));
    return keys;
}

} // namespace

QStringList PropertyAccess::propertyNames(const QObject &control) const
{
    QStringList names;
    for (const NameMapping &mapping : mappings()) {
        const QString name = QLatin1String(mapping.name);
        if (metaProperty(control, name).isValid())
            names.append(name);
    }
    // A control's own properties named as the file names them (capitalised) come too.
    const QMetaObject *meta = control.metaObject();
    // Inherited properties have the lower indexes, so starting at QObject's count skips
    // objectName, already listed as "Name". The contains test drops a capitalised property that
    // the table has listed before.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QString name = QString::fromLatin1(meta->property(i).name());
        if (!name.isEmpty() && name.front().isUpper() && !names.contains(name))
            names.append(name);
    }
    return names;
}

std::optional<PropertyType> PropertyAccess::type(const QObject &control, const QString &name) const
{
    const QMetaProperty property = metaProperty(control, name);
    if (!property.isValid())
        return std::nullopt;
    PropertyType result;
    result.typeName = mappedTypeName(name, property);
    // A flag property answers true to isEnumType as well, so the flag test must come first, here
    // and in read.
    if (property.isFlagType()) {
        result = {type_kind::Set, ValueKind::Set, result.typeName, enumKeys(property.enumerator())};
    } else if (property.isEnumType()) {
        result = {type_kind::Enumeration, ValueKind::Enumeration, result.typeName,
                  enumKeys(property.enumerator())};
    } else {
        switch (property.metaType().id()) {
        // A boolean becomes an enumeration of two names, "False" at 0 and "True" at 1, in the
        // spelling that read and write use.
        case QMetaType::Bool:
            result = {type_kind::Enumeration, ValueKind::Enumeration, result.typeName,
                      {QStringLiteral("False"), QStringLiteral("True")}};
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
            result.typeKind = type_kind::Integer;
            result.kind = ValueKind::Integer;
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            result.typeKind = type_kind::Float;
            result.kind = ValueKind::Float;
            break;
        case QMetaType::QString:
            result.typeKind = type_kind::LongString;
            result.kind = ValueKind::Text;
            break;
        // Only a property declared as QObject * has this id. One declared with a pointer to a
        // subclass falls to the default and keeps its type name with kind None.
        case QMetaType::QObjectStar:
            result.typeKind = type_kind::Class;
            result.kind = ValueKind::Class;
            break;
        default:
            break; // variants, lists and the rest: no value
        }
    }
    return result;
}

QVariant PropertyAccess::read(const QObject &control, const QString &name) const
{
    const QMetaProperty property = metaProperty(control, name);
    if (!property.isValid())
        return {};
    const QVariant value = property.read(&control);
    // valueToKeys joins the keys with '|' and the layout text uses commas: "A|B" is returned as
    // "A,B", and write turns it back.
    if (property.isFlagType())
        return QString::fromLatin1(property.enumerator().valueToKeys(value.toInt()))
            .replace(u'|', u',');
    // A number without a key gives a null pointer, which fromLatin1 turns into empty text.
    if (property.isEnumType())
        return QString::fromLatin1(property.enumerator().valueToKey(value.toInt()));
    if (property.metaType().id() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value;
}

bool PropertyAccess::write(QObject &control, const QString &name, const QVariant &value) const
{
    const QMetaProperty property = metaProperty(control, name);
    if (!property.isValid() || !property.isWritable())
        return false;
    if (property.isFlagType() || property.isEnumType()) {
        bool ok = false;
        const QByteArray keys = value.toString().replace(u',', u'|').toLatin1();
        const int number = property.isFlagType()
                               ? property.enumerator().keysToValue(keys.constData(), &ok)
                               : property.enumerator().keyToValue(keys.constData(), &ok);
        // An unknown key leaves ok false, so the control is not touched.
        return ok && property.write(&control, number);
    }
    // The comparison is exact: the text "True" sets the property and any other text, "true"
    // included, clears it. Pass the text that read returns.
    if (property.metaType().id() == QMetaType::Bool)
        return property.write(&control, value.toString() == QLatin1String("True"));
    if (property.metaType().id() == QMetaType::QObjectStar)
        return false; // object references are shown, never written
    return property.write(&control, value);
}

QStringList PropertyAccess::customNames(const QObject & /*control*/) const
{
    return {};
}

std::unique_ptr<CustomValue> PropertyAccess::customValue(QObject & /*control*/,
                                                         const QString & /*name*/) const
{
    return nullptr;
}

QList<QObject *> PropertyAccess::children(const QObject &control) const
{
    return control.children();
}

QString PropertyAccess::className(const QObject &control) const
{
    return plainClassName(control);
}

bool PropertyAccess::isToolBarOrButton(const QObject & /*control*/) const
{
    return false;
}

const PropertyAccess &defaultPropertyAccess()
{
    // Built on first use and kept until the program ends, so a manager may hold its address.
    static const PropertyAccess access;
    return access;
}

QString plainClassName(const QObject &object)
{
    const QString name = QString::fromLatin1(object.metaObject()->className());
    // For "a::b::C" cut is 4 and mid(6) leaves "C"; a class outside any namespace gives -1 and
    // keeps its name.
    const qsizetype cut = name.lastIndexOf(QLatin1String("::"));
    return cut < 0 ? name : name.mid(cut + 2);
}

} // namespace tarvo::layout
