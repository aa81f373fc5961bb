#include "nfe/nfe_proc_binding.h"

#include "nfe/nfe_xml_document.h"

namespace tarvo::nfe::distribuicao {

namespace {

constexpr xml::Accessor kCanonicalizationMethod[] = {
    {"Algorithm", xml::Kind::AttributeText},
};

constexpr xml::Accessor kSignatureMethod[] = {
    {"Algorithm", xml::Kind::AttributeText},
};

constexpr xml::Accessor kTransform[] = {
    {"Algorithm", xml::Kind::AttributeText},
};

constexpr xml::Accessor kDigestMethod[] = {
    {"Algorithm", xml::Kind::AttributeText},
};

constexpr xml::Accessor kReference[] = {
    {"URI", xml::Kind::AttributeText},
    {"Transforms", xml::Kind::Child, &TXMLTransformsType::nodeType},
    {"DigestMethod", xml::Kind::Child, &TXMLDigestMethodType::nodeType},
    {"DigestValue", xml::Kind::LeafText},
};

constexpr xml::Accessor kSignedInfo[] = {
    {"CanonicalizationMethod", xml::Kind::Child, &TXMLCanonicalizationMethodType::nodeType},
    {"SignatureMethod", xml::Kind::Child, &TXMLSignatureMethodType::nodeType},
    {"Reference", xml::Kind::Child, &TXMLReferenceType::nodeType},
};

constexpr xml::Accessor kX509Data[] = {
    {"X509Certificate", xml::Kind::LeafText},
};

constexpr xml::Accessor kKeyInfo[] = {
    {"X509Data", xml::Kind::Child, &TXMLX509DataType::nodeType},
};

constexpr xml::Accessor kSignature[] = {
    {"xmlns", xml::Kind::AttributeText},
    {"SignedInfo", xml::Kind::Child, &TXMLSignedInfoType::nodeType},
    {"SignatureValue", xml::Kind::LeafText},
    {"KeyInfo", xml::Kind::Child, &TXMLKeyInfoType::nodeType},
};

constexpr xml::Accessor kInfProt[] = {
    {"xmlns", xml::Kind::AttributeText}, {"tpAmb", xml::Kind::LeafInteger},
    {"verAplic", xml::Kind::LeafText},   {"chNFe", xml::Kind::LeafText},
    {"dhRecbto", xml::Kind::LeafText},   {"nProt", xml::Kind::LeafText},
    {"digVal", xml::Kind::LeafText},     {"cStat", xml::Kind::LeafInteger},
    {"xMotivo", xml::Kind::LeafText},
};

constexpr xml::Accessor kProtNFe[] = {
    {"versao", xml::Kind::AttributeText},
    {"infProt", xml::Kind::Child, &TXMLInfProtType::nodeType},
};

constexpr xml::Accessor kICMS00[] = {
    {"orig", xml::Kind::LeafInteger},  {"CST", xml::Kind::LeafInteger},
    {"modBC", xml::Kind::LeafInteger}, {"vBC", xml::Kind::LeafText},
    {"pICMS", xml::Kind::LeafText},    {"vICMS", xml::Kind::LeafText},
};

constexpr xml::Accessor kICMS40[] = {
    {"orig", xml::Kind::LeafInteger},
    {"CST", xml::Kind::LeafInteger},
};

constexpr xml::Accessor kICMS20[] = {
    {"orig", xml::Kind::LeafInteger},  {"CST", xml::Kind::LeafInteger},
    {"modBC", xml::Kind::LeafInteger}, {"pRedBC", xml::Kind::LeafText},
    {"vBC", xml::Kind::LeafText},      {"pICMS", xml::Kind::LeafText},
    {"vICMS", xml::Kind::LeafText},
};

constexpr xml::Accessor kICMS10[] = {
    {"orig", xml::Kind::LeafInteger},     {"CST", xml::Kind::LeafInteger},
    {"modBC", xml::Kind::LeafInteger},    {"vBC", xml::Kind::LeafInteger},
    {"pICMS", xml::Kind::LeafInteger},    {"vICMS", xml::Kind::LeafInteger},
    {"modBCST", xml::Kind::LeafInteger},  {"pMVAST", xml::Kind::LeafInteger},
    {"pRedBCST", xml::Kind::LeafInteger}, {"vBCST", xml::Kind::LeafInteger},
    {"pICMSST", xml::Kind::LeafInteger},  {"vICMSST", xml::Kind::LeafInteger},
};

constexpr xml::Accessor kICMS30[] = {
    {"orig", xml::Kind::LeafInteger},     {"CST", xml::Kind::LeafInteger},
    {"modBCST", xml::Kind::LeafInteger},  {"pMVAST", xml::Kind::LeafInteger},
    {"pRedBCST", xml::Kind::LeafInteger}, {"vBCST", xml::Kind::LeafInteger},
    {"pICMSST", xml::Kind::LeafInteger},  {"vICMSST", xml::Kind::LeafInteger},
};

constexpr xml::Accessor kICMS51[] = {
    {"orig", xml::Kind::LeafInteger},  {"CST", xml::Kind::LeafInteger},
    {"modBC", xml::Kind::LeafInteger}, {"pRedBC", xml::Kind::LeafInteger},
    {"vBC", xml::Kind::LeafInteger},   {"pICMS", xml::Kind::LeafInteger},
    {"vICMS", xml::Kind::LeafInteger},
};

constexpr xml::Accessor kICMS60[] = {
    {"orig", xml::Kind::LeafInteger},
    {"CST", xml::Kind::LeafInteger},
    {"vBCST", xml::Kind::LeafInteger},
    {"vICMSST", xml::Kind::LeafInteger},
};

constexpr xml::Accessor kICMS70[] = {
    {"orig", xml::Kind::LeafInteger},    {"CST", xml::Kind::LeafInteger},
    {"modBC", xml::Kind::LeafInteger},   {"pRedBC", xml::Kind::LeafInteger},
    {"vBC", xml::Kind::LeafInteger},     {"pICMS", xml::Kind::LeafInteger},
    {"vICMS", xml::Kind::LeafInteger},   {"modBCST", xml::Kind::LeafInteger},
    {"pMVAST", xml::Kind::LeafInteger},  {"pRedBCST", xml::Kind::LeafInteger},
    {"vBCST", xml::Kind::LeafInteger},   {"pICMSST", xml::Kind::LeafInteger},
    {"vICMSST", xml::Kind::LeafInteger},
};

constexpr xml::Accessor kICMS90[] = {
    {"orig", xml::Kind::LeafInteger},    {"CST", xml::Kind::LeafInteger},
    {"modBC", xml::Kind::LeafInteger},   {"pRedBC", xml::Kind::LeafInteger},
    {"vBC", xml::Kind::LeafInteger},     {"pICMS", xml::Kind::LeafInteger},
    {"vICMS", xml::Kind::LeafInteger},   {"modBCST", xml::Kind::LeafInteger},
    {"pMVAST", xml::Kind::LeafInteger},  {"pRedBCST", xml::Kind::LeafInteger},
    {"vBCST", xml::Kind::LeafInteger},   {"pICMSST", xml::Kind::LeafInteger},
    {"vICMSST", xml::Kind::LeafInteger},
};

constexpr xml::Accessor kICMSSN101[] = {
    {"orig", xml::Kind::LeafInteger},
    {"CSOSN", xml::Kind::LeafInteger},
    {"pCredSN", xml::Kind::LeafInteger},
    {"vCredICMSSN", xml::Kind::LeafInteger},
};

constexpr xml::Accessor kICMSSN102[] = {
    {"orig", xml::Kind::LeafInteger},
    {"CSOSN", xml::Kind::LeafInteger},
};

constexpr xml::Accessor kICMSSN201[] = {
    {"orig", xml::Kind::LeafInteger},    {"CSOSN", xml::Kind::LeafInteger},
    {"modBCST", xml::Kind::LeafInteger}, {"pMVAST", xml::Kind::LeafText},
    {"pRedBCST", xml::Kind::LeafText},   {"vBCST", xml::Kind::LeafText},
    {"pICMSST", xml::Kind::LeafText},    {"vICMSST", xml::Kind::LeafText},
    {"pCredSN", xml::Kind::LeafInteger}, {"vCredICMSSN", xml::Kind::LeafInteger},
};

constexpr xml::Accessor kICMSSN202[] = {
    {"orig", xml::Kind::LeafInteger},    {"CSOSN", xml::Kind::LeafInteger},
    {"modBCST", xml::Kind::LeafInteger}, {"pMVAST", xml::Kind::LeafText},
    {"pRedBCST", xml::Kind::LeafText},   {"vBCST", xml::Kind::LeafText},
    {"pICMSST", xml::Kind::LeafText},    {"vICMSST", xml::Kind::LeafText},
};

constexpr xml::Accessor kICMSSN500[] = {
    {"orig", xml::Kind::LeafInteger},
    {"CSOSN", xml::Kind::LeafInteger},
    {"vBCST", xml::Kind::LeafText},
    {"pICMSST", xml::Kind::LeafText},
};

constexpr xml::Accessor kICMSSN900[] = {
    {"orig", xml::Kind::LeafInteger},     {"CSOSN", xml::Kind::LeafInteger},
    {"modBC", xml::Kind::LeafText},       {"pRedBC", xml::Kind::LeafText},
    {"vBC", xml::Kind::LeafText},         {"pICMS", xml::Kind::LeafText},
    {"vICMS", xml::Kind::LeafText},       {"modBCST", xml::Kind::LeafInteger},
    {"pMVAST", xml::Kind::LeafText},      {"pRedBCST", xml::Kind::LeafText},
    {"vBCST", xml::Kind::LeafText},       {"pICMSST", xml::Kind::LeafText},
    {"vICMSST", xml::Kind::LeafText},     {"pCredSN", xml::Kind::LeafText},
    {"vCredICMSSN", xml::Kind::LeafText},
};

constexpr xml::Accessor kICMS[] = {
    {"ICMS00", xml::Kind::Child, &TXMLICMS00Type::nodeType},
    {"ICMS40", xml::Kind::Child, &TXMLICMS40Type::nodeType},
    {"ICMS20", xml::Kind::Child, &TXMLICMS20Type::nodeType},
    {"ICMS10", xml::Kind::Child, &TXMLICMS10Type::nodeType},
    {"ICMS30", xml::Kind::Child, &TXMLICMS30Type::nodeType},
    {"ICMS51", xml::Kind::Child, &TXMLICMS51Type::nodeType},
    {"ICMS60", xml::Kind::Child, &TXMLICMS60Type::nodeType},
    {"ICMS70", xml::Kind::Child, &TXMLICMS70Type::nodeType},
    {"ICMS90", xml::Kind::Child, &TXMLICMS90Type::nodeType},
    {"ICMSSN101", xml::Kind::Child, &TXMLICMSSN101Type::nodeType},
    {"ICMSSN102", xml::Kind::Child, &TXMLICMSSN102Type::nodeType},
    {"ICMSSN201", xml::Kind::Child, &TXMLICMSSN201Type::nodeType},
    {"ICMSSN202", xml::Kind::Child, &TXMLICMSSN202Type::nodeType},
    {"ICMSSN500", xml::Kind::Child, &TXMLICMSSN500Type::nodeType},
    {"ICMSSN900", xml::Kind::Child, &TXMLICMSSN900Type::nodeType},
};

constexpr xml::Accessor kProd[] = {
    {"cProd", xml::Kind::LeafText},   {"cEAN", xml::Kind::LeafText},
    {"xProd", xml::Kind::LeafText},   {"NCM", xml::Kind::LeafInteger},
    {"CFOP", xml::Kind::LeafInteger}, {"uCom", xml::Kind::LeafText},
    {"qCom", xml::Kind::LeafText},    {"vUnCom", xml::Kind::LeafText},
    {"vProd", xml::Kind::LeafText},   {"cEANTrib", xml::Kind::LeafText},
    {"uTrib", xml::Kind::LeafText},   {"qTrib", xml::Kind::LeafText},
    {"vUnTrib", xml::Kind::LeafText}, {"indTot", xml::Kind::LeafInteger},
};

constexpr xml::Accessor kIPITrib[] = {
    {"CST", xml::Kind::LeafInteger}, {"vBC", xml::Kind::LeafText},   {"pIPI", xml::Kind::LeafText},
    {"qUnid", xml::Kind::LeafText},  {"vUnid", xml::Kind::LeafText}, {"vIPI", xml::Kind::LeafText},
};

constexpr xml::Accessor kIPINT[] = {
    {"CST", xml::Kind::LeafInteger},
};

constexpr xml::Accessor kIPI[] = {
    {"clEnq", xml::Kind::LeafInteger},
    {"CNPJProd", xml::Kind::LeafText},
    {"cSelo", xml::Kind::LeafText},
    {"qSelo", xml::Kind::LeafText},
    {"cEnq", xml::Kind::LeafInteger},
    {"IPITrib", xml::Kind::Child, &TXMLIPITribType::nodeType},
    {"IPINT", xml::Kind::Child, &TXMLIPINTType::nodeType},
};

constexpr xml::Accessor kPISAliq[] = {
    {"CST", xml::Kind::LeafInteger},
    {"vBC", xml::Kind::LeafInteger},
    {"pPIS", xml::Kind::LeafInteger},
    {"vPIS", xml::Kind::LeafInteger},
};

constexpr xml::Accessor kPISOutr[] = {
    {"CST", xml::Kind::LeafInteger},
    {"vBC", xml::Kind::LeafInteger},
    {"pPIS", xml::Kind::LeafInteger},
    {"vPIS", xml::Kind::LeafInteger},
};

constexpr xml::Accessor kPIS[] = {
    {"PISAliq", xml::Kind::Child, &TXMLPISAliqType::nodeType},
    {"PISOutr", xml::Kind::Child, &TXMLPISOutrType::nodeType},
};

constexpr xml::Accessor kCOFINSAliq[] = {
    {"CST", xml::Kind::LeafInteger},
    {"vBC", xml::Kind::LeafInteger},
    {"pCOFINS", xml::Kind::LeafInteger},
    {"vCOFINS", xml::Kind::LeafInteger},
};

constexpr xml::Accessor kCOFINSOutr[] = {
    {"CST", xml::Kind::LeafInteger},
    {"vBC", xml::Kind::LeafInteger},
    {"pCOFINS", xml::Kind::LeafInteger},
    {"vCOFINS", xml::Kind::LeafInteger},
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

constexpr xml::Accessor kICMSTot[] = {
    {"vBC", xml::Kind::LeafText},    {"vICMS", xml::Kind::LeafText},
    {"vBCST", xml::Kind::LeafText},  {"vST", xml::Kind::LeafText},
    {"vProd", xml::Kind::LeafText},  {"vFrete", xml::Kind::LeafText},
    {"vSeg", xml::Kind::LeafText},   {"vDesc", xml::Kind::LeafText},
    {"vII", xml::Kind::LeafText},    {"vIPI", xml::Kind::LeafText},
    {"vPIS", xml::Kind::LeafText},   {"vCOFINS", xml::Kind::LeafText},
    {"vOutro", xml::Kind::LeafText}, {"vNF", xml::Kind::LeafText},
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
    {"nFat", xml::Kind::LeafInteger},
    {"vOrig", xml::Kind::LeafText},
};

constexpr xml::Accessor kCobr[] = {
    {"dup", xml::Kind::List, &TXMLDupType::nodeType},
    {"fat", xml::Kind::Child, &TXMLFatType::nodeType},
};

constexpr xml::Accessor kInfAdic[] = {
    {"infCpl", xml::Kind::LeafText},
};

constexpr xml::Accessor kIde[] = {
    {"cUF", xml::Kind::LeafInteger},     {"cNF", xml::Kind::LeafInteger},
    {"natOp", xml::Kind::LeafText},      {"indPag", xml::Kind::LeafInteger},
    {"mod", xml::Kind::LeafInteger},     {"serie", xml::Kind::LeafInteger},
    {"nNF", xml::Kind::LeafInteger},     {"dhEmi", xml::Kind::LeafText},
    {"dhSaiEnt", xml::Kind::LeafText},   {"tpNF", xml::Kind::LeafInteger},
    {"cMunFG", xml::Kind::LeafInteger},  {"tpImp", xml::Kind::LeafInteger},
    {"tpEmis", xml::Kind::LeafInteger},  {"cDV", xml::Kind::LeafInteger},
    {"tpAmb", xml::Kind::LeafInteger},   {"finNFe", xml::Kind::LeafInteger},
    {"procEmi", xml::Kind::LeafInteger}, {"verProc", xml::Kind::LeafText},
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
    {"xNome", xml::Kind::LeafText},
    {"xFant", xml::Kind::LeafText},
    {"enderEmit", xml::Kind::Child, &TXMLEnderEmitType::nodeType},
    {"IE", xml::Kind::LeafTextFromValue},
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
    {"xNome", xml::Kind::LeafText},
    {"enderDest", xml::Kind::Child, &TXMLEnderDestType::nodeType},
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
    {"infNFe", xml::Kind::List, &TXMLInfNFeType::nodeType},
    {"Signature", xml::Kind::Child, &TXMLSignatureType::nodeType, kNamespaceXmlDsig},
};

constexpr xml::Accessor kNfeProc[] = {
    {"xmlns", xml::Kind::AttributeText},
    {"versao", xml::Kind::AttributeText},
    {"NFe", xml::Kind::Child, &TXMLNFeType::nodeType},
    {"protNFe", xml::Kind::Child, &TXMLProtNFeType::nodeType},
};

} // namespace

const xml::NodeType TXMLCanonicalizationMethodType::nodeType{
    "TXMLCanonicalizationMethodType", "CanonicalizationMethod", kCanonicalizationMethod};
const xml::NodeType TXMLSignatureMethodType::nodeType{"TXMLSignatureMethodType", "SignatureMethod",
                                                      kSignatureMethod};
const xml::NodeType TXMLTransformType::nodeType{"TXMLTransformType", "Transform", kTransform};
const xml::NodeType TXMLTransformsType::nodeType{
    "TXMLTransformsType", "Transforms", {}, "Transform", &TXMLTransformType::nodeType};
const xml::NodeType TXMLDigestMethodType::nodeType{"TXMLDigestMethodType", "DigestMethod",
                                                   kDigestMethod};
const xml::NodeType TXMLReferenceType::nodeType{"TXMLReferenceType", "Reference", kReference};
const xml::NodeType TXMLSignedInfoType::nodeType{"TXMLSignedInfoType", "SignedInfo", kSignedInfo};
const xml::NodeType TXMLX509DataType::nodeType{"TXMLX509DataType", "X509Data", kX509Data};
const xml::NodeType TXMLKeyInfoType::nodeType{"TXMLKeyInfoType", "KeyInfo", kKeyInfo};
const xml::NodeType TXMLSignatureType::nodeType{"TXMLSignatureType", "Signature", kSignature};
const xml::NodeType TXMLInfProtType::nodeType{"TXMLInfProtType", "infProt", kInfProt};
const xml::NodeType TXMLProtNFeType::nodeType{"TXMLProtNFeType", "protNFe", kProtNFe};
const xml::NodeType TXMLICMS00Type::nodeType{"TXMLICMS00Type", "ICMS00", kICMS00};
const xml::NodeType TXMLICMS40Type::nodeType{"TXMLICMS40Type", "ICMS40", kICMS40};
const xml::NodeType TXMLICMS20Type::nodeType{"TXMLICMS20Type", "ICMS20", kICMS20};
const xml::NodeType TXMLICMS10Type::nodeType{"TXMLICMS10Type", "ICMS10", kICMS10};
const xml::NodeType TXMLICMS30Type::nodeType{"TXMLICMS30Type", "ICMS30", kICMS30};
const xml::NodeType TXMLICMS51Type::nodeType{"TXMLICMS51Type", "ICMS51", kICMS51};
const xml::NodeType TXMLICMS60Type::nodeType{"TXMLICMS60Type", "ICMS60", kICMS60};
const xml::NodeType TXMLICMS70Type::nodeType{"TXMLICMS70Type", "ICMS70", kICMS70};
const xml::NodeType TXMLICMS90Type::nodeType{"TXMLICMS90Type", "ICMS90", kICMS90};
const xml::NodeType TXMLICMSSN101Type::nodeType{"TXMLICMSSN101Type", "ICMSSN101", kICMSSN101};
const xml::NodeType TXMLICMSSN102Type::nodeType{"TXMLICMSSN102Type", "ICMSSN102", kICMSSN102};
const xml::NodeType TXMLICMSSN201Type::nodeType{"TXMLICMSSN201Type", "ICMSSN201", kICMSSN201};
const xml::NodeType TXMLICMSSN202Type::nodeType{"TXMLICMSSN202Type", "ICMSSN202", kICMSSN202};
const xml::NodeType TXMLICMSSN500Type::nodeType{"TXMLICMSSN500Type", "ICMSSN500", kICMSSN500};
const xml::NodeType TXMLICMSSN900Type::nodeType{"TXMLICMSSN900Type", "ICMSSN900", kICMSSN900};
const xml::NodeType TXMLICMSType::nodeType{"TXMLICMSType", "ICMS", kICMS};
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
const xml::NodeType TXMLICMSTotType::nodeType{"TXMLICMSTotType", "ICMSTot", kICMSTot};
const xml::NodeType TXMLTotalType::nodeType{"TXMLTotalType", "total", kTotal};
const xml::NodeType TXMLTransportaType::nodeType{"TXMLTransportaType", "transporta", kTransporta};
const xml::NodeType TXMLVeicTranspType::nodeType{"TXMLVeicTranspType", "veicTransp", kVeicTransp};
const xml::NodeType TXMLReboqueType::nodeType{"TXMLReboqueType", "reboque", kReboque};
const xml::NodeType TXMLVolType::nodeType{"TXMLVolType", "vol", kVol};
const xml::NodeType TXMLTranspType::nodeType{"TXMLTranspType", "transp", kTransp};
const xml::NodeType TXMLDupType::nodeType{"TXMLDupType", "dup", kDup};
const xml::NodeType TXMLFatType::nodeType{"TXMLFatType", "fat", kFat};
const xml::NodeType TXMLCobrType::nodeType{"TXMLCobrType", "cobr", kCobr};
const xml::NodeType TXMLInfAdicType::nodeType{"TXMLInfAdicType", "infAdic", kInfAdic};
const xml::NodeType TXMLIdeType::nodeType{"TXMLIdeType", "ide", kIde};
const xml::NodeType TXMLEnderEmitType::nodeType{"TXMLEnderEmitType", "enderEmit", kEnderEmit};
const xml::NodeType TXMLEmitType::nodeType{"TXMLEmitType", "emit", kEmit};
const xml::NodeType TXMLEnderDestType::nodeType{"TXMLEnderDestType", "enderDest", kEnderDest};
const xml::NodeType TXMLDestType::nodeType{"TXMLDestType", "dest", kDest};
const xml::NodeType TXMLEntregaType::nodeType{"TXMLEntregaType", "entrega", kEntrega};
const xml::NodeType TXMLInfNFeType::nodeType{"TXMLInfNFeType", "infNFe", kInfNFe};
const xml::NodeType TXMLNFeType::nodeType{"TXMLNFeType", "NFe", kNFe};
const xml::NodeType TXMLNfeProcType::nodeType{"TXMLNfeProcType", "nfeProc", kNfeProc};

TXMLNfeProcType GetNfeProcDistribuicaoBinding(xml::XmlDocument &document)
{
    return document.bindRoot<TXMLNfeProcType>(kNamespaceNFe);
}

} // namespace tarvo::nfe::distribuicao
