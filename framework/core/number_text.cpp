#include "framework/core/number_text.h"

#include "framework/core/decimal_text.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"

#include <QRandomGenerator>

namespace tarvo {

namespace {

bool soDigitos(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// "1.234.567": a first group of one to three digits, then groups of exactly three.
bool milharesAgrupados(QStringView integer)
{
    const QList<QStringView> groups = integer.split(QLatin1Char('.'));
    if (groups.size() < 2 || groups.first().size() > 3 || !soDigitos(groups.first()) ||
        groups.first().startsWith(QLatin1Char('0')))
        return false;
    for (qsizetype i = 1; i < groups.size(); ++i) {
        if (groups.at(i).size() != 3 || !soDigitos(groups.at(i)))
            return false;
    }
    return true;
}

// The text with "." as decimal separator and no grouping; empty when it is not a number.
QString normalizado(const QString &text)
{
    QString t = text.trimmed();
    QString sign;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        sign = t.left(1);
        t = t.mid(1);
    }
    QString integer = t;
    QString fraction;
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        integer = t.left(comma);
        fraction = t.mid(comma + 1);
        if (!fraction.isEmpty() && !soDigitos(fraction))
            return QString();
    } else if (t.count(QLatin1Char('.')) == 1 && !milharesAgrupados(t)) {
        return sign + t; // "2.5": a decimal point
    }
    if (integer.contains(QLatin1Char('.'))) {
        if (!milharesAgrupados(integer))
            return QString();
        integer.remove(QLatin1Char('.'));
    }
    if (integer.isEmpty() && fraction.isEmpty())
        return QString();
    if (!integer.isEmpty() && !soDigitos(integer))
        return QString();
    return sign + (integer.isEmpty() ? QStringLiteral("0") : integer) +
           (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction);
}

} // namespace

double TextoParaValor(const QString &text)
{
    const QString t = normalizado(text);
    double value = 0;
    if (t.isEmpty() || !parseDecimal(t, value))
        throw ConversionError(QStringLiteral("'%1' não é um valor numérico válido.").arg(text));
    return value;
}

std::optional<double> ValorDigitado(const QString &text)
{
    const QString t = normalizado(text);
    double value = 0;
    if (t.isEmpty() || !parseDecimal(t, value))
        return std::nullopt;
    return value;
}

QString ValorParaSQL(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("0");
    return VirgulaParaPonto(text);
}

QString VirgulaParaPonto(const QString &text)
{
    QString t = text;
    return t.replace(QLatin1Char(','), QLatin1Char('.'));
}

QString PontoParaVirgula(const QString &text)
{
    QString t = text;
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString RetiraPontuacao(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char('/') &&
            c != QLatin1Char(',') && c != QLatin1Char('\\'))
            out += c;
    }
    return out;
}

double TruncaDecimais(double value, int decimals)
{
    const QString text = floatToText(value);
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0)
        return value;
    return TextoParaValor(text.left(comma + 1 + std::max(0, decimals)));
}

double TruncaMilhar(double value)
{
    if (std::abs(value) <= 999.99)
        return value;
    QString text = formatFloat(QStringLiteral("#,##0.00"), std::abs(value));
    text.remove(QLatin1Char('.'));
    text = text.left(text.size() - 6) + QStringLiteral("000,00");
    const double result = TextoParaValor(text);
    return value < 0 ? -result : result;
}

double TruncaCentavos(double value)
{
    QString text = formatFloat(QStringLiteral("#,##0.00"), value);
    text.remove(QLatin1Char('.'));
    text = text.left(text.size() - 2) + QStringLiteral("00");
    return TextoParaValor(text);
}

double CalculaJurosDiario(double value, double monthlyRatePercent)
{
    return TextoParaValor(
        formatFloat(QStringLiteral("#,##0.00"), monthlyRatePercent / 30 / 100 * value));
}

bool EhNumeroInteiro(const QString &text)
{
    bool ok = false;
    text.toLongLong(&ok);
    return ok;
}

int NumeroAleatorio(int from, int to)
{
    // The global generator is seeded once from the system; reseeding from the clock on every
    // call made calls within one clock tick return the same number.
    if (to <= from)
        return from;
    return QRandomGenerator::global()->bounded(from, to);
}

} // namespace tarvo
