#include "framework/core/format_float.h"

#include "framework/core/decimal_text.h"

#include <QStringList>

namespace tarvo {

namespace {

QStringList splitSections(const QString &mask)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

struct MaskShape {
    int intPlaceholders = 0;
    int intZeros = 0; // count of "0" from the first "0" to the decimal point
    int fracZeros = 0;
    int fracPlaceholders = 0;
    bool grouping = false;
};

MaskShape shapeOf(const QString &section)
{
    MaskShape shape;
    bool afterPoint = false;
    bool seenZero = false;
    QChar quote;
    int lastFracZero = -1;
    int fracIndex = 0;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('.') && !afterPoint) {
            afterPoint = true;
        } else if (c == QLatin1Char(',') && !afterPoint) {
            shape.grouping = true;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (afterPoint) {
                if (c == QLatin1Char('0'))
                    lastFracZero = fracIndex;
                ++fracIndex;
            } else {
                ++shape.intPlaceholders;
                if (c == QLatin1Char('0'))
                    seenZero = true;
                if (seenZero)
                    ++shape.intZeros;
            }
        }
    }
    shape.fracPlaceholders = fracIndex;
    shape.fracZeros = lastFracZero + 1;
    return shape;
}

QString render(const QString &section, const MaskShape &shape, const DecimalParts &number)
{
    QString intDigits = number.integer;
    if (intDigits.size() < shape.intZeros)
        intDigits = QString(shape.intZeros - intDigits.size(), QLatin1Char('0')) + intDigits;
    QString frac = number.fraction;
    while (frac.size() > shape.fracZeros && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);

    auto groupedRun = [&](int from, int to) {
        // Digits intDigits[from, to) with thousands separators by position from the right.
        QString out;
        for (int i = from; i < to; ++i) {
            out += intDigits[i];
            const int fromRight = intDigits.size() - 1 - i;
            if (shape.grouping && fromRight > 0 && fromRight % 3 == 0)
                out += QLatin1Char('.');
        }
        return out;
    };

    QString out;
    bool afterPoint = false;
    QChar quote;
    int intSeen = 0;
    int fracSeen = 0;
    const int extra = std::max(0, int(intDigits.size()) - shape.intPlaceholders);
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('.') && !afterPoint) {
            afterPoint = true;
            if (!frac.isEmpty())
                out += QLatin1Char(',');
        } else if (c == QLatin1Char(',') && !afterPoint) {
            // grouping marker only
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (afterPoint) {
                if (fracSeen < frac.size())
                    out += frac[fracSeen];
                ++fracSeen;
            } else {
                // Placeholder k (from the left) stands for digit position intPlaceholders-1-k
                // from the right; digits beyond the placeholders go out at the first one.
                const int posFromRight = shape.intPlaceholders - 1 - intSeen;
                if (intSeen == 0 && extra > 0)
                    out += groupedRun(0, extra);
                const int index = int(intDigits.size()) - 1 - posFromRight;
                if (index >= 0)
                    out += groupedRun(index, index + 1);
                ++intSeen;
            }
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QString formatFloat(const QString &mask, double value)
{
    if (mask.isEmpty())
        return floatToText(value);
    const QStringList sections = splitSections(mask);
    QString section = sections.first();
    const MaskShape firstShape = shapeOf(section);
    DecimalParts number = roundedDecimal(value, firstShape.fracPlaceholders);
    const bool isZero = !number.negative && number.integer.isEmpty() &&
                        number.fraction.count(QLatin1Char('0')) == number.fraction.size();
    bool signInSection = false;
    if (isZero && sections.size() >= 3 && !sections[2].isEmpty()) {
        section = sections[2];
    } else if (number.negative && sections.size() >= 2 && !sections[1].isEmpty()) {
        section = sections[1];
        signInSection = true;
    }
    const MaskShape shape = shapeOf(section);
    if (section != sections.first())
        number = roundedDecimal(value, shape.fracPlaceholders);
    QString out = render(section, shape, number);
    if (number.negative && !signInSection)
        out.prepend(QLatin1Char('-'));
    return out;
}

QString floatToText(double value)
{
    QString text = shortestDecimalText(value);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QString formatFloat(double value, int decimals, bool thousands)
{
    QString mask = thousands ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0)
        mask += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    return formatFloat(mask, value);
}

QString QuantidadeImpressa(double value) { return formatFloat(value, 3, true); }

QString ValorImpresso(double value) { return formatFloat(value, 2, true); }

} // namespace tarvo
