/*
 * Turns lists of text values into fixed-width records of Windows-1252 bytes, and reads single
 * fields back. A record goes from write to appendTo to appendFields, which tries appendPlain for
 * each field and falls back on formatTextField, whose text is then encoded. writeNamed puts its
 * values in field order first and then takes the same path. A value that does not fit its kind or
 * width raises Error, and appendTo then cuts the buffer back to where the record began. The code
 * counts one byte per character, so a width in characters is also a width in bytes.
 */
#include "framework/records/text_record.h"

#include "framework/core/cp1252.h"
#include "framework/core/decimal_text.h"
#include "framework/core/errors.h"

#include <QDate>

#include <algorithm>
#include <iterator>

namespace tarvo::records {

namespace {

// A string_view need not end in a null, so the size is passed along.
QString nameOf(std::string_view name)
{
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// Every field is declared as alpha whatever its kind: this description carries names and
// positions, while the kinds stay in fields_.
std::vector<FieldSpec> specsOf(const std::vector<TextField> &fields)
{
    std::vector<FieldSpec> specs;
    specs.reserve(fields.size());
    for (const TextField &f : fields)
        specs.push_back(alpha(f.name, f.start, f.length));
    return specs;
}

// Trimmed and filled; too long: refused, a value cut would be another value.
QString fitted(const QString &value, int width, QChar fill, bool fillInFront,
               const QString &fieldName)
{
    // Blanks around the value do not count, so "  abcd  " fits in 4, but the message quotes the
    // value as received.
    const QString trimmed = value.trimmed();
    if (trimmed.size() > width)
        throw Error(QStringLiteral("O valor '%1' não cabe no campo %2 (%3 posições).")
                        .arg(value, fieldName)
                        .arg(width));
    // Cannot be negative after the check above.
    const QString pad(width - trimmed.size(), fill);
    return fillInFront ? pad + trimmed : trimmed + pad;
}

// Writes a number with its decimals implied, without a point: "1.234,5" with four decimals is 1234
// and 5000, hence 12345000. The sign takes a position of its own and the zeros go in front of it,
// so "-12,5" ends in 0-125000.
QString number(const QString &value, int decimals, int width, const QString &fieldName)
{
    QString text = value.trimmed();
    if (text.isEmpty())
        text = QStringLiteral("0");
    // The dots must go before the comma becomes one; the other way round, the decimal point would
    // be deleted too and 1.234,5 would read as 12345. A dot is thus a thousands mark wherever it
    // stands: "50.000" is fifty thousand.
    text.remove(QLatin1Char('.'));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    DecimalParts parts;
    if (!roundedDecimalText(text, decimals, parts))
        throw Error(QStringLiteral("'%1' não é um valor numérico válido (campo %2).")
                        .arg(value, fieldName));
    QString digits = (parts.integer.isEmpty() ? QStringLiteral("0") : parts.integer)
                     + parts.fraction;
    if (parts.negative)
        digits.prepend(QLatin1Char('-'));
    // rightJustified does not shorten a longer text, so without this check the field would push
    // the rest of the record along.
    if (digits.size() > width)
        throw Error(QStringLiteral("O valor '%1' não cabe no campo %2 (%3 posições).")
                        .arg(value, fieldName)
                        .arg(width));
    return digits.rightJustified(width, QLatin1Char('0'));
}

// Reads a value as number does, empty counting as 0, but hands back the parts so that the caller
// can place sign and point.
DecimalParts partsOf(const QString &value, int decimals, const QString &fieldName)
{
    QString text = value.trimmed();
    if (text.isEmpty())
        text = QStringLiteral("0");
    text.remove(QLatin1Char('.'));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    DecimalParts parts;
    if (!roundedDecimalText(text, decimals, parts))
        throw Error(QStringLiteral("'%1' não é um valor numérico válido (campo %2).")
                        .arg(value, fieldName));
    return parts;
}

// The width is what is left for these digits, which is one less than the field when signFirst has
// set the sign aside. The value serves the message alone.
QString filled(const QString &digits, int width, const QString &value, const QString &fieldName)
{
    if (digits.size() > width)
        throw Error(QStringLiteral("O valor '%1' não cabe no campo %2 (%3 posições).")
                        .arg(value, fieldName)
                        .arg(width));
    return digits.rightJustified(width, QLatin1Char('0'));
}

// Skips the decimal mark as well as zeros. Both sign writers ask it, so that "-0" comes out as
// 00000000 with no minus.
bool nonZero(const QString &digits)
{
    for (QChar c : digits)
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
            return true;
    return false;
}

// The sign first, then the magnitude zero-filled to the rest of the field.
QString signFirst(const DecimalParts &parts, QChar point, int width, const QString &value,
                  const QString &fieldName)
{
    QString magnitude = parts.integer.isEmpty() ? QStringLiteral("0") : parts.integer;
    if (!parts.fraction.isEmpty())
        magnitude += point + parts.fraction;
    const bool negative = parts.negative && nonZero(magnitude);
    if (!negative)
        return filled(magnitude, width, value, fieldName);
    // The sign uses one position, so the magnitude gets the rest: "-3,456" with two decimals in 8
    // is 3.46, filled to 0003.46, then -0003.46.
    return QLatin1Char('-') + filled(magnitude, width - 1, value, fieldName);
}

// The sign kept before the digits, the zeros in front of it.
QString signInPlace(DecimalParts parts, QChar point, bool shortest, int width,
                    const QString &value, const QString &fieldName)
{
    // Trailing zeros go from the fraction alone: 12,2500 becomes 12,25, and 12,0000 loses the
    // whole fraction and with it the comma. An integer such as 100 keeps its zeros. The parts are
    // taken by value because they are changed here.
    if (shortest)
        while (parts.fraction.endsWith(QLatin1Char('0')))
            parts.fraction.chop(1);
    QString text = parts.integer.isEmpty() ? QStringLiteral("0") : parts.integer;
    if (!parts.fraction.isEmpty())
        text += point + parts.fraction;
    if (parts.negative && nonZero(text))
        text.prepend(QLatin1Char('-'));
    // The sign is already part of the text, so the zeros land before it: -12,5 in 8 is 000-12,5.
    return filled(text, width, value, fieldName);
}

QString dateYmd(const QString &value, int width, const QString &fieldName)
{
    const QString text = value.trimmed();
    // A missing date is blanks, not a refusal.
    if (text.isEmpty())
        return QString(width, QLatin1Char(' '));
    // The first ten characters hold the date, so a time after it is dropped. Parsing also checks
    // the calendar: 31/02/2026 is refused.
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid())
        throw Error(QStringLiteral("'%1' não é uma data válida (campo %2).").arg(value, fieldName));
    return fitted(date.toString(QStringLiteral("yyyyMMdd")), width, QLatin1Char(' '), false,
                  fieldName);
}

QString formatFileKind(TextKind kind, int width, const QString &value, const QString &fieldName)
{
    switch (kind) {
    case TextKind::Money:
        return signFirst(partsOf(value, 2, fieldName), QLatin1Char('.'), width, value, fieldName);
    case TextKind::SignedQuantity: {
        // Read with four decimals so that a fraction can be seen and refused; with none, 12,5
        // would be rounded to a whole number and accepted.
        const DecimalParts parts = partsOf(value, 4, fieldName);
        if (parts.fraction != u"0000")
            throw Error(QStringLiteral("'%1' não é um número inteiro (campo %2).")
                            .arg(value, fieldName));
        DecimalParts whole = parts;
        // An empty fraction makes signFirst leave out the point.
        whole.fraction.clear();
        return signFirst(whole, QLatin1Char('.'), width, value, fieldName);
    }
    case TextKind::DecimalQuantity:
        return signFirst(partsOf(value, 4, fieldName), QLatin1Char('.'), width, value, fieldName);
    case TextKind::StockComma:
        return signInPlace(partsOf(value, 4, fieldName), QLatin1Char(','), true, width, value,
                           fieldName);
    case TextKind::StockPoint:
        return signInPlace(partsOf(value, 4, fieldName), QLatin1Char('.'), false, width, value,
                           fieldName);
    // DateYmd is the one kind that gets here from formatTextField. A kind added to the list there
    // without a case here would be read as a date.
    default:
        return dateYmd(value, width, fieldName);
    }
}

} // namespace

// Gives the text of one field, exactly width characters long, or throws. Characters a kind leaves
// out are removed before the length is measured, so "ABC-1234" fits a Plate of 7.
QString formatTextField(TextKind kind, int width, const QString &value, const QString &fieldName)
{
    QString v = value;
    switch (kind) {
    case TextKind::Text:
        return fitted(v, width, QLatin1Char(' '), false, fieldName);
    case TextKind::Name:
        // Trimming decides whether the name is too long, but the cut is made on the untrimmed
        // value.
        if (v.trimmed().size() > width)
            return v.left(width);
        return fitted(v, width, QLatin1Char(' '), false, fieldName);
    case TextKind::TextNoSlash:
        return fitted(v.remove(QLatin1Char('/')), width, QLatin1Char(' '), false, fieldName);
    case TextKind::Plate:
        v.remove(QLatin1Char('-'));
        v.remove(QLatin1Char(' '));
        return fitted(v, width, QLatin1Char(' '), false, fieldName);
    case TextKind::Zeros:
        return fitted(v, width, QLatin1Char('0'), true, fieldName);
    case TextKind::ZerosNoComma:
        return fitted(v.remove(QLatin1Char(',')), width, QLatin1Char('0'), true, fieldName);
    case TextKind::ZerosAfter:
        return fitted(v, width, QLatin1Char('0'), false, fieldName);
    case TextKind::Number4:
        return number(v, 4, width, fieldName);
    case TextKind::Number6:
        return number(v, 6, width, fieldName);
    // The text is not parsed as a date: "05/03/2024 10:30:00" without slashes is cut at 8 to
    // 05032024. The cut also keeps the count of blanks below from going negative.
    case TextKind::DateDigits: {
        v.remove(QLatin1Char('/'));
        v = v.left(width);
        return v + QString(width - v.size(), QLatin1Char(' '));
    }
    case TextKind::Money:
    case TextKind::SignedQuantity:
    case TextKind::DecimalQuantity:
    case TextKind::StockComma:
    case TextKind::StockPoint:
    case TextKind::DateYmd:
        return formatFileKind(kind, width, v, fieldName);
    }
    // Reached by a kind without a case above; the blanks keep the record's width.
    return QString(width, QLatin1Char(' '));
}

// specsOf has to read the fields before they are moved away. Members are initialised in the order
// the class declares them, so layout_ must be declared before fields_.
TextRecordLayout::TextRecordLayout(QString name, int length, std::vector<TextField> fields)
    : layout_(std::move(name), length, specsOf(fields)), fields_(std::move(fields))
{
}

namespace {

void appendCp1252(QByteArray &out, QStringView text)
{
    const qsizetype at = out.size();
    out.resize(at + text.size());
    // Taken after the resize, which may move the buffer.
    char *d = out.data() + at;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // ASCII has the same codes in both sets and skips the lookup. A character without a code
        // becomes '?', which keeps the byte count equal to the character count.
        const int b = u < 0x80 ? int(u) : unicodeToCp1252(u);
        *d++ = b < 0 ? '?' : static_cast<char>(b);
    }
}

// The plain kinds written straight into the record, as formatTextField writes them; false
// (nothing written) for another kind or a value it refuses.
bool appendPlain(QByteArray &out, TextKind kind, int width, QStringView value)
{
    const QStringView trimmed = value.trimmed();
    if (trimmed.size() > width) {
        // Too long here is not yet a refusal: a Plate "ABC-1234" in 7 fits once formatTextField
        // has taken out the hyphen. For the plain kinds, that call raises the error.
        if (kind != TextKind::Name)
            return false;
        appendCp1252(out, value.left(width));
        return true;
    }
    const qsizetype pad = width - trimmed.size();
    switch (kind) {
    case TextKind::Text:
    case TextKind::Name:
        appendCp1252(out, trimmed);
        out.append(pad, ' ');
        return true;
    case TextKind::Zeros:
        out.append(pad, '0');
        appendCp1252(out, trimmed);
        return true;
    case TextKind::ZerosAfter:
        appendCp1252(out, trimmed);
        out.append(pad, '0');
        return true;
    // Nothing has been appended at this point, so the caller can format the same field again.
    default:
        return false;
    }
}

} // namespace

