#include "framework/core/decimal_text.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tarvo {

namespace {

// Significant digits and decimal exponent of |value| at 15 significant digits:
// value = 0.d1d2...dn x 10^exponent, digits without trailing zeros ("" for zero).
void significantDigits(double value, QString &digits, int &exponent)
{
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    const std::string s(buf, res.ptr);
    const auto ePos = s.find('e');
    QString d;
    for (std::size_t i = 0; i < ePos; ++i) {
        if (s[i] != '.')
            d.append(QLatin1Char(s[i]));
    }
    const int exp10 = std::atoi(s.c_str() + ePos + 1);
    while (d.endsWith(QLatin1Char('0')))
        d.chop(1);
    digits = d;
    exponent = d.isEmpty() ? 0 : exp10 + 1;
}

} // namespace

QString shortestDecimalText(double value)
{
    QString digits;
    int exponent;
    significantDigits(value, digits, exponent);
    if (digits.isEmpty())
        return QStringLiteral("0");
    QString out;
    if (exponent <= 0)
        out = QStringLiteral("0.") + QString(-exponent, QLatin1Char('0')) + digits;
    else if (exponent >= digits.size())
        out = digits + QString(exponent - digits.size(), QLatin1Char('0'));
    else
        out = digits.left(exponent) + QLatin1Char('.') + digits.mid(exponent);
    if (value < 0)
        out.prepend(QLatin1Char('-'));
    return out;
}

DecimalParts roundedDecimal(double value, int decimals)
{
    DecimalParts parts;
    if (decimals < 0)
        decimals = 0;
    QString digits;
    int exponent;
    significantDigits(value, digits, exponent);
    // Fixed digits: integer part then fraction, as one run with `exponent` integer digits.
    QString run;
    int intCount;
    if (exponent <= 0) {
        run = QString(-exponent, QLatin1Char('0')) + digits;
        intCount = 0;
    } else {
        run = digits + QString(std::max(0, exponent - int(digits.size())), QLatin1Char('0'));
        intCount = exponent;
    }
    const int keep = intCount + decimals;
    bool roundUp = run.size() > keep && run.at(keep) >= QLatin1Char('5');
    run = run.left(keep);
    if (run.size() < keep)
        run += QString(keep - run.size(), QLatin1Char('0'));
    if (roundUp) {
        int i = run.size() - 1;
        for (; i >= 0; --i) {
            if (run[i] == QLatin1Char('9')) {
                run[i] = QLatin1Char('0');
            } else {
                run[i] = QChar(run[i].unicode() + 1);
                break;
            }
        }
        if (i < 0) {
            run.prepend(QLatin1Char('1'));
            ++intCount;
        }
    }
    parts.integer = run.left(intCount);
    parts.fraction = run.mid(intCount);
    while (parts.integer.startsWith(QLatin1Char('0')))
        parts.integer.remove(0, 1);
    const bool zero = parts.integer.isEmpty() && !parts.fraction.contains(QRegularExpression(QStringLiteral("[1-9]")));
    parts.negative = value < 0 && !zero;
    return parts;
}

bool roundedDecimalText(const QString &text, int decimals, DecimalParts &parts)
{
    static const QRegularExpression pattern(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch() || (m.capturedLength(2) == 0 && m.capturedLength(3) == 0))
        return false;
    decimals = std::max(decimals, 0);
    QString integer = m.captured(2);
    QString fraction = m.captured(3);
    const bool roundUp = fraction.size() > decimals && fraction.at(decimals) >= QLatin1Char('5');
    fraction = fraction.left(decimals).leftJustified(decimals, QLatin1Char('0'));
    QString run = integer + fraction;
    int intCount = int(integer.size());
    if (roundUp) {
        int i = int(run.size()) - 1;
        for (; i >= 0 && run[i] == QLatin1Char('9'); --i)
            run[i] = QLatin1Char('0');
        if (i >= 0) {
            run[i] = QChar(run[i].unicode() + 1);
        } else {
            run.prepend(QLatin1Char('1'));
            ++intCount;
        }
    }
    parts.integer = run.left(intCount);
    parts.fraction = run.mid(intCount);
    while (parts.integer.startsWith(QLatin1Char('0')))
        parts.integer.remove(0, 1);
    const bool zero = parts.integer.isEmpty()
                      && !parts.fraction.contains(QRegularExpression(QStringLiteral("[1-9]")));
    parts.negative = m.captured(1) == QLatin1String("-") && !zero;
    return true;
}

bool parseDecimal(const QString &text, double &value)
{
    const QString t = text.trimmed();
    static const QRegularExpression pattern(
        QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!pattern.match(t).hasMatch())
        return false;
    bool ok = false;
    value = t.toDouble(&ok);
    return ok;
}

} // namespace tarvo
