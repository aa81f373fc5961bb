#include "nfe/xml_res_nfe.h"

#include "nfe/nfe_xml_document.h"

namespace tarvo::nfe {

namespace {

constexpr xml::Accessor kResNFe[] = {
    {"versao", xml::Kind::AttributeText}, {"chNFe", xml::Kind::LeafText},
    {"CNPJ", xml::Kind::LeafText},        {"CPF", xml::Kind::LeafText},
    {"xNome", xml::Kind::LeafText},       {"IE", xml::Kind::LeafText},
    {"dhEmi", xml::Kind::LeafText},       {"tpNF", xml::Kind::LeafText},
    {"vNF", xml::Kind::LeafText},         {"digVal", xml::Kind::LeafText},
    {"dhRecbto", xml::Kind::LeafText},    {"nProt", xml::Kind::LeafText},
    {"cSitNFe", xml::Kind::LeafText},
};

} // namespace

const xml::NodeType TXMLResNFe::nodeType{"TXMLResNFe", "resNFe", kResNFe};

TXMLResNFe ObtemResumoNFe(xml::XmlDocument &doc)
{
    return doc.bindRoot<TXMLResNFe>(kNamespaceNFe);
}

} // namespace tarvo::nfe
