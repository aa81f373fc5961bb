#pragma once

// A libxml2 document read from bytes that may come from the network: no DTD (refused), no entity
// expansion, no network access, no messages on the console. Shared by the signer, the schema
// check and the service component, which all work on the documents' bytes.

#include <QByteArray>
#include <QString>

#include <libxml/tree.h>

#include <memory>

namespace tarvo::nfe {

inline constexpr const char *kNamespaceNFe = "http://www.portalfiscal.inf.br/nfe";
inline constexpr const char *kNamespaceXmlDsig = "http://www.w3.org/2000/09/xmldsig#";

class DocumentoXml {
public:
    // A document, or none and the parser's reason ("linha 3: …") when the bytes are not
    // well-formed XML or carry a DTD.
    static DocumentoXml le(const QByteArray &bytes);

    bool valido() const { return doc_ != nullptr; }
    const QString &erro() const { return erro_; }
    xmlDoc *doc() const { return doc_.get(); }
    xmlNode *raiz() const;
    // Whether the bytes began with an XML declaration.
    bool temDeclaracao() const { return declaracao_; }

private:
    struct Libera {
        void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
    };
    std::unique_ptr<xmlDoc, Libera> doc_;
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
