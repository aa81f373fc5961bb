/*
 * Describes, as constant tables, how the elements of a distributed nfeProc document map to typed
 * nodes. Each table lists the members of one element with the kind of access, and for nested
 * elements the address of the child's nodeType, so the tables together form a tree.
 * GetNfeProcDistribuicaoBinding binds the root, and the levels below are described by following
 * those addresses. An element read through these types needs a row in its parent's table and a
 * nodeType of its own.
 */
#include "nfe/nfe_proc_binding.h"

#include "nfe/nfe_xml_document.h"

namespace tarvo::nfe::distribuicao {

namespace {

// Amounts and rates are bound as text, so the digits of the XML reach the reader without passing
// through a floating-point value. Only the two base-calculation modes are integers.
constexpr xml::Accessor kICMS10[] = {
    {"orig", xml::Kind::LeafText},       {"CST", xml::Kind::LeafText},
    {"modBC", xml::Kind::LeafInteger},   {"vBC", xml::Kind::LeafText},
    {"pICMS", xml::Kind::LeafText},      {"vICMS", xml::Kind::LeafText},
    {"modBCST", xml::Kind::LeafInteger}, {"pMVAST", xml::Kind::LeafText},
    {"pRedBCST", xml::Kind::LeafText},   {"vBCST", xml::Kind::LeafText},
    {"pICMSST", xml::Kind::LeafText},    {"vICMSST", xml::Kind::LeafText},
};

// An item's ICMS element holds one of these groups, chosen by its tax situation, so a reader has
// to find out which one is present before using its values.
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

// Codes such as cEAN and NCM are text because a leading zero is part of them: NCM 01012100 read as
// a number would come out as 1012100. A CFOP never begins with zero, so an integer loses nothing.
constexpr xml::Accessor kProd[] = {
    {"cProd", xml::Kind::LeafText},   {"cEAN", xml::Kind::LeafText},
    {"xProd", xml::Kind::LeafText},   {"NCM", xml::Kind::LeafText},
    {"CFOP", xml::Kind::LeafInteger}, {"uCom", xml::Kind::LeafText},
    {"qCom", xml::Kind::LeafText},    {"vUnCom", xml::Kind::LeafText},
    {"vProd", xml::Kind::LeafText},   {"cEANTrib", xml::Kind::LeafText},
    {"uTrib", xml::Kind::LeafText},   {"qTrib", xml::Kind::LeafText},
    {"vUnTrib", xml::Kind::LeafText}, {"indTot", xml::Kind::LeafInteger},
};

constexpr xml::Accessor kImposto[] = {
    {"ICMS", xml::Kind::Child, &TXMLICMSType::nodeType},
    {"IPI", xml::Kind::Child, &TXMLIPIType::nodeType},
    {"PIS", xml::Kind::Child, &TXMLPISType::nodeType},
    {"COFINS", xml::Kind::Child, &TXMLCOFINSType::nodeType},
};

// nItem is an attribute of det, not a child element, and so needs the attribute kind.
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

constexpr xml::Accessor kFat[] = {
    {"nFat", xml::Kind::LeafInteger},
    {"vOrig", xml::Kind::LeafText},
};

// dup is a list because an invoice may be billed in several instalments, while fat occurs at most
// once.
constexpr xml::Accessor kCobr[] = {
    {"dup", xml::Kind::List, &TXMLDupType::nodeType},
    {"fat", xml::Kind::Child, &TXMLFatType::nodeType},
};

// Integer kinds drop leading zeros: a cNF of 00012345 reads as 12345, so it has to be padded to
// eight digits again before it is compared with an access key. The date-times stay text and keep
// their UTC offset.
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

constexpr xml::Accessor kEmit[] = {
    {"CNPJ", xml::Kind::LeafText},
    {"xNome", xml::Kind::LeafText},
    {"xFant", xml::Kind::LeafText},
    {"enderEmit", xml::Kind::Child, &TXMLEnderEmitType::nodeType},
    {"IE", xml::Kind::LeafTextFromValue},
};

// Id and versao are attributes of infNFe. det is the repeating member here, one for each invoice
// item; the other elements are single.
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

// Signature belongs to the XML signature namespace, not to that of the NF-e, so its row names the
// namespace explicitly; without it the lookup would not match the element.
constexpr xml::Accessor kNFe[] = {
    {"xmlns", xml::Kind::AttributeText},
    {"infNFe", xml::Kind::List, &TXMLInfNFeType::nodeType},
    {"Signature", xml::Kind::Child, &TXMLSignatureType::nodeType, kNamespaceXmlDsig},
};

// The root pairs the invoice itself with protNFe, the authorisation protocol.
constexpr xml::Accessor kNfeProc[] = {
    {"xmlns", xml::Kind::AttributeText},
    {"versao", xml::Kind::AttributeText},
    {"NFe", xml::Kind::Child, &TXMLNFeType::nodeType},
    {"protNFe", xml::Kind::Child, &TXMLProtNFeType::nodeType},
};

} // namespace

// Each definition joins a type name, an element name and its table. The element name has to equal
// the one in the parent's table, as det does in kInfNFe and here. The tables above can point to
// these objects before they are defined, because the address of a static object is a constant.
const xml::NodeType TXMLICMS10Type::nodeType{"TXMLICMS10Type", "ICMS10", kICMS10};
const xml::NodeType TXMLICMSType::nodeType{"TXMLICMSType", "ICMS", kICMS};
const xml::NodeType TXMLProdType::nodeType{"TXMLProdType", "prod", kProd};
const xml::NodeType TXMLImpostoType::nodeType{"TXMLImpostoType", "imposto", kImposto};
const xml::NodeType TXMLDetType::nodeType{"TXMLDetType", "det", kDet};
const xml::NodeType TXMLICMSTotType::nodeType{"TXMLICMSTotType", "ICMSTot", kICMSTot};
const xml::NodeType TXMLTotalType::nodeType{"TXMLTotalType", "total", kTotal};
const xml::NodeType TXMLFatType::nodeType{"TXMLFatType", "fat", kFat};
const xml::NodeType TXMLCobrType::nodeType{"TXMLCobrType", "cobr", kCobr};
const xml::NodeType TXMLIdeType::nodeType{"TXMLIdeType", "ide", kIde};
const xml::NodeType TXMLEmitType::nodeType{"TXMLEmitType", "emit", kEmit};
const xml::NodeType TXMLInfNFeType::nodeType{"TXMLInfNFeType", "infNFe", kInfNFe};
const xml::NodeType TXMLNFeType::nodeType{"TXMLNFeType", "NFe", kNFe};
const xml::NodeType TXMLNfeProcType::nodeType{"TXMLNfeProcType", "nfeProc", kNfeProc};

// The entry point: the root is bound in the NF-e namespace, and the caller goes down from the
// returned node.
TXMLNfeProcType GetNfeProcDistribuicaoBinding(xml::XmlDocument &document)
{
    return document.bindRoot<TXMLNfeProcType>(kNamespaceNFe);
}

} // namespace tarvo::nfe::distribuicao