QByteArray TextRecordLayout::write(const QStringList &values) const
{
    QByteArray line;
    line.reserve(length());
    appendTo(line, values);
    return line;
}

void TextRecordLayout::appendTo(QByteArray &line, const QStringList &values) const
{
    // One value per field is required, fixed and nameless ones included; the entry for a fixed
    // field is ignored.
    if (values.size() != qsizetype(fields_.size()))
        throw Error(QStringLiteral("Registro %1: %2 valores para %3 campos.")
                        .arg(name())
                        .arg(values.size())
                        .arg(fields_.size()));
    // Straight into the bytes: a text per field and per record cost more than the records of a
    // file of a hundred thousand lines.
    const qsizetype inicio = line.size();
    // Earlier fields may already be in the buffer when a later one is refused. Whatever the
    // exception, this record's bytes are removed, those before it stay, and the same exception
    // goes on to the caller.
    try {
        appendFields(line, values);
    } catch (...) {
        line.truncate(inicio);
        throw;
    }
}

// The order of fields_ alone decides where bytes land; start is read just for the error label. The
// fields must therefore be listed by position, and each must add exactly its length, or all that
// follow it shift.
void TextRecordLayout::appendFields(QByteArray &line, const QStringList &values) const
{
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const TextField &f = fields_[i];
        // A fixed value (ASCII) seen in place, without a text made for it on every record.
        char16_t fixed[64];
        // A fixed value longer than the array takes the slower path through a QString below.
        const bool fixedInPlace = !f.fixed.empty() && f.fixed.size() <= std::size(fixed);
        if (fixedInPlace)
            std::copy(f.fixed.begin(), f.fixed.end(), fixed);
        // The view owns nothing: it looks into the local array or the caller's list, both of which
        // outlive its use. The empty view stands for a long fixed value and is not passed on,
        // because of the condition below.
        const QStringView view = fixedInPlace ? QStringView(fixed, qsizetype(f.fixed.size()))
                                 : f.fixed.empty() ? QStringView(values[qsizetype(i)])
                                                   : QStringView();
        if ((f.fixed.empty() || fixedInPlace) && appendPlain(line, f.kind, f.length, view))
            continue;
        const QString value = f.fixed.empty() ? values[qsizetype(i)]
                                              : QString::fromLatin1(f.fixed.data(),
                                                                    qsizetype(f.fixed.size()));
        try {
            // The text is complete before the first byte is appended, so a refusal here leaves no
            // part of the field behind.
            appendCp1252(line, formatTextField(f.kind, f.length, value, QString()));
        } catch (const Error &) {
            // The field's label only for the refusal: built for every field it cost more than
            // the record itself.
            const QString campo = f.name.empty() ? QStringLiteral("campo %1").arg(i + 1)
                                                 : nameOf(f.name);
            // Both ends are counted from 1 and included: start 5 and length 8 give 5–12.
            const QString label = QStringLiteral("%1 %2 (posições %3–%4)")
                                      .arg(name(), campo)
                                      .arg(f.start)
                                      .arg(f.start + f.length - 1);
            // The same kind, width and value are refused again, this time with the label in the
            // message.
            appendCp1252(line, formatTextField(f.kind, f.length, value, label));
        }
    }
}

