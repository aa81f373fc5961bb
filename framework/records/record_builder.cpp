/*
 * Fills a copy of a layout's blank record field by field, in place. Each setter finds the field's
 * index, checks its kind through fieldOfKind(), turns the value into bytes and ends in put(),
 * which aligns and fills; numbers pass through putNumber() first, which refuses what does not fit.
 * The setters share the record bytes and next_, a hint that makes setting fields in record order
 * cheap without requiring that order. They return the builder for chaining, and a refused value
 * throws before its field is touched.
 */
#include "framework/records/record_builder.h"

#include "framework/core/cp1252.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarvo::records {

namespace {

QString fieldName(std::string_view field)
{
    return QString::fromLatin1(field.data(), qsizetype(field.size()));
}

// Gives 1 for n of zero or less; n must not exceed 18, the largest power of ten a qint64 holds.
qint64 powerOf10(int n)
{
    qint64 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// Writes a date as its pattern says, a byte at a time through `put`; a year outside 0..9999
// takes the width its digits need.
template <typename Put> void writeRecordDate(const QDate &date, std::string_view pattern, Put &&put)
{
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    const auto two = [&put](int value) {
        put(char('0' + (value / 10) % 10));
        put(char('0' + value % 10));
    };
    // Each step consumes one pattern element and writes as many bytes as it consumed, except for a
    // year outside 0..9999. Characters that match no element are copied as they stand.
    for (size_t i = 0; i < pattern.size();) {
        const std::string_view rest = pattern.substr(i);
        if (rest.starts_with("dd")) {
            two(day);
            i += 2;
        } else if (rest.starts_with("mm")) {
            two(month);
            i += 2;
        } else if (rest.starts_with("yyyy")) {
            // The year is written as two pairs: 2025 gives "20" and then "25". "yyyy" has to be
            // tested before "yy", which would match its first half and write "2525".
            if (year >= 0 && year <= 9999) {
                two(year / 100);
                two(year % 100);
            } else {
                for (char c : QByteArray::number(year).rightJustified(4, '0'))
                    put(c);
            }
            i += 4;
        } else if (rest.starts_with("yy")) {
            two(year % 100);
            i += 2;
        } else {
            put(pattern[i]);
            ++i;
        }
    }
}

} // namespace

QByteArray formatRecordDate(const QDate &date, std::string_view pattern)
{
    // Every position becomes a zero, even where the pattern holds a separator.
    if (!date.isValid())
        return QByteArray(qsizetype(pattern.size()), '0');
    QByteArray out;
    out.reserve(qsizetype(pattern.size()));
    writeRecordDate(date, pattern, [&out](char c) { out += c; });
    return out;
}

// Only a pointer to the layout is kept, so the layout must outlive the builder.
RecordBuilder::RecordBuilder(const RecordLayout &layout)
    : layout_(&layout), bytes_(layout.blankRecord())
{
}

RecordBuilder::RecordBuilder(const RecordLayout &layout, const QByteArray &start)
    : layout_(&layout), bytes_(start)
{
    // put() writes at the layout's offsets without checking the record's size, so a shorter start
    // would be written past its end.
    if (start.size() != layout.length())
        throw Error(QStringLiteral("Layout %1: o registro inicial tem %2 posições; o layout pede %3.")
                        .arg(layout.name())
                        .arg(start.size())
                        .arg(layout.length()));
}

int RecordBuilder::fieldIndex(std::string_view field)
{
    // Layouts set their fields in the record's order: the next few fields are compared before
    // the name is hashed, a look-up a detail record of forty fields paid forty times.
    const std::vector<FieldSpec> &fields = layout_->fields();
    // An empty name skips the scan, since it would match an unnamed filler; indexOf() then throws
    // for it. With next_ at 5, fields 5 to 8 are compared, and fillers among them use up places in
    // that window.
    const size_t last = field.empty() ? next_ : std::min(fields.size(), next_ + 4);
    for (size_t i = next_; i < last; ++i) {
        if (fields[i].name == field) {
            next_ = i + 1;
            return int(i);
        }
    }
    // Reached when a field is set out of order or far ahead. Names are unique in a layout, so scan
    // and look-up agree; if indexOf() throws, next_ keeps its value.
    const int index = layout_->indexOf(field);
    next_ = size_t(index) + 1;
    return index;
}

const FieldSpec &RecordBuilder::fieldOfKind(int index, std::string_view field, FieldKind kind,
                                            int &offset) const
{
    const FieldSpec &f = layout_->fields()[size_t(index)];
    // A constant is refused even when its kind matches, so the bytes the blank record put there
    // stay.
    if (f.kind != kind || f.hasConstant)
        throw Error(QStringLiteral("Layout %1: o campo %2 não aceita esse tipo de valor.")
                        .arg(layout_->name(), fieldName(field)));
    offset = f.start - 1;
    return f;
}

void RecordBuilder::putNumber(int offset, const FieldSpec &f, const char *digits, qsizetype size)
{
    // a number cut to its field would be another number: another account, another value
    if (size > f.length)
        throw Error(QStringLiteral("Layout %1: o valor %2 não cabe no campo %3 de %4 dígitos.")
                        .arg(layout_->name(), QString::fromLatin1(digits, size), fieldName(f.name))
                        .arg(f.length));
    put(offset, f, digits, size);
}

void RecordBuilder::putUnsigned(int offset, const FieldSpec &f, quint64 value)
{
    // Twenty characters hold the largest quint64, 18446744073709551615. Digits are produced last
    // to first, so the buffer fills from its end.
    char buffer[20];
    char *end = buffer + sizeof(buffer);
    char *first = end;
    // The body runs once even for 0, which is written as the digit "0" and not as an empty text.
    do {
        *--first = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    putNumber(offset, f, first, end - first);
}

void RecordBuilder::put(int offset, const FieldSpec &f, const char *data, qsizetype size)
{
    const qsizetype width = f.length;
    // The non-const data() detaches first, so the layout's blank record, which may share these
    // bytes, is not changed.
    char *out = bytes_.data() + offset;
    // The first bytes are kept whatever the alignment. Numbers never arrive here too long, because
    // putNumber() has refused them.
    if (size >= width) {
        std::memcpy(out, data, size_t(width));
        return;
    }
    const qsizetype fill = width - size;
    // The whole field is rewritten, so setting it twice leaves nothing of the earlier value. "42"
    // in five positions becomes "00042" right-aligned with zeros, or "42" and three blanks
    // left-aligned.
    if (f.rightAligned) {
        std::memset(out, f.fill, size_t(fill));
        std::memcpy(out + fill, data, size_t(size));
    } else {
        std::memcpy(out, data, size_t(size));
        std::memset(out + size, f.fill, size_t(fill));
    }
}

namespace {

// The Windows-1252 byte of a Latin-1 character, upper-cased when asked, or -1 when the
// character needs the whole text's conversion: outside Latin-1, a C1 control, or a letter whose
// upper case lies outside Latin-1 or is two letters ("µ", "ß", "ÿ").
int latin1Byte(char16_t c, bool upper)
{
    if (c < 0x80)
        return upper && c >= 'a' && c <= 'z' ? c - 32 : c;
    // Windows-1252 assigns 0x80 to 0x9F to other characters than Unicode does, so the code cannot
    // serve as the byte there.
    if (c < 0xA0 || c > 0xFF)
        return -1;
    if (!upper)
        return c;
    if (c == 0xB5 || c == 0xDF || c == 0xFF)
        return -1;
    // Lower case lies 32 above upper case in this range: 0xE9 "é" gives 0xC9 "É". 0xF7 is the
    // division sign, not a letter, and stays.
    return c >= 0xE0 && c != 0xF7 ? c - 32 : c;
}

} // namespace

RecordBuilder &RecordBuilder::text(std::string_view field, const QString &value)
{
    return text(field, QStringView(value));
}

RecordBuilder &RecordBuilder::text(std::string_view field, QStringView value)
{
    const int index = fieldIndex(field);
    // The index already found is passed on: a second fieldIndex() call would start after this
    // field and have to fall back to the hash.
    if (layout_->fields()[size_t(index)].kind == FieldKind::Numeric)
        return digitsAt(index, field, value);
    int offset = 0;
    const FieldSpec &f = fieldOfKind(index, field, FieldKind::Alpha, offset);
    // Only the field's width is read: a Latin-1 text upper-cases character by character.
    const qsizetype n = std::min<qsizetype>(value.size(), f.length);
    const bool upper = layout_->upperCase();
    char buffer[256];
    // Wider texts than the buffer, and those with a character latin1Byte() turns down, take the
    // slower path below, which converts the whole value.
    bool direto = n <= qsizetype(sizeof(buffer));
    for (qsizetype i = 0; direto && i < n; ++i) {
        const int b = latin1Byte(value[i].unicode(), upper);
        if (b < 0)
            direto = false;
        else
            buffer[i] = char(b);
    }
    if (direto) {
        put(offset, f, buffer, n);
        return *this;
    }
    // upper-cased per field, then cut: a character that upper-cases to two ("ß") cannot move
    // the fields after it
    const QString whole = value.toString();
    const QByteArray bytes = toCp1252(upper ? whole.toUpper() : whole);
    put(offset, f, bytes.constData(), bytes.size());
    return *this;
}

RecordBuilder &RecordBuilder::number(std::string_view field, qint64 value)
{
    int offset = 0;
    const FieldSpec &f = fieldOfKind(fieldIndex(field), field, FieldKind::Numeric, offset);
    // Checked before the cast, which would turn -1 into 18446744073709551615.
    if (value < 0)
        throw Error(QStringLiteral("Layout %1: valor negativo no campo %2.")
                        .arg(layout_->name(), fieldName(field)));
    putUnsigned(offset, f, quint64(value));
    return *this;
}

RecordBuilder &RecordBuilder::digits(std::string_view field, const QString &value)
{
    return digitsAt(fieldIndex(field), field, value);
}

RecordBuilder &RecordBuilder::digitsAt(int index, std::string_view field, QStringView value)
{
    int offset = 0;
    const FieldSpec &f = fieldOfKind(index, field, FieldKind::Numeric, offset);
    // Leading zeros count towards the width here: "007" is refused in a field of two digits.
    QVarLengthArray<char, 64> bytes(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value[i].unicode();
        if (c < '0' || c > '9')
            throw Error(QStringLiteral("Layout %1: o campo %2 aceita apenas dígitos (\"%3\").")
                            .arg(layout_->name(), fieldName(field), value.toString()));
        bytes[i] = char(c);
    }
    putNumber(offset, f, bytes.constData(), bytes.size());
    return *this;
}

RecordBuilder &RecordBuilder::date(std::string_view field, const QDate &value)
{
    int offset = 0;
    const FieldSpec &f = fieldOfKind(fieldIndex(field), field, FieldKind::Date, offset);
    // A year of four digits or fewer fills the pattern exactly: written in place.
    char buffer[16];
    // These conditions also bound the output to the pattern's size, so the lambda cannot run past
    // the buffer. A null date or an unusual year goes through formatRecordDate() instead.
    if (value.isValid() && f.pattern.size() <= sizeof(buffer) && value.year() >= 0 &&
        value.year() <= 9999) {
        char *next = buffer;
        writeRecordDate(value, f.pattern, [&next](char c) { *next++ = c; });
        put(offset, f, buffer, qsizetype(next - buffer));
        return *this;
    }
    const QByteArray bytes = formatRecordDate(value, f.pattern);
    put(offset, f, bytes.constData(), bytes.size());
    return *this;
}

RecordBuilder &RecordBuilder::decimal(std::string_view field, qint64 scaled, int scale)
{
    int offset = 0;
    const FieldSpec &f = fieldOfKind(fieldIndex(field), field, FieldKind::Decimal, offset);
    if (scaled < 0)
        throw Error(QStringLiteral("Layout %1: valor negativo no campo %2.")
                        .arg(layout_->name(), fieldName(field)));
    qint64 units = scaled;
    // The scale test must come first, since powerOf10() gives 1 for a negative n and the remainder
    // would then be 0 for any value. For 2 places, 123400 at scale 4 has no remainder by 100 and
    // becomes 1234 exactly, without passing through a double.
    if (scale > f.decimals && scaled % powerOf10(scale - f.decimals) == 0) {
        // nothing to round: money in whole cents into a field of cents
        units = scaled / powerOf10(scale - f.decimals);
    } else if (scale > f.decimals) {
        const double value = double(scaled) / double(powerOf10(scale));
        // The rounded value is scaled back to units: 12.35 in a field of 2 places becomes 1235.
        // llround() absorbs the small binary error the product may carry.
        units = std::llround(ArredondaValor(value, f.decimals) * double(powerOf10(f.decimals)));
    } else if (scale < f.decimals) {
        // Missing places are added as zeros: 5 at scale 0 becomes 500 in a field of 2 places.
        units = scaled * powerOf10(f.decimals - scale);
    }
    putUnsigned(offset, f, quint64(units));
    return *this;
}

} // namespace tarvo::records
