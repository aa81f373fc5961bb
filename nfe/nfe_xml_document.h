#pragma once

// A libxml2 document read from bytes that may come from the network, through the program's one
// loader of outside XML (framework/xml): no DTD (a DOCTYPE is refused), no entity expansion, no
// network access, the size capped, no messages on the console. Shared by the signer, the schema
// check and the service component, which all work on the documents' bytes.

#include "framework/xml/xml_document.h"

#include <QByteArray>
#include <QString>

#include <libxml/tree.h>

#include <optional>

namespace tarvo::nfe {

inline constexpr const char *kNamespaceNFe = "http://www.portalfiscal.inf.br/nfe";
inline constexpr const char *kNamespaceXmlDsig = "http://www.w3.org/2000/09/xmldsig#";

class DocumentoXml {
public:
    // A document, or none and the loader's reason when the bytes are not well-formed XML, carry a
    // DOCTYPE or are too large.
    static DocumentoXml le(const QByteArray &bytes);

    bool valido() const { return doc_.has_value(); }
    const QString &erro() const { return erro_; }
    xmlDoc *doc() const { return doc_ ? doc_->handle() : nullptr; }
    xmlNode *raiz() const;
    // Whether the bytes began with an XML declaration.
    bool temDeclaracao() const { return declaracao_; }

private:
    std::optional<xml::XmlDocument> doc_;
    QString erro_;
    bool declaracao_ = false;
};

// The first element at or under `inicio`, in document order, with this local name and (when
// given) namespace; null when none.
xmlNode *PrimeiroElementoXml(xmlNode *inicio, const char *nome, const char *ns = nullptr);
// The element's text content.
QString TextoElementoXml(const xmlNode *no);
// The value of the element's attribute; empty when it has none.
QString AtributoXml(const xmlNode *no, const char *nome);
// The text of the first element `nome` under `inicio`; empty when none.
QString TextoFilhoXml(xmlNode *inicio, const char *nome);
// The element and its content as UTF-8, no declaration, no formatting added.
QByteArray SerializaElementoXml(xmlNode *no);

} // namespace tarvo::nfe
