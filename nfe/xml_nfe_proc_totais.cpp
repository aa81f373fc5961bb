#include "nfe/xml_nfe_proc_totais.h"

namespace tarvo::nfe::proc {

namespace {

constexpr xml::Accessor kICMSTot[] = {
    {"vBC", xml::Kind::LeafText},    {"vICMS", xml::Kind::LeafText},
    {"vBCST", xml::Kind::LeafText},  {"vST", xml::Kind::LeafText},
    {"vProd", xml::Kind::LeafText},  {"vFrete", xml::Kind::LeafText},
    {"vSeg", xml::Kind::LeafText},   {"vDesc", xml::Kind::LeafText},
    {"vII", xml::Kind::LeafText},    {"vIPI", xml::Kind::LeafText},
    {"vPIS", xml::Kind::LeafText},   {"vCOFINS", xml::Kind::LeafText},
    {"vOutro", xml::Kind::LeafText}, {"vNF", xml::Kind::LeafText},
    {"vFCPST", xml::Kind::LeafText}, {"vFCP", xml::Kind::LeafText},
};

constexpr xml::Accessor kTotal[] = {
    {"ICMSTot", xml::Kind::Child, &TXMLICMSTotType::nodeType},
};

constexpr xml::Accessor kTransporta[] = {
    {"CNPJ", xml::Kind::LeafText},   {"xNome", xml::Kind::LeafText}, {"IE", xml::Kind::LeafText},
    {"xEnder", xml::Kind::LeafText}, {"xMun", xml::Kind::LeafText},  {"UF", xml::Kind::LeafText},
};

constexpr xml::Accessor kVeicTransp[] = {
    {"placa", xml::Kind::LeafText},
    {"UF", xml::Kind::LeafText},
};

constexpr xml::Accessor kReboque[] = {
    {"placa", xml::Kind::LeafText},
    {"UF", xml::Kind::LeafText},
};

constexpr xml::Accessor kVol[] = {
    {"qVol", xml::Kind::LeafInteger},
    {"esp", xml::Kind::LeafText},
    {"marca", xml::Kind::LeafText},
};

constexpr xml::Accessor kTransp[] = {
    {"modFrete", xml::Kind::LeafInteger},
    {"transporta", xml::Kind::Child, &TXMLTransportaType::nodeType},
    {"veicTransp", xml::Kind::Child, &TXMLVeicTranspType::nodeType},
    {"reboque", xml::Kind::Child, &TXMLReboqueType::nodeType},
    {"vol", xml::Kind::Child, &TXMLVolType::nodeType},
};

constexpr xml::Accessor kDup[] = {
    {"nDup", xml::Kind::LeafText},
    {"dVenc", xml::Kind::LeafText},
    {"vDup", xml::Kind::LeafText},
};

constexpr xml::Accessor kFat[] = {
    {"nFat", xml::Kind::LeafText},
    {"vOrig", xml::Kind::LeafText},
    {"vDesc", xml::Kind::LeafText},
    {"vLiq", xml::Kind::LeafText},
};

constexpr xml::Accessor kCobr[] = {
    {"fat", xml::Kind::Child, &TXMLFatType::nodeType},
};

constexpr xml::Accessor kInfAdic[] = {
    {"infCpl", xml::Kind::LeafText},
};

} // namespace

const xml::NodeType TXMLICMSTotType::nodeType{"TXMLICMSTotType", "ICMSTot", kICMSTot};
const xml::NodeType TXMLTotalType::nodeType{"TXMLTotalType", "total", kTotal};
const xml::NodeType TXMLTransportaType::nodeType{"TXMLTransportaType", "transporta", kTransporta};
const xml::NodeType TXMLVeicTranspType::nodeType{"TXMLVeicTranspType", "veicTransp", kVeicTransp};
const xml::NodeType TXMLReboqueType::nodeType{"TXMLReboqueType", "reboque", kReboque};
const xml::NodeType TXMLVolType::nodeType{"TXMLVolType", "vol", kVol};
const xml::NodeType TXMLTranspType::nodeType{"TXMLTranspType", "transp", kTransp};
const xml::NodeType TXMLDupType::nodeType{"TXMLDupType", "dup", kDup};
const xml::NodeType TXMLFatType::nodeType{"TXMLFatType", "fat", kFat};
const xml::NodeType TXMLCobrType::nodeType{
    "TXMLCobrType", "cobr", kCobr, "dup", &TXMLDupType::nodeType};
const xml::NodeType TXMLInfAdicType::nodeType{"TXMLInfAdicType", "infAdic", kInfAdic};

} // namespace tarvo::nfe::proc
