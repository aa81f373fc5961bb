#include "framework/core/number_text.h"

#include "framework/core/decimal_text.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"

#include <QRandomGenerator>

namespace tarvo {

double TextoParaValor(const QString &text)
{
    QString t = text;
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    double value = 0;
    if (!parseDecimal(t, value))
        throw ConversionError(QStringLiteral("'%1' não é um valor numérico válido.").arg(text));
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
        if (c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char('/')
            && c != QLatin1Char(',') && c != QLatin1Char('\\'))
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
