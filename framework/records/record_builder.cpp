#include "framework/records/record_builder.h"

#include "framework/core/cp1252.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"

#include <cmath>

namespace tarvo::records {

namespace {

QString fieldName(std::string_view field)
{
    return QString::fromLatin1(field.data(), qsizetype(field.size()));
}

qint64 powerOf10(int n)
{
    qint64 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

void appendTwo(QByteArray &out, int value)
{
    out += char('0' + (value / 10) % 10);
    out += char('0' + value % 10);
}

} // namespace

QByteArray formatRecordDate(const QDate &date, std::string_view pattern)
{
    if (!date.isValid())
        return QByteArray(qsizetype(pattern.size()), '0');
    QByteArray out;
    out.reserve(qsizetype(pattern.size()));
    for (size_t i = 0; i < pattern.size();) {
        const std::string_view rest = pattern.substr(i);
        if (rest.starts_with("dd")) {
            appendTwo(out, date.day());
            i += 2;
        } else if (rest.starts_with("mm")) {
            appendTwo(out, date.month());
            i += 2;
        } else if (rest.starts_with("yyyy")) {
            out += QByteArray::number(date.year()).rightJustified(4, '0');
            i += 4;
        } else if (rest.starts_with("yy")) {
            appendTwo(out, date.year() % 100);
            i += 2;
        } else {
            out += pattern[i];
            ++i;
        }
    }
    return out;
}

RecordBuilder::RecordBuilder(const RecordLayout &layout)
    : layout_(&layout), bytes_(layout.blankRecord())
{
}

const FieldSpec &RecordBuilder::fieldOfKind(std::string_view field, FieldKind kind,
                                            int &offset) const
{
    const FieldSpec &f = layout_->fields()[layout_->indexOf(field)];
    if (f.kind != kind || f.hasConstant)
        throw Error(QStringLiteral("Layout %1: o campo %2 não aceita esse tipo de valor.")
                        .arg(layout_->name(), fieldName(field)));
    offset = f.start - 1;
    return f;
}

void RecordBuilder::putNumber(int offset, const FieldSpec &f, QByteArray bytes)
{
    // a number cut to its field would be another number: another account, another value
    if (bytes.size() > f.length)
        throw Error(QStringLiteral("Layout %1: o valor %2 não cabe no campo %3 de %4 dígitos.")
                        .arg(layout_->name(), QString::fromLatin1(bytes), fieldName(f.name))
                        .arg(f.length));
    put(offset, f, std::move(bytes));
}

void RecordBuilder::put(int offset, const FieldSpec &f, QByteArray bytes)
{
    bytes = fitToField(f, std::move(bytes));
    char *out = bytes_.data() + offset;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = bytes[i];
}

RecordBuilder &RecordBuilder::text(std::string_view field, const QString &value)
{
    const FieldSpec &f0 = layout_->fields()[layout_->indexOf(field)];
    if (f0.kind == FieldKind::Numeric)
        return digits(field, value);
    int offset = 0;
    const FieldSpec &f = fieldOfKind(field, FieldKind::Alpha, offset);
    // upper-cased per field, then cut: a character that upper-cases to two ("ß") cannot move
    // the fields after it
    put(offset, f, toCp1252(layout_->upperCase() ? value.toUpper() : value));
    return *this;
}

RecordBuilder &RecordBuilder::number(std::string_view field, qint64 value)
{
    int offset = 0;
    const FieldSpec &f = fieldOfKind(field, FieldKind::Numeric, offset);
    if (value < 0)
        throw Error(QStringLiteral("Layout %1: valor negativo no campo %2.")
                        .arg(layout_->name(), fieldName(field)));
    putNumber(offset, f, QByteArray::number(value));
    return *this;
}

RecordBuilder &RecordBuilder::digits(std::string_view field, const QString &value)
{
    int offset = 0;
    const FieldSpec &f = fieldOfKind(field, FieldKind::Numeric, offset);
    QByteArray bytes = value.toLatin1();
    for (char c : bytes)
        if (c < '0' || c > '9')
            throw Error(QStringLiteral("Layout %1: o campo %2 aceita apenas dígitos (\"%3\").")
                            .arg(layout_->name(), fieldName(field), value));
    putNumber(offset, f, std::move(bytes));
    return *this;
}

RecordBuilder &RecordBuilder::date(std::string_view field, const QDate &value)
{
    int offset = 0;
    const FieldSpec &f = fieldOfKind(field, FieldKind::Date, offset);
    put(offset, f, formatRecordDate(value, f.pattern));
    return *this;
}

RecordBuilder &RecordBuilder::decimal(std::string_view field, qint64 scaled, int scale)
{
    int offset = 0;
    const FieldSpec &f = fieldOfKind(field, FieldKind::Decimal, offset);
    if (scaled < 0)
        throw Error(QStringLiteral("Layout %1: valor negativo no campo %2.")
                        .arg(layout_->name(), fieldName(field)));
    qint64 units = scaled;
    if (scale > f.decimals) {
        const double value = double(scaled) / double(powerOf10(scale));
        units = std::llround(ArredondaValor(value, f.decimals) * double(powerOf10(f.decimals)));
    } else if (scale < f.decimals) {
        units = scaled * powerOf10(f.decimals - scale);
    }
    putNumber(offset, f, QByteArray::number(units));
    return *this;
}

} // namespace tarvo::records
