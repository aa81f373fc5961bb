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

} // namespace

XmlDocument loadXml(const QByteArray &bytes)
{
    if (bytes.size() > kMaxXmlBytes)
        throw XmlTooLarge(kMaxXmlBytes);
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

XmlDocument loadXmlFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw XmlLoadError(QStringLiteral("Não foi possível abrir o arquivo XML \"%1\": %2")
                               .arg(path, file.errorString()));
    // Read one byte past the limit, so that a file growing while read is refused too.
    const QByteArray bytes = file.read(kMaxXmlBytes + 1);
    if (bytes.size() > kMaxXmlBytes)
        throw XmlTooLarge(kMaxXmlBytes);
    if (file.error() != QFileDevice::NoError)
        throw XmlLoadError(QStringLiteral("Não foi possível ler o arquivo XML \"%1\": %2")
                               .arg(path, file.errorString()));
    return loadXml(bytes);
}

} // namespace tarvo::xml
