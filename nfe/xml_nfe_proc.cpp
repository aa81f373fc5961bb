#include "nfe/xml_nfe_proc.h"

#include "nfe/nfe_xml_document.h"

namespace tarvo::nfe::proc {

namespace {

constexpr xml::Accessor kNFref[] = {
    {"refNFe", xml::Kind::LeafText},
};

constexpr xml::Accessor kIde[] = {
    {"cUF", xml::Kind::LeafInteger},
    {"cNF", xml::Kind::LeafInteger},
    {"natOp", xml::Kind::LeafText},
    {"indPag", xml::Kind::LeafInteger},
    {"mod", xml::Kind::LeafInteger},
    {"serie", xml::Kind::LeafInteger},
    {"nNF", xml::Kind::LeafInteger},
    {"dEmi", xml::Kind::LeafText},
    {"dhEmi", xml::Kind::LeafText},
    {"dSaiEnt", xml::Kind::LeafText},
    {"dhSaiEnt", xml::Kind::LeafText},
    {"tpNF", xml::Kind::LeafInteger},
    {"cMunFG", xml::Kind::LeafInteger},
    {"tpImp", xml::Kind::LeafInteger},
    {"tpEmis", xml::Kind::LeafInteger},
    {"cDV", xml::Kind::LeafInteger},
    {"tpAmb", xml::Kind::LeafInteger},
    {"finNFe", xml::Kind::LeafInteger},
    {"procEmi", xml::Kind::LeafInteger},
    {"verProc", xml::Kind::LeafText},
    {"NFref", xml::Kind::Child, &TXMLNFrefType::nodeType},
};

constexpr xml::Accessor kEnderEmit[] = {
    {"xLgr", xml::Kind::LeafText},    {"nro", xml::Kind::LeafText},
    {"xBairro", xml::Kind::LeafText}, {"cMun", xml::Kind::LeafInteger},
    {"xMun", xml::Kind::LeafText},    {"UF", xml::Kind::LeafText},
    {"CEP", xml::Kind::LeafInteger},  {"cPais", xml::Kind::LeafInteger},
    {"xPais", xml::Kind::LeafText},   {"fone", xml::Kind::LeafText},
};

constexpr xml::Accessor kEmit[] = {
    {"CNPJ", xml::Kind::LeafText},
    {"CPF", xml::Kind::LeafText},
    {"xNome", xml::Kind::LeafText},
    {"xFant", xml::Kind::LeafText},
    {"enderEmit", xml::Kind::Child, &TXMLEnderEmitType::nodeType},
    {"IE", xml::Kind::LeafTextFromValue},
    {"CRT", xml::Kind::LeafInteger},
};

constexpr xml::Accessor kEnderDest[] = {
    {"xLgr", xml::Kind::LeafText},    {"nro", xml::Kind::LeafText},
    {"xBairro", xml::Kind::LeafText}, {"cMun", xml::Kind::LeafInteger},
    {"xMun", xml::Kind::LeafText},    {"UF", xml::Kind::LeafText},
    {"CEP", xml::Kind::LeafInteger},  {"cPais", xml::Kind::LeafInteger},
    {"xPais", xml::Kind::LeafText},   {"fone", xml::Kind::LeafText},
};

constexpr xml::Accessor kDest[] = {
    {"CNPJ", xml::Kind::LeafText},
    {"CPF", xml::Kind::LeafText},
    {"xNome", xml::Kind::LeafText},
    {"enderDest", xml::Kind::Child, &TXMLEnderDestType::nodeType},
    {"indIEDest", xml::Kind::LeafInteger},
    {"IE", xml::Kind::LeafText},
};

constexpr xml::Accessor kEntrega[] = {
    {"CNPJ", xml::Kind::LeafText},    {"xLgr", xml::Kind::LeafText},
    {"nro", xml::Kind::LeafText},     {"xBairro", xml::Kind::LeafText},
    {"cMun", xml::Kind::LeafInteger}, {"xMun", xml::Kind::LeafText},
    {"UF", xml::Kind::LeafText},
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
    {"xmlns", xml::Kind::AttributeText},
    {"infNFe", xml::Kind::Child, &TXMLInfNFeType::nodeType},
    {"Signature", xml::Kind::Child, &TXMLSignatureType::nodeType, kNamespaceXmlDsig},
};

constexpr xml::Accessor kNfeProc[] = {
    {"xmlns", xml::Kind::AttributeText},
    {"versao", xml::Kind::AttributeText},
    {"NFe", xml::Kind::Child, &TXMLNFeType::nodeType},
    {"protNFe", xml::Kind::Child, &TXMLProtNFeType::nodeType},
};

} // namespace

const xml::NodeType TXMLNFrefType::nodeType{"TXMLNFrefType", "NFref", kNFref};
const xml::NodeType TXMLIdeType::nodeType{"TXMLIdeType", "ide", kIde};
const xml::NodeType TXMLEnderEmitType::nodeType{"TXMLEnderEmitType", "enderEmit", kEnderEmit};
const xml::NodeType TXMLEmitType::nodeType{"TXMLEmitType", "emit", kEmit};
const xml::NodeType TXMLEnderDestType::nodeType{"TXMLEnderDestType", "enderDest", kEnderDest};
const xml::NodeType TXMLDestType::nodeType{"TXMLDestType", "dest", kDest};
const xml::NodeType TXMLEntregaType::nodeType{"TXMLEntregaType", "entrega", kEntrega};
const xml::NodeType TXMLInfNFeType::nodeType{"TXMLInfNFeType", "infNFe", kInfNFe};
const xml::NodeType TXMLNFeType::nodeType{"TXMLNFeType", "NFe", kNFe};
const xml::NodeType TXMLNfeProcType::nodeType{"TXMLNfeProcType", "nfeProc", kNfeProc};

TXMLNfeProcType GetNfeProcBinding(xml::XmlDocument &doc)
{
    return doc.bindRoot<TXMLNfeProcType>(kNamespaceNFe);
}

} // namespace tarvo::nfe::proc
