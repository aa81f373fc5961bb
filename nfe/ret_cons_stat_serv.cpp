/*
 * Describes the service status answers of two document families, NF-e and MDF-e, and binds each to
 * the root of a loaded document. Each family has its own field table, node type and binding
 * function, and shares no state with the other. A new field needs a row here and its accessors in
 * the header.
 */
#include "nfe/ret_cons_stat_serv.h"

#include "nfe/mdfe_document.h"
#include "nfe/nfe_xml_document.h"

namespace tarvo::nfe {

namespace {

using xml::Accessor;
using xml::Kind;

constexpr Accessor kRetConsStatServ[] = {
    {"xmlns", Kind::AttributeText}, {"versao", Kind::AttributeText}, {"tpAmb", Kind::LeafInteger},
    {"verAplic", Kind::LeafText},   {"cStat", Kind::LeafInteger},    {"xMotivo", Kind::LeafText},
    {"cUF", Kind::LeafInteger},     {"dhRecbto", Kind::LeafText},    {"tMed", Kind::LeafInteger},
};

// Unlike the NF-e table this one has no xmlns row, in step with its view, which has no accessor
// for it.
constexpr Accessor kRetConsStatServMDFe[] = {
    {"versao", Kind::AttributeText}, {"tpAmb", Kind::LeafInteger}, {"verAplic", Kind::LeafText},
    {"cStat", Kind::LeafInteger},    {"xMotivo", Kind::LeafText},  {"cUF", Kind::LeafInteger},
    {"dhRecbto", Kind::LeafText},    {"tMed", Kind::LeafInteger},
};

} // namespace

const xml::NodeType TXMLRetConsStatServ::nodeType{"TXMLRetConsStatServ", "retConsStatServ",
                                                  kRetConsStatServ};

TXMLRetConsStatServ GetRetConsStatServBinding(xml::XmlDocument &document)
{
    return document.bindRoot<TXMLRetConsStatServ>(kNamespaceNFe);
}

} // namespace tarvo::nfe

namespace tarvo::nfe {

const xml::NodeType TXMLRetConsStatServMDFeType::nodeType{
    "TXMLRetConsStatServMDFeType", "retConsStatServMDFe", kRetConsStatServMDFe};

TXMLRetConsStatServMDFeType GetRetConsStatServMDFeBinding(xml::XmlDocument &document)
{
    return document.bindRoot<TXMLRetConsStatServMDFeType>(kNamespaceMDFe);
}

} // namespace tarvo::nfe
