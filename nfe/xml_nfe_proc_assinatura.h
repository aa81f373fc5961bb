#pragma once

// The invoice's XML signature and the authority's authorisation protocol in the processed NF-e
// binding (xml_nfe_proc.h).

#include "framework/xml/xml_node.h"

#include <QString>

namespace tarvo::nfe::proc {

class TXMLCanonicalizationMethodType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString Algorithm() const { return readText("Algorithm"); }
    void setAlgorithm(const QString &v) const { write("Algorithm", v); }
};

class TXMLSignatureMethodType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString Algorithm() const { return readText("Algorithm"); }
    void setAlgorithm(const QString &v) const { write("Algorithm", v); }
};

class TXMLTransformType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString Algorithm() const { return readText("Algorithm"); }
    void setAlgorithm(const QString &v) const { write("Algorithm", v); }
};

// The element is the list of its Transform items.
class TXMLTransformsType : public xml::Collection<TXMLTransformType> {
public:
    static const xml::NodeType nodeType;
    using Collection::Collection;
};

class TXMLDigestMethodType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString Algorithm() const { return readText("Algorithm"); }
    void setAlgorithm(const QString &v) const { write("Algorithm", v); }
};

class TXMLReferenceType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString URI() const { return readText("URI"); }
    TXMLTransformsType Transforms() const { return child<TXMLTransformsType>("Transforms"); }
    TXMLDigestMethodType DigestMethod() const
    {
        return child<TXMLDigestMethodType>("DigestMethod");
    }
    QString DigestValue() const { return readText("DigestValue"); }
    void setURI(const QString &v) const { write("URI", v); }
    void setDigestValue(const QString &v) const { write("DigestValue", v); }
};

class TXMLSignedInfoType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    TXMLCanonicalizationMethodType CanonicalizationMethod() const
    {
        return child<TXMLCanonicalizationMethodType>("CanonicalizationMethod");
    }
    TXMLSignatureMethodType SignatureMethod() const
    {
        return child<TXMLSignatureMethodType>("SignatureMethod");
    }
    TXMLReferenceType Reference() const { return child<TXMLReferenceType>("Reference"); }
};

class TXMLX509DataType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString X509Certificate() const { return readText("X509Certificate"); }
    void setX509Certificate(const QString &v) const { write("X509Certificate", v); }
};

class TXMLKeyInfoType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    TXMLX509DataType X509Data() const { return child<TXMLX509DataType>("X509Data"); }
};

// In the XML signature namespace; its children are looked up in the same namespace.
class TXMLSignatureType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString xmlns() const { return readText("xmlns"); }
    TXMLSignedInfoType SignedInfo() const { return child<TXMLSignedInfoType>("SignedInfo"); }
    QString SignatureValue() const { return readText("SignatureValue"); }
    TXMLKeyInfoType KeyInfo() const { return child<TXMLKeyInfoType>("KeyInfo"); }
    void setXmlns(const QString &v) const { write("xmlns", v); }
    void setSignatureValue(const QString &v) const { write("SignatureValue", v); }
};

class TXMLInfProtType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString xmlns() const { return readText("xmlns"); }
    int tpAmb() const { return readInteger("tpAmb"); }
    QString verAplic() const { return readText("verAplic"); }
    QString chNFe() const { return readText("chNFe"); }
    QString dhRecbto() const { return readText("dhRecbto"); }
    QString nProt() const { return readText("nProt"); }
    QString digVal() const { return readText("digVal"); }
    int cStat() const { return readInteger("cStat"); }
    QString xMotivo() const { return readText("xMotivo"); }
    void setXmlns(const QString &v) const { write("xmlns", v); }
    void setTpAmb(int v) const { write("tpAmb", v); }
    void setVerAplic(const QString &v) const { write("verAplic", v); }
    void setChNFe(const QString &v) const { write("chNFe", v); }
    void setDhRecbto(const QString &v) const { write("dhRecbto", v); }
    void setNProt(const QString &v) const { write("nProt", v); }
    void setDigVal(const QString &v) const { write("digVal", v); }
    void setCStat(int v) const { write("cStat", v); }
    void setXMotivo(const QString &v) const { write("xMotivo", v); }
};

class TXMLProtNFeType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString versao() const { return readText("versao"); }
    TXMLInfProtType infProt() const { return child<TXMLInfProtType>("infProt"); }
    void setVersao(const QString &v) const { write("versao", v); }
};

} // namespace tarvo::nfe::proc
