#include "valor_extenso.h"

#include "format_float.h"

using namespace Qt::Literals::StringLiterals;

namespace tarvo {

namespace {

const char *const kUnidades[] = {"",     "um",   "dois", "tres", "quatro",
                                 "cinco", "seis", "sete", "oito", "nove"};
const char *const kDezenas[] = {"",         "onze",      "doze",      "treze",    "quatorze",
                                "quinze",   "dezesseis", "dezessete", "dezoito",  "dezenove"};
const char *const kDezenasCheias[] = {"",         "dez",      "vinte",    "trinta",  "quarenta",
                                      "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
const char *const kCentenas[] = {"cento",      "cem",        "duzentos",  "trezentos",
                                 "quatrocentos", "quinhentos", "seiscentos", "setecentos",
                                 "oitocentos",  "novecentos"};
// Trillions down to units; the units group has no scale word.
const char *const kEscalaSingular[] = {"trilhão", "bilhão", "milhao", "mil", ""};
const char *const kEscalaPlural[] = {"trilhões", "bilhões", "milhoes", "mil", ""};

QString palavra(const char *texto)
{
    return QString::fromUtf8(texto);
}

} // namespace

QString NumeroPorExtenso(qint64 value)
{
    if (value <= 0)
        return {};
    QString digitos = QString::number(value).rightJustified(15, u'0');
    digitos.truncate(15);

    QString resultado;
    bool algumGrupo = false;
    for (int g = 0; g < 5; ++g) {
        const int c = digitos.at(g * 3).digitValue();
        const int d = digitos.at(g * 3 + 1).digitValue();
        const int u = digitos.at(g * 3 + 2).digitValue();
        const int valor = c * 100 + d * 10 + u;
        if (valor == 0)
            continue;
        QString grupo;
        if (c > 0)
            grupo += u' ' + palavra(c == 1 && d + u > 0 ? kCentenas[0] : kCentenas[c]);
        if (d > 0) {
            if (c > 0)
                grupo += u" e"_s;
            grupo += u' ' + palavra(d == 1 && u > 0 ? kDezenas[u] : kDezenasCheias[d]);
        }
        if (u > 0 && d != 1) {
            if (c > 0 || d > 0)
                grupo += u" e"_s;
            grupo += u' ' + palavra(kUnidades[u]);
        }
        grupo += u' ' + palavra(valor == 1 ? kEscalaSingular[g] : kEscalaPlural[g]);

        if (algumGrupo) {
            if (c > 0 && (d > 0 || u > 0))
                resultado += u',';
            else
                resultado += u" e"_s;
        }
        resultado += u' ' + grupo.trimmed();
        algumGrupo = true;
    }
    return resultado.trimmed();
}

QString ValorPorExtenso(double amount)
{
    const QString texto = formatFloat(u"0.00"_s, amount);
    const qsizetype sep = texto.indexOf(u',');
    bool ok = false;
    qint64 inteiro = texto.left(sep).toLongLong(&ok);
    if (!ok)
        inteiro = 0;
    int centavos = sep >= 0 ? texto.mid(sep + 1).toInt(&ok) : 0;
    if (!ok)
        centavos = 0;

    QString resultado;
    if (inteiro > 0)
        resultado = NumeroPorExtenso(inteiro) + (inteiro == 1 ? u" real"_s : u" reais"_s);
    if (centavos != 0) {
        QString textoCentavos = NumeroPorExtenso(centavos);
        if (inteiro > 0)
            textoCentavos = u"e "_s + textoCentavos;
        if (!resultado.isEmpty())
            resultado += u' ';
        resultado += textoCentavos + (centavos == 1 ? u" centavo"_s : u" centavos"_s);
    }
    return resultado;
}

} // namespace tarvo
