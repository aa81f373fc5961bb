#include "nfe/broker_nfe_proc_binding.h"

#include "nfe/nfe_xml_document.h"

namespace tarvo::nfe::broker {

namespace {

constexpr xml::Accessor kDest[] = {
    {"CNPJ", xml::Kind::LeafText},
    {"CPF", xml::Kind::LeafText},
    {"xNome", xml::Kind::LeafText},
    {"enderDest", xml::Kind::Child, &TXMLEnderDestType::nodeType},
    {"indIEDest", xml::Kind::LeafInteger},
    {"IE", xml::Kind::LeafText},
};

constexpr xml::Accessor kFat[] = {
    {"nFat", xml::Kind::LeafText},
    {"vOrig", xml::Kind::LeafText},
    {"vDesc", xml::Kind::LeafText},
    {"vLiq", xml::Kind::LeafText},
};

constexpr xml::Accessor kCobr[] = {
    {"fat", xml::Kind::Child, &TXMLFatType::nodeType},
    {"dup", xml::Kind::Child, &TXMLDupType::nodeType},
};

constexpr xml::Accessor kInfNFe[] = {
    {"Id", xml::Kind::AttributeText},
    {"versao", xml::Kind::AttributeText},
    {"ide", xml::Kind::Child, &TXMLIdeType::nodeType},
    {"emit", xml::Kind::Child, &TXMLEmitType::nodeType},
    {"dest", xml::Kind::Child, &TXMLDestType::nodeType},
    {"entrega", xml::Kind::Child, &TXMLEntregaType::nodeType},
    {"det", xml::Kind::List, &TXMLDetType::nodeType},
    {"total", xml::Kind::Child, &TXMLTotalType::nodeType},
    {"transp", xml::Kind::Child, &TXMLTranspType::nodeType},
    {"cobr", xml::Kind::Child, &TXMLCobrType::nodeType},
    {"infAdic", xml::Kind::Child, &TXMLInfAdicType::nodeType},
};

constexpr xml::Accessor kNFe[] = {
    {"infNFe", xml::Kind::Child, &TXMLInfNFeType::nodeType},
    {"Signature", xml::Kind::Child, &TXMLSignatureType::nodeType, kNamespaceXmlDsig},
};

constexpr xml::Accessor kNfeProc[] = {
    {"versao", xml::Kind::AttributeText},
    {"NFe", xml::Kind::Child, &TXMLNFeType::nodeType},
    {"protNFe", xml::Kind::Child, &TXMLProtNFeType::nodeType},
};

} // namespace

const xml::NodeType TXMLDestType::nodeType{"TXMLDestType", "dest", kDest};
const xml::NodeType TXMLFatType::nodeType{"TXMLFatType", "fat", kFat};
const xml::NodeType TXMLCobrType::nodeType{"TXMLCobrType", "cobr", kCobr};
const xml::NodeType TXMLInfNFeType::nodeType{"TXMLInfNFeType", "infNFe", kInfNFe};
const xml::NodeType TXMLNFeType::nodeType{"TXMLNFeType", "NFe", kNFe};
const xml::NodeType TXMLNfeProcType::nodeType{"TXMLNfeProcType", "nfeProc", kNfeProc};

TXMLNfeProcType GetNfeProcBrokerBinding(xml::XmlDocument &document)
{
    return document.bindRoot<TXMLNfeProcType>(kNamespaceNFe);
}

} // namespace tarvo::nfe::broker
