/*
 * Converts between the loose values a caller hands over, the typed values a dataset column holds
 * and the texts shown for them. A write runs from SetValue through coerce to the dataset's
 * writeField. Several typed getters first try a direct read of the stored row, and otherwise take
 * the QVariant from Value and convert it by the type it actually holds. GridTextOf settles
 * booleans and unformatted decimals and leaves the rest to DisplayTextOf. A Field keeps no value
 * of its own: it reaches the data through dataset_ and index_, so the same object gives a
 * different value as the active record moves.
 */
#include "framework/db/dataset_field.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"

#include <cmath>

namespace tarvo::db {

namespace {

const QString &dateFormat()
{
    static const QString f = QStringLiteral("dd/MM/yyyy");
    return f;
}

// A String takes its declared size, so size 40 gives 40 characters, and 20 when no size is
// declared.
int defaultDisplayWidth(const FieldDef &def)
{
    switch (def.type) {
    case FieldType::String:
        return def.size > 0 ? def.size : 20;
    case FieldType::DateTime:
        return 18;
    case FieldType::Boolean:
        return 5;
    default:
        return 10;
    }
}

// Delphi-style date masks ("dd/mm/yyyy hh:nn") to Qt's ("dd/MM/yyyy hh:mm"): "m" is the month
// unless it follows an hour, "n" is the minute.
QString qtDateMask(const QString &mask)
{
    QString out;
    bool afterHour = false;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        const QChar lower = c.toLower();
        // Text in either kind of quote is copied as a literal inside the single quotes Qt expects,
        // so its letters are not read as date parts. Without a closing quote, the rest of the mask
        // is the literal and the loop ends.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = mask.indexOf(c, i + 1);
            const QString literal = mask.mid(i + 1, end < 0 ? -1 : end - i - 1);
            out += QLatin1Char('\'') + literal + QLatin1Char('\'');
            i = end < 0 ? mask.size() : end;
            continue;
        }
        if (lower == QLatin1Char('m')) {
            // With "dd/mm/yyyy hh:mm" the first "mm" comes out as "MM" (month) and the second,
            // after the hour, as "mm" (minute).
            out += afterHour ? QLatin1Char('m') : QLatin1Char('M');
            continue;
        }
        if (lower == QLatin1Char('n')) {
            out += QLatin1Char('m');
            continue;
        }
        // The flag must drop again at a day or year, so that in "hh:nn dd/mm" the last "mm" is
        // still the month.
        if (lower == QLatin1Char('h'))
            afterHour = true;
        else if (lower == QLatin1Char('d') || lower == QLatin1Char('y'))
            afterHour = false;
        // Date and time letters go out in lower case because Qt does not read "DD" or "YYYY" as
        // day and year; separators and other characters keep their form.
        out += (lower == QLatin1Char('d') || lower == QLatin1Char('y') ||
                lower == QLatin1Char('h') || lower == QLatin1Char('s') || lower == QLatin1Char('z'))
                   ? lower
                   : c;
    }
    return out;
}

// A time of exactly midnight is left out: 31/12/2024 00:00:00 reads "31/12/2024", while one second
// later reads "31/12/2024 00:00:01".
QString dateTimeText(const QDateTime &dt)
{
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(dateFormat());
    return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

[[noreturn]] void notADate(const QString &text)
{
    throw ConversionError(QStringLiteral("'%1' não é uma data válida.").arg(text));
}

// Only the first ten characters are tried as dd/MM/yyyy, so "31/12/2024 10:30" gives its date and
// the time is ignored. The ISO parser gets the whole trimmed text, and the error quotes the text
// as it was received.
QDate textToDate(const QString &text)
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t.left(10), dateFormat());
    if (!d.isValid())
        d = parseIsoDate(t);
    if (!d.isValid())
        notADate(text);
    return d;
}

QDateTime textToDateTime(const QString &text)
{
    const QString t = text.trimmed();
    // Qt requires the whole text to match a format, so "31/12/2024 10:30" fails the first and is
    // taken by the second. A date alone gets midnight.
    for (const char *format : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy"}) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(format));
        if (dt.isValid())
            return dt;
    }
    const QDateTime dt = parseIsoDateTime(t);
    if (!dt.isValid())
        notADate(text);
    return dt;
}

// Reads exactly `count` ASCII digits; the caller must make sure that many characters exist. `ok`
// is only ever cleared, never set to true, so a caller can chain several calls and test it once at
// the end.
int digitsAt(const QChar *p, int count, bool &ok)
{
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = p[i].unicode();
        if (c < u'0' || c > u'9') {
            ok = false;
            return 0;
        }
        v = v * 10 + (c - u'0');
    }
    return v;
}

} // namespace

