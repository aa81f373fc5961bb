/*
 * Binds the correction-letter event document to typed views by means of static tables. Each table
 * lists the attributes, text leaves and children of one element, and a nodeType joins it to its
 * class and element name. The getters and setters look a member up by its name, so a name has to
 * be spelled alike in the table and in the class. Reading starts at GetProcEventoNFeBinding and
 * goes down through child views.
 */
#include "nfe/modelo_carta_correcao.h"

#include "nfe/nfe_xml_document.h"

namespace tarvo::nfe::cce {

namespace {

using xml::Accessor;
using xml::Kind;

constexpr Accessor kDetEvento[] = {
    {"versao", Kind::AttributeText},
    {"descEvento", Kind::LeafText},
    {"xCorrecao", Kind::LeafText},
    {"xCondUso", Kind::LeafText},
};

// One table serves the infEvento under evento and the one under retEvento, so a member added here
// becomes known to both.
constexpr Accessor kInfEvento[] = {
    {"Id", Kind::AttributeText},     {"cOrgao", Kind::LeafText},
    {"tpAmb", Kind::LeafText},       {"CNPJ", Kind::LeafText},
    {"chNFe", Kind::LeafText},       {"dhEvento", Kind::LeafText},
    {"tpEvento", Kind::LeafText},    {"nSeqEvento", Kind::LeafText},
    {"verEvento", Kind::LeafText},   {"detEvento", Kind::Child, &TXMLDetEventoType::nodeType},
    {"verAplic", Kind::LeafText},    {"cStat", Kind::LeafText},
    {"xMotivo", Kind::LeafText},     {"xEvento", Kind::LeafText},
    {"CNPJDest", Kind::LeafText},    {"emailDest", Kind::LeafText},
    {"dhRegEvento", Kind::LeafText}, {"nProt", Kind::LeafText},
};

// Signature carries its own namespace because XML-DSig elements lie outside the NF-e namespace
// given to bindRoot.
constexpr Accessor kEvento[] = {
    {"versao", Kind::AttributeText},
    {"infEvento", Kind::Child, &TXMLInfEventoType::nodeType},
    {"Signature", Kind::Child, &TXMLSignatureType::nodeType, kNamespaceXmlDsig},
};

constexpr Accessor kRetEvento[] = {
    {"versao", Kind::AttributeText},
    {"infEvento", Kind::Child, &TXMLInfEventoType::nodeType},
};

constexpr Accessor kProcEventoNFe[] = {
    {"versao", Kind::AttributeText},
    {"evento", Kind::Child, &TXMLEventoType::nodeType},
    {"retEvento", Kind::Child, &TXMLRetEventoType::nodeType},
};

} // namespace

// The tables above hold only the addresses of these objects, so the order of the definitions here
// does not matter.
const xml::NodeType TXMLDetEventoType::nodeType{"TXMLDetEventoType", "detEvento", kDetEvento};
const xml::NodeType TXMLInfEventoType::nodeType{"TXMLInfEventoType", "infEvento", kInfEvento};
const xml::NodeType TXMLEventoType::nodeType{"TXMLEventoType", "evento", kEvento};
const xml::NodeType TXMLRetEventoType::nodeType{"TXMLRetEventoType", "retEvento", kRetEvento};
const xml::NodeType TXMLProcEventoNFeType::nodeType{"TXMLProcEventoNFeType", "procEventoNFe",
                                                    kProcEventoNFe};

TXMLProcEventoNFeType GetProcEventoNFeBinding(xml::XmlDocument &document)
{
    return document.bindRoot<TXMLProcEventoNFeType>(kNamespaceNFe);
}

} // namespace tarvo::nfe::cce
