#include "nfe/nfe_text_writer.h"

#include "framework/core/app_home.h"
#include "framework/core/dates.h"
#include "framework/core/rounding.h"
#include "framework/db/kelm_ini.h"

#include <QFileInfo>

#include <cmath>

namespace tarvo::nfe {

QString EscapaTextoNFe(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            out += QLatin1String("&amp;");
        else if (c == QLatin1Char('<'))
            out += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            out += QLatin1String("&gt;");
        else
            out += c;
    }
    return out;
}

QString EscapaAtributoNFe(const QString &text)
{
    return EscapaTextoNFe(text).replace(QLatin1Char('"'), QLatin1String("&quot;"));
}

QString NumeroNFe(double value, int decimals)
{
    const double rounded = ArredondaValor(value, decimals);
    QString out = QString::number(rounded, 'f', decimals);
    // -0.00 would be a negative zero on the document.
    if (out.startsWith(QLatin1Char('-')) && rounded == 0.0)
        out.remove(0, 1);
    return out;
}

QString DataHoraFusoNFe(const QDateTime &when, const QString &uf)
{
    const QString formato = QStringLiteral("yyyy-MM-ddTHH:mm:ss");
    const QString fuso = FusoHorarioUF(uf.trimmed(), when);
    // A time without a zone (read from the database, the server's clock) is the issuer's own
    // wall clock, whatever zone this machine runs in; only a time that names its zone is moved.
    if (when.timeSpec() == Qt::LocalTime || fuso.size() != 6)
        return when.toString(formato) + fuso;
    const int sinal = fuso.at(0) == QLatin1Char('-') ? -1 : 1;
    const int segundos = sinal * (fuso.mid(1, 2).toInt() * 3600 + fuso.mid(4, 2).toInt() * 60);
    return when.toOffsetFromUtc(segundos).toString(formato) + fuso;
}

QString DataNFe(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString VersaoProcessoNFe()
{
    const QString file = homePath(QStringLiteral("KELM.INI"));
    const QString fallback = QStringLiteral("Tarvo ") + QLatin1String(TARVO_VERSION);
    if (!QFileInfo::exists(file))
        return fallback;
    try {
        const QString v =
            db::KelmIni::load(file)
                .readString(QStringLiteral("NFE"), QStringLiteral("VERPROC"), fallback)
                .trimmed();
        return v.isEmpty() ? fallback : v;
    } catch (const std::exception &) {
        return fallback;
    }
}

TextoNFe &TextoNFe::abre(const char *tag)
{
    text_ += QLatin1Char('<') + QLatin1String(tag) + QLatin1Char('>');
    return *this;
}

TextoNFe &TextoNFe::abre(const char *tag, std::initializer_list<AtributoNFe> atributos)
{
    text_ += QLatin1Char('<') + QLatin1String(tag);
    for (const AtributoNFe &a : atributos)
        text_ += QLatin1Char(' ') + QLatin1String(a.nome) + QLatin1String("=\"") +
                 EscapaAtributoNFe(a.valor) + QLatin1Char('"');
    text_ += QLatin1Char('>');
    return *this;
}

TextoNFe &TextoNFe::fecha(const char *tag)
{
    text_ += QLatin1String("</") + QLatin1String(tag) + QLatin1Char('>');
    return *this;
}

TextoNFe &TextoNFe::elemento(const char *tag, const QString &text)
{
    abre(tag);
    text_ += EscapaTextoNFe(text.trimmed());
    return fecha(tag);
}

TextoNFe &TextoNFe::elementoSePreenchido(const char *tag, const QString &text)
{
    if (!text.trimmed().isEmpty())
        elemento(tag, text);
    return *this;
}

TextoNFe &TextoNFe::valor(const char *tag, double value, int decimals)
{
    abre(tag);
    text_ += NumeroNFe(value, decimals);
    return fecha(tag);
}

TextoNFe &TextoNFe::bruto(const QString &markup)
{
    text_ += markup;
    return *this;
}

QByteArray EnvelopeSoapNFe(const char *dados, const QString &namespaceServico,
                           const QByteArray &mensagem)
{
    const QByteArray abertura =
        TextoNFe()
            .abre("soap12:Envelope",
                  {{"xmlns:soap12", QStringLiteral("http://www.w3.org/2003/05/soap-envelope")}})
            .abre("soap12:Body")
            .abre(dados, {{"xmlns", namespaceServico}})
            .utf8();
    return abertura + mensagem +
           TextoNFe().fecha(dados).fecha("soap12:Body").fecha("soap12:Envelope").utf8();
}

QByteArray EnvelopeSoapOperacaoNFe(const char *operacao, const char *dados,
                                   const QString &namespaceServico, const QByteArray &mensagem)
{
    const QByteArray abertura =
        TextoNFe()
            .abre("soap12:Envelope",
                  {{"xmlns:soap12", QStringLiteral("http://www.w3.org/2003/05/soap-envelope")}})
            .abre("soap12:Body")
            .abre(operacao, {{"xmlns", namespaceServico}})
            .abre(dados)
            .utf8();
    return abertura + mensagem +
           TextoNFe()
               .fecha(dados)
               .fecha(operacao)
               .fecha("soap12:Body")
               .fecha("soap12:Envelope")
               .utf8();
}

} // namespace tarvo::nfe
