#include "framework/xml/xml_loader.h"

#include "framework/xml/xml_dom.h"

#include <QFile>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <memory>

namespace tarvo::xml {

namespace {

struct Parse {
    bool doctype = false;
};

// Called as soon as the parser meets <!DOCTYPE, before any declaration inside it is read.
void refuseDoctype(void *context, const xmlChar *, const xmlChar *, const xmlChar *)
{
    auto *ctxt = static_cast<xmlParserCtxt *>(context);
    static_cast<Parse *>(ctxt->_private)->doctype = true;
    xmlStopParser(ctxt);
}

// One pass over the markup, counting the attributes of each start tag (an "=" outside quotes).
// Comments, CDATA and processing instructions are skipped whole; what is not well formed is left
// to the parser, which refuses it.
void checkAttributeCounts(const QByteArray &bytes)
{
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    const auto after = [&](qsizetype from, const char *end) {
        const qsizetype at = bytes.indexOf(end, from);
        return at < 0 ? size : at + qsizetype(qstrlen(end));
    };
    for (qsizetype i = bytes.indexOf('<'); i >= 0; i = bytes.indexOf('<', i)) {
        const QByteArrayView rest(data + i, size - i);
        if (rest.startsWith("<!--")) {
            i = after(i + 4, "-->");
        } else if (rest.startsWith("<![CDATA[")) {
            i = after(i + 9, "]]>");
        } else if (rest.startsWith("<?")) {
            i = after(i + 2, "?>");
        } else if (rest.startsWith("<!")) {
            return; // a DOCTYPE, which the parser refuses
        } else {
            int attributes = 0;
            char quote = 0;
            qsizetype j = i + 1;
            for (; j < size; ++j) {
                const char c = data[j];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '=') {
                    if (++attributes > kMaxXmlAttributesPerElement)
                        throw XmlTooManyAttributes(kMaxXmlAttributesPerElement,
                                                   int(QByteArrayView(data, i).count('\n')) + 1);
                } else if (c == '>' || c == '<') {
                    break;
                }
            }
            // A "<" inside a tag starts the next markup; the parser refuses the tag anyway.
            i = j < size && data[j] == '>' ? j + 1 : j;
        }
        if (i >= size)
            return;
    }
}

} // namespace

XmlDocument loadXml(const QByteArray &bytes, qint64 maxBytes)
{
    if (bytes.size() > maxBytes)
        throw XmlTooLarge(maxBytes);
    checkAttributeCounts(bytes);
    iniciaLibXml();
    std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> ctxt(
        xmlCreateMemoryParserCtxt(bytes.constData(), int(bytes.size())), &xmlFreeParserCtxt);
    if (!ctxt)
        throw XmlMalformed(QStringLiteral("XML inválido: o documento está vazio."));
    Parse parse;
    ctxt->_private = &parse;
    ctxt->sax->internalSubset = refuseDoctype;
    // No NOENT, DTDLOAD, DTDATTR or DTDVALID: entities stay unexpanded and no DTD is fetched.
    // NONET keeps the parser off the network; errors are kept instead of printed.
    xmlCtxtUseOptions(ctxt.get(), XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    xmlParseDocument(ctxt.get());
    xmlDoc *doc = ctxt->myDoc;
    ctxt->myDoc = nullptr;
    if (parse.doctype || (doc && (doc->intSubset || doc->extSubset))) {
        xmlFreeDoc(doc);
        throw XmlDoctypeRefused();
    }
    if (!doc || !ctxt->wellFormed) {
        xmlFreeDoc(doc);
        const xmlError *e = xmlCtxtGetLastError(ctxt.get());
        throw XmlMalformed(e && e->message ? QStringLiteral("XML inválido (linha %1): %2")
                                                 .arg(e->line)
                                                 .arg(QString::fromUtf8(e->message).trimmed())
                                           : QStringLiteral("XML inválido."));
    }
    if (!xmlDocGetRootElement(doc)) {
        xmlFreeDoc(doc);
        throw XmlMalformed(QStringLiteral("XML inválido: o documento não tem elemento."));
    }
    return XmlDocument(doc, bytes);
}

XmlDocument loadXmlFile(const QString &path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw XmlLoadError(QStringLiteral("Não foi possível abrir o arquivo XML \"%1\": %2")
                               .arg(path, file.errorString()));
    // Read one byte past the limit, so that a file growing while read is refused too.
    const QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes)
        throw XmlTooLarge(maxBytes);
    if (file.error() != QFileDevice::NoError)
        throw XmlLoadError(QStringLiteral("Não foi possível ler o arquivo XML \"%1\": %2")
                               .arg(path, file.errorString()));
    return loadXml(bytes, maxBytes);
}

} // namespace tarvo::xml
