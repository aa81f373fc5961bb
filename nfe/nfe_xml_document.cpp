/*
 * Parses bytes into an owned libxml2 tree and gives the search, text and serialising helpers that
 * work on its nodes. A load failure becomes a stored reason instead of an exception, so callers
 * test valido() before they use the tree. The node pointers handed out belong to the document and
 * die with it, while texts come back as Qt copies.
 */
#include "nfe/nfe_xml_document.h"

#include "framework/xml/xml_loader.h"

#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <memory>

namespace tarvo::nfe {

namespace {

// The blanks are skipped after the byte-order mark, so EF BB BF, a line feed and "<?xml" still
// count as a declaration. Input too short to hold those five characters compares unequal.
bool comecaComDeclaracao(const QByteArray &bytes)
{
    qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < bytes.size() && (bytes.at(i) == ' ' || bytes.at(i) == '\t' || bytes.at(i) == '\r' ||
                                bytes.at(i) == '\n'))
        ++i;
    return bytes.mid(i, 5) == "<?xml";
}

// Compares the local name, so a prefix does not matter: ds:Signature matches "Signature".
bool mesmoNome(const xmlNode *no, const char *nome, const char *ns)
{
    if (no->type != XML_ELEMENT_NODE || xmlStrcmp(no->name, BAD_CAST nome) != 0)
        return false;
    if (!ns)
        return true;
    return no->ns && xmlStrcmp(no->ns->href, BAD_CAST ns) == 0;
}

} // namespace

DocumentoXml DocumentoXml::le(const QByteArray &bytes)
{
    DocumentoXml out;
    out.declaracao_ = comecaComDeclaracao(bytes);
    try {
        out.doc_.emplace(xml::loadXml(bytes));
    } catch (const xml::XmlLoadError &e) {
        out.erro_ = e.message();
    }
    return out;
}

xmlNode *DocumentoXml::raiz() const
{
    return doc_ ? xmlDocGetRootElement(doc_->handle()) : nullptr;
}

// Searches depth first and never goes on to the siblings of `inicio`; text and comment nodes end
// the descent at once.
xmlNode *PrimeiroElementoXml(xmlNode *inicio, const char *nome, const char *ns)
{
    if (!inicio || inicio->type != XML_ELEMENT_NODE)
        return nullptr;
    if (mesmoNome(inicio, nome, ns))
        return inicio;
    for (xmlNode *filho = inicio->children; filho; filho = filho->next)
        if (xmlNode *achado = PrimeiroElementoXml(filho, nome, ns))
            return achado;
    return nullptr;
}

QString TextoElementoXml(const xmlNode *no)
{
    if (!no)
        return {};
    xmlChar *texto = xmlNodeGetContent(no);
    const QString out = QString::fromUtf8(reinterpret_cast<const char *>(texto));
    xmlFree(texto);
    return out;
}

QString AtributoXml(const xmlNode *no, const char *nome)
{
    if (!no)
        return QString();
    xmlChar *valor = xmlGetProp(no, BAD_CAST nome);
    const QString texto =
        valor ? QString::fromUtf8(reinterpret_cast<const char *>(valor)) : QString();
    xmlFree(valor);
    return texto;
}

QString TextoFilhoXml(xmlNode *inicio, const char *nome)
{
    return TextoElementoXml(PrimeiroElementoXml(inicio, nome));
}

QByteArray SerializaElementoXml(xmlNode *no)
{
    std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buffer(xmlBufferCreate(), &xmlBufferFree);
    // With an explicit encoding libxml2 writes the characters as they are, not as references.
    xmlSaveCtxt *save = xmlSaveToBuffer(buffer.get(), "UTF-8", XML_SAVE_NO_DECL | XML_SAVE_AS_XML);
    if (!save)
        return {};
    xmlSaveTree(save, no);
    // Closing flushes the pending text into the buffer, so the buffer is read only afterwards.
    xmlSaveClose(save);
    return QByteArray(reinterpret_cast<const char *>(xmlBufferContent(buffer.get())),
                      xmlBufferLength(buffer.get()));
}

} // namespace tarvo::nfe
