#include "nfe/xml_nfe_proc_itens.h"

namespace tarvo::nfe::proc {

namespace {

constexpr xml::Accessor kProd[] = {
    {"cProd", xml::Kind::LeafText},   {"cEAN", xml::Kind::LeafText},
    {"xProd", xml::Kind::LeafText},   {"NCM", xml::Kind::LeafText},
    {"CFOP", xml::Kind::LeafInteger}, {"uCom", xml::Kind::LeafText},
    {"qCom", xml::Kind::LeafText},    {"vUnCom", xml::Kind::LeafText},
    {"vProd", xml::Kind::LeafText},   {"cEANTrib", xml::Kind::LeafText},
    {"uTrib", xml::Kind::LeafText},   {"qTrib", xml::Kind::LeafText},
    {"vUnTrib", xml::Kind::LeafText}, {"vFrete", xml::Kind::LeafText},
    {"vSeg", xml::Kind::LeafText},    {"vDesc", xml::Kind::LeafText},
    {"vOutro", xml::Kind::LeafText},  {"indTot", xml::Kind::LeafInteger},
    {"xPed", xml::Kind::LeafText},    {"nItemPed", xml::Kind::LeafText},
};

constexpr xml::Accessor kIPITrib[] = {
    {"CST", xml::Kind::LeafText},   {"vBC", xml::Kind::LeafText},   {"pIPI", xml::Kind::LeafText},
    {"qUnid", xml::Kind::LeafText}, {"vUnid", xml::Kind::LeafText}, {"vIPI", xml::Kind::LeafText},
};

constexpr xml::Accessor kIPINT[] = {
    {"CST", xml::Kind::LeafText},
};

constexpr xml::Accessor kIPI[] = {
    {"clEnq", xml::Kind::LeafInteger},
    {"CNPJProd", xml::Kind::LeafText},
    {"cSelo", xml::Kind::LeafText},
    {"qSelo", xml::Kind::LeafText},
    {"cEnq", xml::Kind::LeafText},
    {"IPITrib", xml::Kind::Child, &TXMLIPITribType::nodeType},
    {"IPINT", xml::Kind::Child, &TXMLIPINTType::nodeType},
};

constexpr xml::Accessor kPISAliq[] = {
    {"CST", xml::Kind::LeafText},
    {"vBC", xml::Kind::LeafText},
    {"pPIS", xml::Kind::LeafText},
    {"vPIS", xml::Kind::LeafText},
};

constexpr xml::Accessor kPISOutr[] = {
    {"CST", xml::Kind::LeafText},
    {"vBC", xml::Kind::LeafText},
    {"pPIS", xml::Kind::LeafText},
    {"vPIS", xml::Kind::LeafText},
};

constexpr xml::Accessor kPIS[] = {
    {"PISAliq", xml::Kind::Child, &TXMLPISAliqType::nodeType},
    {"PISOutr", xml::Kind::Child, &TXMLPISOutrType::nodeType},
};

constexpr xml::Accessor kCOFINSAliq[] = {
    {"CST", xml::Kind::LeafText},
    {"vBC", xml::Kind::LeafText},
    {"pCOFINS", xml::Kind::LeafText},
    {"vCOFINS", xml::Kind::LeafText},
};

constexpr xml::Accessor kCOFINSOutr[] = {
    {"CST", xml::Kind::LeafText},
    {"vBC", xml::Kind::LeafText},
    {"pCOFINS", xml::Kind::LeafText},
    {"vCOFINS", xml::Kind::LeafText},
};

constexpr xml::Accessor kCOFINS[] = {
    {"COFINSAliq", xml::Kind::Child, &TXMLCOFINSAliqType::nodeType},
    {"COFINSOutr", xml::Kind::Child, &TXMLCOFINSOutrType::nodeType},
};

constexpr xml::Accessor kImposto[] = {
    {"ICMS", xml::Kind::Child, &TXMLICMSType::nodeType},
    {"IPI", xml::Kind::Child, &TXMLIPIType::nodeType},
    {"PIS", xml::Kind::Child, &TXMLPISType::nodeType},
    {"COFINS", xml::Kind::Child, &TXMLCOFINSType::nodeType},
};

constexpr xml::Accessor kDet[] = {
    {"nItem", xml::Kind::AttributeInteger},
    {"prod", xml::Kind::Child, &TXMLProdType::nodeType},
    {"imposto", xml::Kind::Child, &TXMLImpostoType::nodeType},
};

} // namespace

const xml::NodeType TXMLProdType::nodeType{"TXMLProdType", "prod", kProd};
const xml::NodeType TXMLIPITribType::nodeType{"TXMLIPITribType", "IPITrib", kIPITrib};
const xml::NodeType TXMLIPINTType::nodeType{"TXMLIPINTType", "IPINT", kIPINT};
const xml::NodeType TXMLIPIType::nodeType{"TXMLIPIType", "IPI", kIPI};
const xml::NodeType TXMLPISAliqType::nodeType{"TXMLPISAliqType", "PISAliq", kPISAliq};
const xml::NodeType TXMLPISOutrType::nodeType{"TXMLPISOutrType", "PISOutr", kPISOutr};
const xml::NodeType TXMLPISType::nodeType{"TXMLPISType", "PIS", kPIS};
const xml::NodeType TXMLCOFINSAliqType::nodeType{"TXMLCOFINSAliqType", "COFINSAliq", kCOFINSAliq};
const xml::NodeType TXMLCOFINSOutrType::nodeType{"TXMLCOFINSOutrType", "COFINSOutr", kCOFINSOutr};
const xml::NodeType TXMLCOFINSType::nodeType{"TXMLCOFINSType", "COFINS", kCOFINS};
const xml::NodeType TXMLImpostoType::nodeType{"TXMLImpostoType", "imposto", kImposto};
const xml::NodeType TXMLDetType::nodeType{"TXMLDetType", "det", kDet};

} // namespace tarvo::nfe::proc
