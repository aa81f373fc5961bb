#include "framework/core/fixed_width.h"

#include "framework/core/decimal_text.h"
#include "framework/core/format_float.h"

namespace tarvo {

namespace {

bool readableText(const QVariant &value, QString &text)
{
    if (!value.isValid() || value.isNull()) {
        text.clear();
        return true;
    }
    if (!value.canConvert<QString>())
        return false;
    text = value.toString();
    return true;
}

QString fillTrimmed(const QVariant &value, int width, const QString &alignment, const QString &fill)
{
    QString text;
    if (!readableText(value, text))
        return Espacos(width);
    const QString trimmed = text.trimmed();
    if (trimmed.size() > width)
        return text.left(std::max(0, width));
    const QString padding = fill.repeated(width - trimmed.size());
    return alignment == QLatin1String("D") ? trimmed + padding : padding + trimmed;
}

bool readNumber(const QVariant &value, double &number)
{
    if (!value.isValid() || value.isNull())
        return false;
    if (value.typeId() == QMetaType::QString) {
        QString t = value.toString().trimmed();
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        return parseDecimal(t, number);
    }
    bool ok = false;
    number = value.toDouble(&ok);
    return ok;
}

} // namespace

QString Espacos(int count) { return count > 0 ? QString(count, QLatin1Char(' ')) : QString(); }

QString CompletaEspacos(const QVariant &value, int width, const QString &alignment)
{
    QString text;
    if (!readableText(value, text) || text.isEmpty())
        return Espacos(width);
    if (text.size() >= width)
        return text.left(std::max(0, width));
    return alignment == QLatin1String("D") ? text + Espacos(width - text.size())
                                           : Espacos(width - text.size()) + text;
}

QString CompletaPontos(const QVariant &value, int width, const QString &alignment)
{
    return fillTrimmed(value, width, alignment, QStringLiteral("."));
}

QString CompletaCaracter(const QVariant &value, int width, const QString &alignment,
                         const QString &fill)
{
    return fillTrimmed(value, width, alignment, fill);
}

QString CompletaZeros(const QVariant &value, int width, int decimals)
{
    double number = 0;
    if (!readNumber(value, number))
        return QStringLiteral("!");
    if (number < 0)
        number = 0;
    const DecimalParts parts = roundedDecimal(number, decimals);
    QString text = parts.integer.isEmpty() ? QStringLiteral("0") : parts.integer;
    if (decimals > 0)
        text += QLatin1Char(',') + parts.fraction;
    // Width counts digits; the separator is extra. Measuring the separator too would give a
    // value that exactly fills the field one zero too many and shift the rest of the record.
    const int digits = int(text.size()) - (decimals > 0 ? 1 : 0);
    if (digits > width)
        width = digits;
    const int target = width + (decimals > 0 ? 1 : 0);
    if (text.size() < target)
        text.prepend(QString(target - text.size(), QLatin1Char('0')));
    return text;
}

QString FormatoTexto(const QString &text, int width)
{
    return width < 0 ? text.leftJustified(-width) : text.rightJustified(width);
}

QString FormatoNumero(double value, int width, int decimals)
{
    return formatFloat(value, decimals, true).rightJustified(width);
}

QString FormatoFixo(double value, int width, int decimals)
{
    return formatFloat(value, decimals, false).rightJustified(width);
}

} // namespace tarvo
