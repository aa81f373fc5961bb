#include "nfe/nfe_proc_binding.h"

#include "nfe/nfe_xml_document.h"

namespace tarvo::nfe::distribuicao {

namespace {

using xml::Accessor;
using xml::Kind;

constexpr Accessor kIde[] = {
    {"nNF", Kind::LeafInteger},   {"serie", Kind::LeafInteger}, {"dhEmi", Kind::LeafText},
    {"dhSaiEnt", Kind::LeafText}, {"tpNF", Kind::LeafInteger},
};

constexpr Accessor kEnder[] = {
    {"UF", Kind::LeafText},
};

constexpr Accessor kEmit[] = {
    {"CNPJ", Kind::LeafText},
    {"xNome", Kind::LeafText},
    {"enderEmit", Kind::Child, &TXMLEnderEmitType::nodeType},
};

constexpr Accessor kDest[] = {
    {"CNPJ", Kind::LeafText},
    {"xNome", Kind::LeafText},
    {"enderDest", Kind::Child, &TXMLEnderDestType::nodeType},
};

constexpr Accessor kICMSTot[] = {
    {"vBC", Kind::LeafText},    {"vICMS", Kind::LeafText}, {"vBCST", Kind::LeafText},
    {"vST", Kind::LeafText},    {"vProd", Kind::LeafText}, {"vFrete", Kind::LeafText},
    {"vSeg", Kind::LeafText},   {"vDesc", Kind::LeafText}, {"vII", Kind::LeafText},
    {"vIPI", Kind::LeafText},   {"vPIS", Kind::LeafText},  {"vCOFINS", Kind::LeafText},
    {"vOutro", Kind::LeafText}, {"vNF", Kind::LeafText},
};

constexpr Accessor kTotal[] = {
    {"ICMSTot", Kind::Child, &TXMLICMSTotType::nodeType},
};

constexpr Accessor kInfNFe[] = {
    {"ide", Kind::Child, &TXMLIdeType::nodeType},
    {"emit", Kind::Child, &TXMLEmitType::nodeType},
    {"dest", Kind::Child, &TXMLDestType::nodeType},
    {"total", Kind::Child, &TXMLTotalType::nodeType},
};

constexpr Accessor kNFe[] = {
    {"infNFe", Kind::List, &TXMLInfNFeType::nodeType},
};

constexpr Accessor kInfProt[] = {
    {"chNFe", Kind::LeafText},
    {"nProt", Kind::LeafText},
    {"xMotivo", Kind::LeafText},
};

constexpr Accessor kProtNFe[] = {
    {"infProt", Kind::Child, &TXMLInfProtType::nodeType},
};

constexpr Accessor kNfeProc[] = {
    {"NFe", Kind::Child, &TXMLNFeType::nodeType},
    {"protNFe", Kind::Child, &TXMLProtNFeType::nodeType},
};

} // namespace

const xml::NodeType TXMLIdeType::nodeType{"TXMLIdeType", "ide", kIde};
const xml::NodeType TXMLEnderEmitType::nodeType{"TXMLEnderEmitType", "enderEmit", kEnder};
const xml::NodeType TXMLEmitType::nodeType{"TXMLEmitType", "emit", kEmit};
const xml::NodeType TXMLEnderDestType::nodeType{"TXMLEnderDestType", "enderDest", kEnder};
const xml::NodeType TXMLDestType::nodeType{"TXMLDestType", "dest", kDest};
const xml::NodeType TXMLICMSTotType::nodeType{"TXMLICMSTotType", "ICMSTot", kICMSTot};
const xml::NodeType TXMLTotalType::nodeType{"TXMLTotalType", "total", kTotal};
const xml::NodeType TXMLInfNFeType::nodeType{"TXMLInfNFeType", "infNFe", kInfNFe};
const xml::NodeType TXMLNFeType::nodeType{"TXMLNFeType", "NFe", kNFe};
const xml::NodeType TXMLInfProtType::nodeType{"TXMLInfProtType", "infProt", kInfProt};
const xml::NodeType TXMLProtNFeType::nodeType{"TXMLProtNFeType", "protNFe", kProtNFe};
const xml::NodeType TXMLNfeProcType::nodeType{"TXMLNfeProcType", "nfeProc", kNfeProc};

TXMLNfeProcType GetNfeProcDistribuicaoBinding(xml::XmlDocument &document)
{
    return document.bindRoot<TXMLNfeProcType>(kNamespaceNFe);
}

} // namespace tarvo::nfe::distribuicao
