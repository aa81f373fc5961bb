/*
 * Maps the views over a batch receipt answer onto its XML and binds the outermost view to the
 * document's root. The three tables nest through their node types: the root leads to the protNFe
 * entries, and each of those to its infProt. The field names are the same strings the header's
 * getters and setters pass, so a renamed field has to change in both places.
 */
#include "nfe/ret_cons_reci_nfe.h"

#include "nfe/nfe_xml_document.h"

namespace tarvo::nfe {

namespace {

using xml::Accessor;
using xml::Kind;

constexpr Accessor kInfProt[] = {
    {"tpAmb", Kind::LeafInteger}, {"verAplic", Kind::LeafText}, {"chNFe", Kind::LeafText},
    {"dhRecbto", Kind::LeafText}, {"nProt", Kind::LeafText},    {"digVal", Kind::LeafText},
    {"cStat", Kind::LeafInteger}, {"xMotivo", Kind::LeafText},
};

// Only the address of the node type is taken, so this table can stand before that object's
// definition further down.
constexpr Accessor kProtNFe[] = {
    {"versao", Kind::AttributeText},
    {"infProt", Kind::Child, &TXMLInfProtType::nodeType},
};

constexpr Accessor kRetConsReciNFe[] = {
    {"xmlns", Kind::AttributeText},
    {"versao", Kind::AttributeText},
    {"tpAmb", Kind::LeafInteger},
    {"verAplic", Kind::LeafText},
    {"nRec", Kind::LeafText},
    {"cStat", Kind::LeafInteger},
    {"xMotivo", Kind::LeafText},
    {"cUF", Kind::LeafInteger},
    {"protNFe", Kind::List, &TXMLProtNFeType::nodeType},
};

} // namespace

const xml::NodeType TXMLInfProtType::nodeType{"TXMLInfProtType", "infProt", kInfProt};
const xml::NodeType TXMLProtNFeType::nodeType{"TXMLProtNFeType", "protNFe", kProtNFe};
const xml::NodeType TXMLRetConsReciNFeType::nodeType{"TXMLRetConsReciNFeType", "retConsReciNFe",
                                                     kRetConsReciNFe};

TXMLRetConsReciNFeType GetRetConsReciNFeBinding(xml::XmlDocument &document)
{
    return document.bindRoot<TXMLRetConsReciNFeType>(kNamespaceNFe);
}

} // namespace tarvo::nfe
