/*
 * Decides key by key what a numeric edit accepts, lists the accepted keys, and tells whether a
 * value counts as empty. Both filters and the key lists build on the same set of digits, Backspace
 * and Tab, to which the decimal versions add the comma.
 */
#include "framework/core/ry_validations.h"

namespace tarvo {

namespace {

bool isIntegerKey(QChar key)
{
    return (key >= QLatin1Char('0') && key <= QLatin1Char('9')) || key == TRyValidations::Backspace
           || key == TRyValidations::Tab;
}

} // namespace

QChar TRyValidations::DecimalKeyFilter(const QString &text, QChar key, int decimalPlaces, int caret)
{
    const qsizetype comma = text.indexOf(QLatin1Char(',')) + 1; // 1-based, 0 when none
    // The 1-based position doubles as the 0-based index just after the comma: in "12,34" comma is
    // 3 and mid(3) gives "34".
    const QString fraction = comma > 0 ? text.mid(comma, 200) : text;
    if (!isIntegerKey(key) && key != QLatin1Char(','))
        return QChar();
    if (comma > 0) {
        if (comma <= caret) {
            if (key == QLatin1Char(','))
                return QChar();
            if (key != Backspace && fraction.size() >= decimalPlaces)
                return QChar();
            return key;
        }
        return key == QLatin1Char(',') ? QChar() : key;
    }
    if (text.size() - caret > decimalPlaces)
        return QChar();
    return key;
}

QChar TRyValidations::IntegerKeyFilter(QChar key) { return isIntegerKey(key) ? key : QChar(); }

void TRyValidations::GetIntegerKeys(QStringList &keys)
{
    keys.clear();
    for (char c = '0'; c <= '9'; ++c)
        keys << QString(QLatin1Char(c));
    keys << QString(Backspace) << QString(Tab);
}

void TRyValidations::GetDecimalKeys(QStringList &keys)
{
    // Must run before the comma is added, because it clears the list.
    GetIntegerKeys(keys);
    keys << QStringLiteral(",");
}

bool TRyValidations::IsEmptyValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return true;
    // Zero and a text of spaces are not empty.
    return value.typeId() == QMetaType::QString && value.toString().isEmpty();
}

} // namespace tarvo
