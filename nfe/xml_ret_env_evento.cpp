#include "nfe/xml_ret_env_evento.h"

#include "nfe/nfe_xml_document.h"

namespace tarvo::nfe {

namespace {

using xml::Accessor;
using xml::Kind;

constexpr Accessor kInfEvento[] = {
    {"tpAmb", Kind::LeafInteger},      {"verAplic", Kind::LeafText},
    {"cOrgao", Kind::LeafInteger},     {"cStat", Kind::LeafInteger},
    {"xMotivo", Kind::LeafText},       {"chNFe", Kind::LeafText},
    {"tpEvento", Kind::LeafInteger},   {"xEvento", Kind::LeafText},
    {"nSeqEvento", Kind::LeafInteger}, {"CNPJDest", Kind::LeafText},
    {"emailDest", Kind::LeafText},     {"dhRegEvento", Kind::LeafText},
    {"nProt", Kind::LeafText},
};

constexpr Accessor kRetEvento[] = {
    {"versao", Kind::AttributeText},
    {"infEvento", Kind::Child, &TXMLInfEventoType::nodeType},
};

constexpr Accessor kRetEnvEvento[] = {
    {"versao", Kind::AttributeText}, {"idLote", Kind::LeafInteger},
    {"tpAmb", Kind::LeafInteger},    {"verAplic", Kind::LeafText},
    {"cOrgao", Kind::LeafInteger},   {"cStat", Kind::LeafInteger},
    {"xMotivo", Kind::LeafText},     {"retEvento", Kind::Child, &TXMLRetEventoType::nodeType},
};

} // namespace

const xml::NodeType TXMLInfEventoType::nodeType{"TXMLInfEventoType", "infEvento", kInfEvento};
const xml::NodeType TXMLRetEventoType::nodeType{"TXMLRetEventoType", "retEvento", kRetEvento};
const xml::NodeType TXMLRetEnvEventoType::nodeType{"TXMLRetEnvEventoType", "retEnvEvento",
                                                   kRetEnvEvento};

TXMLRetEnvEventoType GetRetEnvEventoBinding(xml::XmlDocument &document)
{
    return document.bindRoot<TXMLRetEnvEventoType>(kNamespaceNFe);
}

} // namespace tarvo::nfe