QStringList splitFieldNames(const QString &names)
{
    QStringList out;
    for (const QString &part : names.split(QLatin1Char(';'))) {
        const QString t = part.trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

double roundToScale(double value, int scale)
{
    // Powers up to 1e8 are exact doubles, and so are the whole numbers accepted below. The single
    // division then gives the double nearest to the decimal: 12.35 at scale 2 scales to 1235 and
    // returns 1235 / 100. Other scales go to ArredondaValor.
    static constexpr double powers[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    if (scale >= 0 && scale <= 8) {
        // A value within 1e-6 units of the last decimal of a number below 1e12 units reads
        // through its 15-digit text as exactly that number, so ArredondaValor would give n / 10^s.
        const double scaled = value * powers[scale];
        const double n = std::nearbyint(scaled);
        // Halfway cases never pass here, as they lie 0.5 from a whole number: 2.675 at scale 2
        // scales to about 267.5 and is left to ArredondaValor. A NaN fails both comparisons and
        // goes the same way.
        if (std::fabs(scaled) < 1e12 && std::fabs(scaled - n) < 1e-6)
            return n / powers[scale];
    }
    return ArredondaValor(value, scale);
}

QDate parseIsoDate(const QString &text)
{
    // The length is tested first because the next tests index the text. Whatever follows the tenth
    // character is ignored, which lets parseIsoDateTime pass its whole text here.
    if (text.size() >= 10 && text[4] == QLatin1Char('-') && text[7] == QLatin1Char('-')) {
        bool ok = true;
        const QChar *p = text.constData();
        const int y = digitsAt(p, 4, ok);
        const int m = digitsAt(p + 5, 2, ok);
        const int d = digitsAt(p + 8, 2, ok);
        // Digits in the right places settle the matter even when the date does not exist:
        // "2024-02-30" returns an invalid QDate without trying toDate.
        if (ok)
            return QDate(y, m, d);
    }
    return toDate(text);
}

QDateTime parseIsoDateTime(const QString &text)
{
    // "yyyy-MM-dd HH:mm:ss[.zzz]", the form the SQLite dialect writes.
    const qsizetype n = text.size();
    // Fixed positions are read after this test: hour at 11, minute at 14, second at 17. A text
    // shorter than 19 characters must not reach them.
    if (n >= 19 && (text[10] == QLatin1Char(' ') || text[10] == QLatin1Char('T')) &&
        text[13] == QLatin1Char(':') && text[16] == QLatin1Char(':')) {
        const QDate date = parseIsoDate(text);
        bool ok = date.isValid();
        const QChar *p = text.constData();
        const int h = digitsAt(p + 11, 2, ok);
        const int mi = digitsAt(p + 14, 2, ok);
        const int s = digitsAt(p + 17, 2, ok);
        int ms = 0;
        // Only two lengths are accepted: 19 without a fraction, or 23 with a point and exactly
        // three digits. Anything else, such as a two-digit fraction, falls through to toDateTime.
        if (n == 23 && text[19] == QLatin1Char('.'))
            ms = digitsAt(p + 20, 3, ok);
        else if (n != 19)
            ok = false;
        if (ok)
            return QDateTime(date, QTime(h, mi, s, ms));
    }
    return toDateTime(text);
}

// Label and width start from the definition. index_ stays at -1 here, and Value and IsNull depend
// on it, so it has to be set before the field is read.
Field::Field(Dataset &dataset, FieldDef def, bool persistent)
    : dataset_(&dataset), def_(std::move(def)), persistent_(persistent)
{
    displayLabel_ = def_.name;
    displayWidth_ = defaultDisplayWidth(def_);
}

bool Field::IsNumeric() const
{
    switch (def_.type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Numeric:
        return true;
    default:
        return false;
    }
}

QVariant Field::Value() const
{
    return dataset_->readValue(index_);
}

// The conversion comes before the write, so when coerce throws, writeField is not called.
void Field::SetValue(const QVariant &value)
{
    dataset_->writeField(*this, coerce(value));
}

QVariant Field::OldValue() const
{
    return dataset_->oldValue(*this);
}

bool Field::IsNull() const
{
    // A record that has a buffer is judged by the buffer, not by the stored row. With neither a
    // buffer nor a row there is no record, and the field counts as null.
    const Dataset::RecordRef r = dataset_->activeRecord();
    if (r.buffer)
        return r.buffer[index_].isNull();
    return r.row < 0 || dataset_->store_.isNull(r.row, index_);
}

// Null and invalid values become an empty QVariant for every type. After that the field's type
// picks the conversion, and the type held by the value picks the way to read it.
QVariant Field::coerce(const QVariant &v) const
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    const bool isText = v.typeId() == QMetaType::QString;
    // Blank text means "no value" for every type but String, which keeps its blanks. This must
    // come before the switch, where blank text would fail to parse as a number or date.
    if (isText && def_.type != FieldType::String && v.toString().trimmed().isEmpty())
        return QVariant();
    switch (def_.type) {
    case FieldType::String:
        // Dates and doubles are turned into text here because QVariant's own toString would give a
        // date in ISO form instead of dd/MM/yyyy.
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(dateFormat());
        if (v.typeId() == QMetaType::QDateTime)
            return dateTimeText(v.toDateTime());
        if (v.typeId() == QMetaType::Double)
            return floatToText(v.toDouble());
        return v.toString();
    case FieldType::Integer:
    case FieldType::LargeInt: {
        qint64 n = 0;
        if (isText) {
            bool ok = false;
            // The whole trimmed text must be an integer: " 42 " gives 42, while "12,5" throws.
            n = v.toString().trimmed().toLongLong(&ok);
            if (!ok)
                throw ConversionError(
                    QStringLiteral("'%1' não é um valor inteiro válido.").arg(v.toString()));
        } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
            // llround rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3. AsLargeInt
            // rounds doubles the same way.
            n = std::llround(v.toDouble());
        } else {
            n = v.toLongLong();
        }
        return def_.type == FieldType::Integer ? QVariant(int(n)) : QVariant(qlonglong(n));
    }
    case FieldType::Float:
    case FieldType::Numeric: {
        const double d = isText ? TextoParaValor(v.toString().trimmed()) : v.toDouble();
        // Only a Numeric with a declared scale is rounded on the way in; a Float, or a Numeric of
        // scale -1, keeps the decimals it was given.
        return def_.type == FieldType::Numeric && def_.scale >= 0 ? roundToScale(d, def_.scale) : d;
    }
    case FieldType::Date:
        if (v.typeId() == QMetaType::QDate)
            return v;
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().date();
        return textToDate(v.toString());
    case FieldType::DateTime:
        if (v.typeId() == QMetaType::QDateTime)
            return v;
        // startOfDay is the first moment of that date in local time, which is 00:00 unless a clock
        // change skips it.
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().startOfDay();
        return textToDateTime(v.toString());
    case FieldType::Boolean:
        if (isText) {
            const QString t = v.toString().trimmed().toUpper();
            // Case and outer blanks do not matter, so "sim" and " S " are true. Any other
            // non-blank text is false and raises no error, unlike the numeric and date types.
            return t == QLatin1String("TRUE") || t == QLatin1String("S") ||
                   t == QLatin1String("1") || t == QLatin1String("SIM");
        }
        return v.toBool();
    case FieldType::Blob:
        return v.toByteArray();
    }
    return v;
}

QString Field::AsString() const
{
    qint64 row = -1;
    // A String comes from the store directly as text, without a QVariant in between. When
    // storedValue declines, Value supplies the data.
    if (def_.type == FieldType::String && storedValue(row))
        return row < 0 ? QString() : dataset_->store_.text(row, index_);
    const QVariant v = Value();
    if (v.isNull())
        return QString();
    switch (def_.type) {
    case FieldType::String:
        return v.toString();
    case FieldType::Float:
    case FieldType::Numeric:
        return floatToText(v.toDouble());
    case FieldType::Date:
        return v.toDate().toString(dateFormat());
    case FieldType::DateTime:
        return dateTimeText(v.toDateTime());
    case FieldType::Boolean:
        // Both words survive a round trip: coerce reads "True" back as true and "False" as false.
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

void Field::SetAsString(const QString &text)
{
    // A String passes the text on untouched, blanks included; for the other types a blank text
    // clears the field.
    if (def_.type == FieldType::String)
        SetValue(text);
    else
        SetValue(text.trimmed().isEmpty() ? QVariant() : QVariant(text));
}

int Field::AsInteger() const
{
    return int(AsLargeInt());
}

// Works on a field of any type. Null and "no record" both give 0, so a caller that must tell them
// from a real zero has to ask IsNull. Text that is not a whole number throws ConversionError.
qint64 Field::AsLargeInt() const
{
    qint64 row = -1;
    if ((def_.type == FieldType::Integer || def_.type == FieldType::LargeInt) && storedValue(row))
        return row < 0 ? 0 : dataset_->store_.integer(row, index_);
    const QVariant v = Value();
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::Int)
        return v.toInt();
    if (v.typeId() == QMetaType::LongLong)
        return v.toLongLong();
    if (v.typeId() == QMetaType::Double)
        return std::llround(v.toDouble());
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (!ok)
            throw ConversionError(
                QStringLiteral("'%1' não é um valor inteiro válido.").arg(v.toString()));
        return n;
    }
    return v.toLongLong();
}

double Field::AsFloat() const
{
    qint64 row = -1;
    if ((def_.type == FieldType::Float || def_.type == FieldType::Numeric) && storedValue(row))
        return row < 0 ? 0 : dataset_->store_.real(row, index_);
    const QVariant v = Value();
    if (v.isNull())
        return 0;
    // The direct read through constData is valid only because the type was checked just before.
    if (v.typeId() == QMetaType::Double)
        return *static_cast<const double *>(v.constData());
    if (v.typeId() == QMetaType::QString)
        return TextoParaValor(v.toString().trimmed());
    return v.toDouble();
}

// Null or no record gives an invalid QDate. A date-time loses its time, and any other value is
// parsed as text, which may throw ConversionError.
QDate Field::AsDate() const
{
    qint64 row = -1;
    if (def_.type == FieldType::Date && storedValue(row))
        return row < 0 ? QDate() : dataset_->store_.date(row, index_);
    const QVariant v = Value();
    if (v.isNull())
        return QDate();
    if (v.typeId() == QMetaType::QDate)
        return *static_cast<const QDate *>(v.constData());
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return textToDate(v.toString());
}

// Has no direct read from the store, so the value comes through Value. A plain date is widened to
// the start of its day, as coerce does.
QDateTime Field::AsDateTime() const
{
    const QVariant v = Value();
    if (v.isNull())
        return QDateTime();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    return textToDateTime(v.toString());
}

bool Field::AsBoolean() const
{
    const QVariant v = Value();
    return !v.isNull() && v.toBool();
}

QString Field::DisplayText() const
{
    return DisplayTextOf(Value());
}

// Null is answered before any mask is applied, so an empty number shows as blank and not as zero.
// The display format affects numbers and dates only; booleans, blobs and strings ignore it.
QString Field::DisplayTextOf(const QVariant &v) const
{
    if (v.isNull())
        return QString();
    switch (def_.type) {
    case FieldType::Float:
    case FieldType::Numeric:
    case FieldType::Integer:
    case FieldType::LargeInt:
        if (!displayFormat_.isEmpty())
            return formatFloat(displayFormat_, v.toDouble());
        return def_.type == FieldType::Float || def_.type == FieldType::Numeric
                   ? floatToText(v.toDouble())
                   : v.toString();
    case FieldType::Date:
        return v.toDate().toString(displayFormat_.isEmpty() ? dateFormat()
                                                            : qtDateMask(displayFormat_));
    case FieldType::DateTime:
        return displayFormat_.isEmpty() ? dateTimeText(v.toDateTime())
                                        : v.toDateTime().toString(qtDateMask(displayFormat_));
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Blob:
        return QStringLiteral("(BLOB)");
    case FieldType::String:
        return v.toString();
    }
    return v.toString();
}

QString Field::GridTextOf(const QVariant &v) const
{
    // Booleans are settled before the display format is looked at, so they read "Sim" or "Não"
    // even when one is set.
    if (def_.type == FieldType::Boolean && !v.isNull())
        return v.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    // Integers also leave here and so get no thousands grouping by default: 1234567 shows as
    // "1234567".
    if (v.isNull() || !displayFormat_.isEmpty() ||
        (def_.type != FieldType::Float && def_.type != FieldType::Numeric))
        return DisplayTextOf(v);
    // A Float passes -1 whatever its definition says, since its values are not rounded to a scale
    // when stored.
    return formatFloat(gridNumberMask(def_.type == FieldType::Numeric ? def_.scale : -1),
                       v.toDouble());
}

QString gridNumberMask(int scale)
{
    if (scale < 0)
        return QStringLiteral("#,##0.00##");
    // Scale 0 has its own mask so that the text does not end in a bare decimal point; scale 3
    // gives "#,##0.000".
    return scale == 0 ? QStringLiteral("#,##0")
                      : QStringLiteral("#,##0.") + QString(scale, QLatin1Char('0'));
}

void Field::SetDisplayLabel(const QString &label)
{
    displayLabel_ = label;
    // The model copies titles when it reloads, so a new label reaches a grid only through this
    // notice.
    dataset_->notify(DatasetNotice::Reset);
}

void Field::SetVisible(bool visible)
{
    // An unchanged value returns early, which spares the attached models a full reset.
    if (visible_ == visible)
        return;
    visible_ = visible;
    dataset_->notify(DatasetNotice::Reset);
}

void Field::SetDisplayWidth(int width)
{
    // Sends no notice: DatasetModel does not use the width, so it has nothing to reload.
    displayWidth_ = width;
}

void Field::SetDisplayFormat(const QString &format)
{
    displayFormat_ = format;
    // Cells already drawn hold text made with the old format; the reset makes the views ask for it
    // again.
    dataset_->notify(DatasetNotice::Reset);
}

} // namespace tarvo::db
