/*
 * Loads the authority's answer to a lot send and gives typed access to it. LoadNFeXml comes first
 * and fills the document, then GetretEnviNFe binds its root, from which the receipt data is
 * reached as a single infRec child, not a list.
 */
#include "nfe/ret_envi_nfe.h"

#include "framework/xml/xml_loader.h"
#include "nfe/nfe_xml_document.h"
#include "nfe/soap_client.h"

namespace tarvo::nfe {

namespace {

using xml::Accessor;
using xml::Kind;

constexpr Accessor kInfRec[] = {
    {"nRec", Kind::LeafText},
    {"dhRecbto", Kind::LeafText},
    {"tMed", Kind::LeafInteger},
};

constexpr Accessor kRetEnviNFe[] = {
    {"xmlns", Kind::AttributeText}, {"versao", Kind::AttributeText},
    {"tpAmb", Kind::LeafInteger},   {"verAplic", Kind::LeafText},
    {"cStat", Kind::LeafInteger},   {"xMotivo", Kind::LeafText},
    {"cUF", Kind::LeafInteger},     {"infRec", Kind::Child, &TXMLInfRecType::nodeType},
};

} // namespace

const xml::NodeType TXMLInfRecType::nodeType{"TXMLInfRecType", "infRec", kInfRec};
const xml::NodeType TXMLRetEnviNFeType::nodeType{"TXMLRetEnviNFeType", "retEnviNFe", kRetEnviNFe};

QString NFeNamespace()
{
    return QString::fromLatin1(kNamespaceNFe);
}

TXMLRetEnviNFeType GetretEnviNFe(xml::XmlDocument &document)
{
    return document.bindRoot<TXMLRetEnviNFeType>(kNamespaceNFe);
}

// The whole document is replaced, not merged into. When loading throws, the assignment is never
// reached, so the caller's document keeps what it held before.
void LoadNFeXml(xml::XmlDocument &document, const QString &path)
{
    // An answer of the authority: anything larger is no answer of theirs.
    document = xml::loadXmlFile(path, kMaxRespostaAutoridadeBytes);
}

} // namespace tarvo::nfe
