#include "nfe/ret_cons_reci_nfe.h"

#include "nfe/nfe_xml_document.h"

namespace tarvo::nfe {

namespace {

using xml::Accessor;
using xml::Kind;

constexpr Accessor kInfProt[] = {
    {"chNFe", Kind::LeafText},  {"dhRecbto", Kind::LeafText}, {"nProt", Kind::LeafText},
    {"digVal", Kind::LeafText}, {"cStat", Kind::LeafInteger}, {"xMotivo", Kind::LeafText},
};

constexpr Accessor kProtNFe[] = {
    {"infProt", Kind::Child, &TXMLInfProtType::nodeType},
};

constexpr Accessor kRetConsReciNFe[] = {
    {"cStat", Kind::LeafInteger},
    {"xMotivo", Kind::LeafText},
    {"protNFe", Kind::List, &TXMLProtNFeType::nodeType},
};

} // namespace

const xml::NodeType TXMLInfProtType::nodeType{"TXMLInfProtType", "infProt", kInfProt};
const xml::NodeType TXMLProtNFeType::nodeType{"TXMLProtNFeType", "protNFe", kProtNFe};
const xml::NodeType TXMLRetConsReciNFe::nodeType{"TXMLRetConsReciNFe", "retConsReciNFe",
                                                 kRetConsReciNFe};

TXMLRetConsReciNFe GetRetConsReciNFeBinding(xml::XmlDocument &document)
{
    return document.bindRoot<TXMLRetConsReciNFe>(kNamespaceNFe);
}

} // namespace tarvo::nfe
