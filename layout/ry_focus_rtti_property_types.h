#pragma once

// The value kinds of the layout customiser and the values each kind holds. The numbers are
// those of the layout file's "value_type"; the type kinds those of its "type_kind".

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace tarvo::layout {

enum class ValueKind : int {
    None = 0,
    Class = 1,
    Interface = 2,
    Event = 3,
    Enumeration = 4,
    Set = 5,
    Text = 6,
    Integer = 7,
    Float = 8,
    Custom = 9,
};

// The layout file's "type_kind" numbers, in the order the file keeps.
namespace type_kind {
inline constexpr int Unknown = 0;
inline constexpr int Integer = 1;
inline constexpr int Enumeration = 3;
inline constexpr int Float = 4;
inline constexpr int Set = 6;
inline constexpr int Class = 7;
inline constexpr int Method = 8;
inline constexpr int LongString = 10;
inline constexpr int Interface = 15;
} // namespace type_kind

// A value kind number of the file; anything outside 0..9 is no value.
ValueKind valueKindFromNumber(qint64 number);

// An event value is kept for display only: the addresses of a running program's handlers mean
// nothing in another run, so they are never written to a file nor read back from one.
struct TRyFocusRTTIMethodValue {
    QString name;
    QString fullName;
    int kind = 0;
    QList<QPair<QString, QString>> parameters; // name, type name
};

struct TRyFocusRTTIEnumerateValue {
    QString value;
    int index = -1;
    QStringList values;
};

struct TRyFocusRTTISetValue {
    QString value; // element names joined by "," without blanks
    QList<int> indexes;
    QStringList values;
};

// A custom property's value (grid columns, item labels): data here, the control's side in the
// windows library, which binds a value to its control and applies it.
class CustomValue {
public:
    virtual ~CustomValue() = default;
    virtual QString text() const = 0;
    virtual QJsonValue toJson() const = 0;
    // Throws Error on a value of the wrong shape.
    virtual void readJson(const QJsonValue &value) = 0;
    // A copy bound to the same control (unbound when this one is).
    virtual std::unique_ptr<CustomValue> copy() const = 0;
    virtual void assign(const CustomValue &other) = 0;
    virtual bool sameAs(const CustomValue &other) const = 0;
    virtual void clear() = 0;
    // Writes the value into its control; an unbound value does nothing.
    virtual void apply() {}
};

inline const QString kGridColumns = QStringLiteral("GridColumns(RY)");
inline const QString kItems = QStringLiteral("Items(RY)");

bool isCustomPropertyName(const QString &name);

// An unbound custom value for `name`; throws Error ("[2]…") for any other name.
std::unique_ptr<CustomValue> makeCustomValue(const QString &name);

// Texts of numbers as the customiser reads and shows them: an integer text that is not one
// reads 0, a number text the same; floating numbers shown with the Brazilian comma.
int integerFromText(const QString &text);
double floatFromText(const QString &text);
QString floatText(double value);
// The layout file's form: a point as separator, at most ten decimals.
QString floatFileText(double value);

} // namespace tarvo::layout
