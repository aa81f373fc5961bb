#include "nfe/xml_nfe_proc_assinatura.h"

namespace tarvo::nfe::proc {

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

} // namespace tarvo::nfe::proc
