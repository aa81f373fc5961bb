#pragma once

// Fixed-width records as data: one table of fields per record type. Every bank, credit-bureau,
// SINTEGRA and EDI file names its records this way and writes and reads them through
// RecordBuilder and RecordReader. Positions count from 1; lengths count Windows-1252 bytes.
//
// Fill and cut rules by kind (a text longer than its field keeps its first characters; the
// builder refuses a number longer than its field):
//   Alpha    left-aligned, blank-filled;
//   Numeric  right-aligned, zero-filled;
//   Date     its pattern ("ddmmyy", "ddmmyyyy", "yyyymmdd"); a date not set writes zeros;
//   Decimal  right-aligned, zero-filled, `decimals` implied places (no separator).
// A field may change its alignment or fill (`.right()`, `.left()`, `.zeros()`, `.blanks()`)
// and may hold a constant, written whatever the caller sets.

#include <QByteArray>
#include <QString>

#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarvo::records {

enum class FieldKind : unsigned char { Alpha, Numeric, Date, Decimal };

struct FieldSpec {
    std::string_view name; // empty: a filler or a constant nobody sets
    int start = 0;         // 1-based
    int length = 0;
    FieldKind kind = FieldKind::Alpha;
    std::string_view pattern; // dates
    int decimals = 0;         // implied places of a Decimal
    bool rightAligned = false;
    char fill = ' ';
    std::string_view constant; // written as given (ASCII), through the fill rules
    bool hasConstant = false;

    constexpr FieldSpec right() const { FieldSpec f = *this; f.rightAligned = true; return f; }
    constexpr FieldSpec left() const { FieldSpec f = *this; f.rightAligned = false; return f; }
    constexpr FieldSpec zeros() const { FieldSpec f = *this; f.fill = '0'; return f; }
    constexpr FieldSpec blanks() const { FieldSpec f = *this; f.fill = ' '; return f; }
    int end() const { return start + length - 1; }
};

constexpr FieldSpec alpha(std::string_view name, int start, int length)
{
    return FieldSpec{name, start, length, FieldKind::Alpha, {}, 0, false, ' ', {}, false};
}
constexpr FieldSpec numeric(std::string_view name, int start, int length)
{
    return FieldSpec{name, start, length, FieldKind::Numeric, {}, 0, true, '0', {}, false};
}
constexpr FieldSpec date(std::string_view name, int start, int length, std::string_view pattern)
{
    return FieldSpec{name, start, length, FieldKind::Date, pattern, 0, true, '0', {}, false};
}
constexpr FieldSpec decimal(std::string_view name, int start, int length, int decimals)
{
    return FieldSpec{name, start, length, FieldKind::Decimal, {}, decimals, true, '0', {}, false};
}
// A text constant (left-aligned, blank-filled), e.g. "01REMESSA01".
constexpr FieldSpec fixed(int start, int length, std::string_view text)
{
    return FieldSpec{{}, start, length, FieldKind::Alpha, {}, 0, false, ' ', text, true};
}
constexpr FieldSpec blanks(int start, int length) { return fixed(start, length, {}); }
constexpr FieldSpec zeros(int start, int length)
{
    return FieldSpec{{}, start, length, FieldKind::Numeric, {}, 0, true, '0', {}, true};
}

enum class Coverage {
    Exact,       // the fields must cover 1..length without gap or overlap (records written)
    GapsAreFiller // positions no field names are skipped (records read for a few fields)
};

class RecordLayout {
public:
    // Throws tarvo::Error naming the layout and the field when the table does not cover the
    // record as `coverage` asks, a field overruns it, or two fields share a name.
    RecordLayout(QString name, int length, std::vector<FieldSpec> fields,
                 Coverage coverage = Coverage::Exact, bool upperCase = false);

    const QString &name() const { return name_; }
    int length() const { return length_; }
    bool upperCase() const { return upperCase_; }
    const std::vector<FieldSpec> &fields() const { return fields_; }
    // Throws tarvo::Error when the layout has no such field.
    int indexOf(std::string_view field) const;
    const FieldSpec &field(std::string_view name) const { return fields_[indexOf(name)]; }
    // The record with every constant in place and every other field filled.
    const QByteArray &blankRecord() const { return blank_; }

private:
    QString name_;
    int length_;
    bool upperCase_;
    std::vector<FieldSpec> fields_;
    std::unordered_map<std::string_view, int> index_;
    QByteArray blank_;
};

// Fills or cuts `bytes` to the field's length by its rules.
QByteArray fitToField(const FieldSpec &field, QByteArray bytes);

} // namespace tarvo::records
