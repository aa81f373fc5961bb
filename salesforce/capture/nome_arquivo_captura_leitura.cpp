#include "salesforce/capture/nome_arquivo_captura_leitura.h"

#include "framework/core/cp1252.h"
#include "framework/core/errors.h"
#include "framework/xml/xml_loader.h"

#include <QFile>
#include <QLocale>
#include <QStringDecoder>

#include <cmath>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

// libxml2 honours a declared encoding and takes UTF-8 otherwise; older handhelds write their
// ANSI code page without saying so, which would fail as malformed UTF-8.
QByteArray emUtf8(const QByteArray &bytes)
{
    const qsizetype fim = bytes.startsWith("<?xml") ? bytes.indexOf("?>") : -1;
    const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (utf16 || (fim >= 0 && bytes.left(fim).contains("encoding")))
        return bytes;
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoding happens only when its result becomes a text.
    const QString texto = utf8.decode(bytes);
    if (!utf8.hasError())
        return bytes;
    return fromCp1252(bytes).toUtf8();
}

} // namespace

void FalhaElementoCaptura(const char *elemento, const QString &valor)
{
    throw ConversionError(u"Elemento %1: '%2' não é um valor válido."_s.arg(
        QLatin1StringView(elemento), valor));
}

QByteArray LeArquivoCaptura(const QString &pasta, const QString &arquivo, qint64 maxBytes)
{
    QFile f(pasta + arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(u"Não foi possível abrir o arquivo %1: %2"_s.arg(arquivo, f.errorString()));
    if (f.size() > maxBytes)
        throw Error(u"O arquivo %1 tem %2 bytes; o limite é %3."_s.arg(arquivo)
                        .arg(f.size())
                        .arg(maxBytes));
    // A file still growing is cut at the cap and then refused by the parse.
    return f.read(maxBytes + 1);
}

xml::XmlDocument CarregaDocumentoCaptura(const QByteArray &bytes, const QString &raiz,
                                         qint64 maxBytes)
{
    if (bytes.size() > maxBytes)
        throw xml::XmlTooLarge(maxBytes);
    // Windows-1252 may grow to three UTF-8 bytes per byte; the raw size was capped above.
    xml::XmlDocument doc = xml::loadXml(emUtf8(bytes), 3 * maxBytes);
    const QString nome = doc.rootNode().nodeName();
    if (nome != raiz)
        throw Error(u"O elemento raiz é %1, não %2."_s.arg(nome, raiz));
    return doc;
}

RegistroCaptura::RegistroCaptura(const xml::Node &registro)
{
    for (const xml::Node &filho : registro.childNodes())
        if (!textos_.contains(filho.nodeName()))
            textos_.insert(filho.nodeName(), filho.text());
}

QString RegistroCaptura::texto(const char *elemento, int maxChars) const
{
    const QString v = textos_.value(QLatin1StringView(elemento));
    if (maxChars >= 0 && v.size() > maxChars)
        throw Error(u"Elemento %1: o texto tem %2 caracteres; o campo aceita %3."_s
                        .arg(QLatin1StringView(elemento))
                        .arg(v.size())
                        .arg(maxChars));
    return v;
}

int RegistroCaptura::inteiro(const char *elemento) const
{
    const QString v = texto(elemento);
    bool ok = false;
    const int n = v.trimmed().toInt(&ok);
    if (!ok)
        FalhaElementoCaptura(elemento, v);
    return n;
}

double RegistroCaptura::decimal(const char *elemento, bool opcional) const
{
    const QString v = texto(elemento);
    if (opcional && v.trimmed().isEmpty())
        return 0;
    bool ok = false;
    const double d = QLocale::c().toDouble(QString(v.trimmed()).replace(u',', u'.'), &ok);
    // "nan" and "inf" parse, but no amount is one.
    if (!ok || !std::isfinite(d))
        FalhaElementoCaptura(elemento, v);
    return d;
}

QDate RegistroCaptura::data(const char *elemento, bool ddmmaaaa) const
{
    const QString v = texto(elemento);
    bool a = false, m = false, d = false;
    QDate out;
    if (v.size() >= 10 && ddmmaaaa && v.at(2) == u'/' && v.at(5) == u'/')
        out = QDate(v.mid(6, 4).toInt(&a), v.mid(3, 2).toInt(&m), v.mid(0, 2).toInt(&d));
    else if (v.size() >= 10)
        out = QDate(v.mid(0, 4).toInt(&a), v.mid(5, 2).toInt(&m), v.mid(8, 2).toInt(&d));
    if (!a || !m || !d || !out.isValid())
        FalhaElementoCaptura(elemento, v);
    return out;
}

} // namespace tarvo::salesforce