QByteArray TextRecordLayout::writeNamed(const TextValues &values) const
{
    // Fields that get no value stay empty and come out as their kind writes an empty text.
    QStringList ordered(qsizetype(fields_.size()));
    std::vector<bool> given(fields_.size(), false);
    for (const TextValue &v : values) {
        std::size_t i = 0;
        // Nameless fields are passed over, so a value with an empty name cannot match one.
        while (i < fields_.size() && (fields_[i].name.empty() || fields_[i].name != v.field))
            ++i;
        if (i == fields_.size() || !fields_[i].fixed.empty())
            throw Error(QStringLiteral("Registro %1: não há campo %2 a preencher.")
                            .arg(name(), nameOf(v.field)));
        // Needs its own flag, because an empty string in ordered could also be a value that was
        // given.
        if (given[i])
            throw Error(QStringLiteral("Registro %1: o campo %2 foi dado duas vezes.")
                            .arg(name(), nameOf(v.field)));
        given[i] = true;
        ordered[qsizetype(i)] = v.value;
    }
    return write(ordered);
}

QString textAt(const QByteArray &line, int start, int length)
{
    // Positions count from 1, so start may equal the size: that is the last byte.
    if (start < 1 || start > line.size())
        return {};
    // mid stops at the end of the line, so a short line gives a shorter text.
    return fromCp1252(line.mid(start - 1, length));
}

} // namespace tarvo::records
