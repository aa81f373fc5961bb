#include "nfe/nfe_text_writer.h"

#include "framework/core/app_home.h"
#include "framework/core/dates.h"
#include "framework/core/rounding.h"
#include "framework/db/kelm_ini.h"

#include <QFileInfo>

#include <cmath>

namespace tarvo::nfe {

namespace {

// Appends the text with "&", "<" and ">" (and, for an attribute, the double quote) as entities:
// runs without them go in whole, so a plain text costs one copy and no allocation of its own.
void anexaEscapado(QString &out, QStringView text, bool atributo)
{
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const char *entidade = c == u'&'                ? "&amp;"
                               : c == u'<'              ? "&lt;"
                               : c == u'>'              ? "&gt;"
                               : atributo && c == u'"' ? "&quot;"
                                                        : nullptr;
        if (!entidade)
            continue;
        out.append(text.mid(inicio, i - inicio));
        out.append(QLatin1String(entidade));
        inicio = i + 1;
    }
    out.append(text.mid(inicio));
}

} // namespace

QString EscapaTextoNFe(const QString &text)
{
    QString out;
    out.reserve(text.size());
    anexaEscapado(out, text, false);
    return out;
}

QString EscapaAtributoNFe(const QString &text)
{
    QString out;
    out.reserve(text.size());
    anexaEscapado(out, text, true);
    return out;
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

// The pieces go straight into the text, with no temporary strings of their own.
TextoNFe &TextoNFe::abre(const char *tag)
{
    text_ += QLatin1Char('<');
    text_ += QLatin1String(tag);
    text_ += QLatin1Char('>');
    return *this;
}

TextoNFe &TextoNFe::abre(const char *tag, std::initializer_list<AtributoNFe> atributos)
{
    text_ += QLatin1Char('<');
    text_ += QLatin1String(tag);
    for (const AtributoNFe &a : atributos) {
        text_ += QLatin1Char(' ');
        text_ += QLatin1String(a.nome);
        text_ += QLatin1String("=\"");
        anexaEscapado(text_, a.valor, true);
        text_ += QLatin1Char('"');
    }
    text_ += QLatin1Char('>');
    return *this;
}

TextoNFe &TextoNFe::fecha(const char *tag)
{
    text_ += QLatin1String("</");
    text_ += QLatin1String(tag);
    text_ += QLatin1Char('>');
    return *this;
}

TextoNFe &TextoNFe::elemento(const char *tag, const QString &text)
{
    abre(tag);
    anexaEscapado(text_, QStringView(text).trimmed(), false);
    return fecha(tag);
}

TextoNFe &TextoNFe::elementoSePreenchido(const char *tag, const QString &text)
{
    if (!QStringView(text).trimmed().isEmpty())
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
