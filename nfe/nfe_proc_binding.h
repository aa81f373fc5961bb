#pragma once

// The distribution document (nfeProc) read back through typed views for the Velnora portal
// posting. Its own namespace, so that the processed-NF-e binding of goods receipt
// (xml_nfe_proc.h) can carry the same class names beside it. Against that binding: NFe hosts its
// infNFe children as a list, cobr is an ordinary element with a dup list and a fat child, and a
// few layout fields of the older documents are absent.
//
//     const TXMLNfeProcType proc = GetNfeProcDistribuicaoBinding(dm.XMLVelnora);
//     const TXMLInfNFeType inf = proc.NFe().infNFe().item(0);
//     const int numero = inf.ide().nNF();
//
// A missing element reads as an empty text (the engine's auto-create); an integer leaf that is
// empty or not a 32-bit number throws a conversion error. Tax codes, NCM and some amounts of the
// ICMS groups and of PIS and COFINS are integers here; keys, protocol numbers, CNPJs, state
// registrations and product codes stay text so that their zeros and length survive.

#include "framework/xml/xml_document.h"
#include "framework/xml/xml_node.h"

#include <QString>

namespace tarvo::nfe::distribuicao {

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

class TXMLICMS00Type : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    int orig() const { return readInteger("orig"); }
    int CST() const { return readInteger("CST"); }
    int modBC() const { return readInteger("modBC"); }
    QString vBC() const { return readText("vBC"); }
    QString pICMS() const { return readText("pICMS"); }
    QString vICMS() const { return readText("vICMS"); }
    void setOrig(int v) const { write("orig", v); }
    void setCST(int v) const { write("CST", v); }
    void setModBC(int v) const { write("modBC", v); }
    void setVBC(const QString &v) const { write("vBC", v); }
    void setPICMS(const QString &v) const { write("pICMS", v); }
    void setVICMS(const QString &v) const { write("vICMS", v); }
};

class TXMLICMS40Type : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    int orig() const { return readInteger("orig"); }
    int CST() const { return readInteger("CST"); }
    void setOrig(int v) const { write("orig", v); }
    void setCST(int v) const { write("CST", v); }
};

class TXMLICMS20Type : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    int orig() const { return readInteger("orig"); }
    int CST() const { return readInteger("CST"); }
    int modBC() const { return readInteger("modBC"); }
    QString pRedBC() const { return readText("pRedBC"); }
    QString vBC() const { return readText("vBC"); }
    QString pICMS() const { return readText("pICMS"); }
    QString vICMS() const { return readText("vICMS"); }
    void setOrig(int v) const { write("orig", v); }
    void setCST(int v) const { write("CST", v); }
    void setModBC(int v) const { write("modBC", v); }
    void setPRedBC(const QString &v) const { write("pRedBC", v); }
    void setVBC(const QString &v) const { write("vBC", v); }
    void setPICMS(const QString &v) const { write("pICMS", v); }
    void setVICMS(const QString &v) const { write("vICMS", v); }
};

class TXMLICMS10Type : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    int orig() const { return readInteger("orig"); }
    int CST() const { return readInteger("CST"); }
    int modBC() const { return readInteger("modBC"); }
    int vBC() const { return readInteger("vBC"); }
    int pICMS() const { return readInteger("pICMS"); }
    int vICMS() const { return readInteger("vICMS"); }
    int modBCST() const { return readInteger("modBCST"); }
    int pMVAST() const { return readInteger("pMVAST"); }
    int pRedBCST() const { return readInteger("pRedBCST"); }
    int vBCST() const { return readInteger("vBCST"); }
    int pICMSST() const { return readInteger("pICMSST"); }
    int vICMSST() const { return readInteger("vICMSST"); }
    void setOrig(int v) const { write("orig", v); }
    void setCST(int v) const { write("CST", v); }
    void setModBC(int v) const { write("modBC", v); }
    void setVBC(int v) const { write("vBC", v); }
    void setPICMS(int v) const { write("pICMS", v); }
    void setVICMS(int v) const { write("vICMS", v); }
    void setModBCST(int v) const { write("modBCST", v); }
    void setPMVAST(int v) const { write("pMVAST", v); }
    void setPRedBCST(int v) const { write("pRedBCST", v); }
    void setVBCST(int v) const { write("vBCST", v); }
    void setPICMSST(int v) const { write("pICMSST", v); }
    void setVICMSST(int v) const { write("vICMSST", v); }
};

class TXMLICMS30Type : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    int orig() const { return readInteger("orig"); }
    int CST() const { return readInteger("CST"); }
    int modBCST() const { return readInteger("modBCST"); }
    int pMVAST() const { return readInteger("pMVAST"); }
    int pRedBCST() const { return readInteger("pRedBCST"); }
    int vBCST() const { return readInteger("vBCST"); }
    int pICMSST() const { return readInteger("pICMSST"); }
    int vICMSST() const { return readInteger("vICMSST"); }
    void setOrig(int v) const { write("orig", v); }
    void setCST(int v) const { write("CST", v); }
    void setModBCST(int v) const { write("modBCST", v); }
    void setPMVAST(int v) const { write("pMVAST", v); }
    void setPRedBCST(int v) const { write("pRedBCST", v); }
    void setVBCST(int v) const { write("vBCST", v); }
    void setPICMSST(int v) const { write("pICMSST", v); }
    void setVICMSST(int v) const { write("vICMSST", v); }
};

class TXMLICMS51Type : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    int orig() const { return readInteger("orig"); }
    int CST() const { return readInteger("CST"); }
    int modBC() const { return readInteger("modBC"); }
    int pRedBC() const { return readInteger("pRedBC"); }
    int vBC() const { return readInteger("vBC"); }
    int pICMS() const { return readInteger("pICMS"); }
    int vICMS() const { return readInteger("vICMS"); }
    void setOrig(int v) const { write("orig", v); }
    void setCST(int v) const { write("CST", v); }
    void setModBC(int v) const { write("modBC", v); }
    void setPRedBC(int v) const { write("pRedBC", v); }
    void setVBC(int v) const { write("vBC", v); }
    void setPICMS(int v) const { write("pICMS", v); }
    void setVICMS(int v) const { write("vICMS", v); }
};

class TXMLICMS60Type : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    int orig() const { return readInteger("orig"); }
    int CST() const { return readInteger("CST"); }
    int vBCST() const { return readInteger("vBCST"); }
    int vICMSST() const { return readInteger("vICMSST"); }
    void setOrig(int v) const { write("orig", v); }
    void setCST(int v) const { write("CST", v); }
    void setVBCST(int v) const { write("vBCST", v); }
    void setVICMSST(int v) const { write("vICMSST", v); }
};

class TXMLICMS70Type : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    int orig() const { return readInteger("orig"); }
    int CST() const { return readInteger("CST"); }
    int modBC() const { return readInteger("modBC"); }
    int pRedBC() const { return readInteger("pRedBC"); }
    int vBC() const { return readInteger("vBC"); }
    int pICMS() const { return readInteger("pICMS"); }
    int vICMS() const { return readInteger("vICMS"); }
    int modBCST() const { return readInteger("modBCST"); }
    int pMVAST() const { return readInteger("pMVAST"); }
    int pRedBCST() const { return readInteger("pRedBCST"); }
    int vBCST() const { return readInteger("vBCST"); }
    int pICMSST() const { return readInteger("pICMSST"); }
    int vICMSST() const { return readInteger("vICMSST"); }
    void setOrig(int v) const { write("orig", v); }
    void setCST(int v) const { write("CST", v); }
    void setModBC(int v) const { write("modBC", v); }
    void setPRedBC(int v) const { write("pRedBC", v); }
    void setVBC(int v) const { write("vBC", v); }
    void setPICMS(int v) const { write("pICMS", v); }
    void setVICMS(int v) const { write("vICMS", v); }
    void setModBCST(int v) const { write("modBCST", v); }
    void setPMVAST(int v) const { write("pMVAST", v); }
    void setPRedBCST(int v) const { write("pRedBCST", v); }
    void setVBCST(int v) const { write("vBCST", v); }
    void setPICMSST(int v) const { write("pICMSST", v); }
    void setVICMSST(int v) const { write("vICMSST", v); }
};

class TXMLICMS90Type : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    int orig() const { return readInteger("orig"); }
    int CST() const { return readInteger("CST"); }
    int modBC() const { return readInteger("modBC"); }
    int pRedBC() const { return readInteger("pRedBC"); }
    int vBC() const { return readInteger("vBC"); }
    int pICMS() const { return readInteger("pICMS"); }
    int vICMS() const { return readInteger("vICMS"); }
    int modBCST() const { return readInteger("modBCST"); }
    int pMVAST() const { return readInteger("pMVAST"); }
    int pRedBCST() const { return readInteger("pRedBCST"); }
    int vBCST() const { return readInteger("vBCST"); }
    int pICMSST() const { return readInteger("pICMSST"); }
    int vICMSST() const { return readInteger("vICMSST"); }
    void setOrig(int v) const { write("orig", v); }
    void setCST(int v) const { write("CST", v); }
    void setModBC(int v) const { write("modBC", v); }
    void setPRedBC(int v) const { write("pRedBC", v); }
    void setVBC(int v) const { write("vBC", v); }
    void setPICMS(int v) const { write("pICMS", v); }
    void setVICMS(int v) const { write("vICMS", v); }
    void setModBCST(int v) const { write("modBCST", v); }
    void setPMVAST(int v) const { write("pMVAST", v); }
    void setPRedBCST(int v) const { write("pRedBCST", v); }
    void setVBCST(int v) const { write("vBCST", v); }
    void setPICMSST(int v) const { write("pICMSST", v); }
    void setVICMSST(int v) const { write("vICMSST", v); }
};

class TXMLICMSSN101Type : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    int orig() const { return readInteger("orig"); }
    int CSOSN() const { return readInteger("CSOSN"); }
    int pCredSN() const { return readInteger("pCredSN"); }
    int vCredICMSSN() const { return readInteger("vCredICMSSN"); }
    void setOrig(int v) const { write("orig", v); }
    void setCSOSN(int v) const { write("CSOSN", v); }
    void setPCredSN(int v) const { write("pCredSN", v); }
    void setVCredICMSSN(int v) const { write("vCredICMSSN", v); }
};

class TXMLICMSSN102Type : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    int orig() const { return readInteger("orig"); }
    int CSOSN() const { return readInteger("CSOSN"); }
    void setOrig(int v) const { write("orig", v); }
    void setCSOSN(int v) const { write("CSOSN", v); }
};

class TXMLICMSSN201Type : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    int orig() const { return readInteger("orig"); }
    int CSOSN() const { return readInteger("CSOSN"); }
    int modBCST() const { return readInteger("modBCST"); }
    QString pMVAST() const { return readText("pMVAST"); }
    QString pRedBCST() const { return readText("pRedBCST"); }
    QString vBCST() const { return readText("vBCST"); }
    QString pICMSST() const { return readText("pICMSST"); }
    QString vICMSST() const { return readText("vICMSST"); }
    int pCredSN() const { return readInteger("pCredSN"); }
    int vCredICMSSN() const { return readInteger("vCredICMSSN"); }
    void setOrig(int v) const { write("orig", v); }
    void setCSOSN(int v) const { write("CSOSN", v); }
    void setModBCST(int v) const { write("modBCST", v); }
    void setPMVAST(const QString &v) const { write("pMVAST", v); }
    void setPRedBCST(const QString &v) const { write("pRedBCST", v); }
    void setVBCST(const QString &v) const { write("vBCST", v); }
    void setPICMSST(const QString &v) const { write("pICMSST", v); }
    void setVICMSST(const QString &v) const { write("vICMSST", v); }
    void setPCredSN(int v) const { write("pCredSN", v); }
    void setVCredICMSSN(int v) const { write("vCredICMSSN", v); }
};

class TXMLICMSSN202Type : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    int orig() const { return readInteger("orig"); }
    int CSOSN() const { return readInteger("CSOSN"); }
    int modBCST() const { return readInteger("modBCST"); }
    QString pMVAST() const { return readText("pMVAST"); }
    QString pRedBCST() const { return readText("pRedBCST"); }
    QString vBCST() const { return readText("vBCST"); }
    QString pICMSST() const { return readText("pICMSST"); }
    QString vICMSST() const { return readText("vICMSST"); }
    void setOrig(int v) const { write("orig", v); }
    void setCSOSN(int v) const { write("CSOSN", v); }
    void setModBCST(int v) const { write("modBCST", v); }
    void setPMVAST(const QString &v) const { write("pMVAST", v); }
    void setPRedBCST(const QString &v) const { write("pRedBCST", v); }
    void setVBCST(const QString &v) const { write("vBCST", v); }
    void setPICMSST(const QString &v) const { write("pICMSST", v); }
    void setVICMSST(const QString &v) const { write("vICMSST", v); }
};

class TXMLICMSSN500Type : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    int orig() const { return readInteger("orig"); }
    int CSOSN() const { return readInteger("CSOSN"); }
    QString vBCST() const { return readText("vBCST"); }
    QString pICMSST() const { return readText("pICMSST"); }
    void setOrig(int v) const { write("orig", v); }
    void setCSOSN(int v) const { write("CSOSN", v); }
    void setVBCST(const QString &v) const { write("vBCST", v); }
    void setPICMSST(const QString &v) const { write("pICMSST", v); }
};

// Its modBC is text, unlike the other groups'.
class TXMLICMSSN900Type : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    int orig() const { return readInteger("orig"); }
    int CSOSN() const { return readInteger("CSOSN"); }
    QString modBC() const { return readText("modBC"); }
    QString pRedBC() const { return readText("pRedBC"); }
    QString vBC() const { return readText("vBC"); }
    QString pICMS() const { return readText("pICMS"); }
    QString vICMS() const { return readText("vICMS"); }
    int modBCST() const { return readInteger("modBCST"); }
    QString pMVAST() const { return readText("pMVAST"); }
    QString pRedBCST() const { return readText("pRedBCST"); }
    QString vBCST() const { return readText("vBCST"); }
    QString pICMSST() const { return readText("pICMSST"); }
    QString vICMSST() const { return readText("vICMSST"); }
    QString pCredSN() const { return readText("pCredSN"); }
    QString vCredICMSSN() const { return readText("vCredICMSSN"); }
    void setOrig(int v) const { write("orig", v); }
    void setCSOSN(int v) const { write("CSOSN", v); }
    void setModBC(const QString &v) const { write("modBC", v); }
    void setPRedBC(const QString &v) const { write("pRedBC", v); }
    void setVBC(const QString &v) const { write("vBC", v); }
    void setPICMS(const QString &v) const { write("pICMS", v); }
    void setVICMS(const QString &v) const { write("vICMS", v); }
    void setModBCST(int v) const { write("modBCST", v); }
    void setPMVAST(const QString &v) const { write("pMVAST", v); }
    void setPRedBCST(const QString &v) const { write("pRedBCST", v); }
    void setVBCST(const QString &v) const { write("vBCST", v); }
    void setPICMSST(const QString &v) const { write("pICMSST", v); }
    void setVICMSST(const QString &v) const { write("vICMSST", v); }
    void setPCredSN(const QString &v) const { write("pCredSN", v); }
    void setVCredICMSSN(const QString &v) const { write("vCredICMSSN", v); }
};

class TXMLICMSType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    TXMLICMS00Type ICMS00() const { return child<TXMLICMS00Type>("ICMS00"); }
    TXMLICMS40Type ICMS40() const { return child<TXMLICMS40Type>("ICMS40"); }
    TXMLICMS20Type ICMS20() const { return child<TXMLICMS20Type>("ICMS20"); }
    TXMLICMS10Type ICMS10() const { return child<TXMLICMS10Type>("ICMS10"); }
    TXMLICMS30Type ICMS30() const { return child<TXMLICMS30Type>("ICMS30"); }
    TXMLICMS51Type ICMS51() const { return child<TXMLICMS51Type>("ICMS51"); }
    TXMLICMS60Type ICMS60() const { return child<TXMLICMS60Type>("ICMS60"); }
    TXMLICMS70Type ICMS70() const { return child<TXMLICMS70Type>("ICMS70"); }
    TXMLICMS90Type ICMS90() const { return child<TXMLICMS90Type>("ICMS90"); }
    TXMLICMSSN101Type ICMSSN101() const { return child<TXMLICMSSN101Type>("ICMSSN101"); }
    TXMLICMSSN102Type ICMSSN102() const { return child<TXMLICMSSN102Type>("ICMSSN102"); }
    TXMLICMSSN201Type ICMSSN201() const { return child<TXMLICMSSN201Type>("ICMSSN201"); }
    TXMLICMSSN202Type ICMSSN202() const { return child<TXMLICMSSN202Type>("ICMSSN202"); }
    TXMLICMSSN500Type ICMSSN500() const { return child<TXMLICMSSN500Type>("ICMSSN500"); }
    TXMLICMSSN900Type ICMSSN900() const { return child<TXMLICMSSN900Type>("ICMSSN900"); }
};

class TXMLProdType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString cProd() const { return readText("cProd"); }
    QString cEAN() const { return readText("cEAN"); }
    QString xProd() const { return readText("xProd"); }
    int NCM() const { return readInteger("NCM"); }
    int CFOP() const { return readInteger("CFOP"); }
    QString uCom() const { return readText("uCom"); }
    QString qCom() const { return readText("qCom"); }
    QString vUnCom() const { return readText("vUnCom"); }
    QString vProd() const { return readText("vProd"); }
    QString cEANTrib() const { return readText("cEANTrib"); }
    QString uTrib() const { return readText("uTrib"); }
    QString qTrib() const { return readText("qTrib"); }
    QString vUnTrib() const { return readText("vUnTrib"); }
    int indTot() const { return readInteger("indTot"); }
    void setCProd(const QString &v) const { write("cProd", v); }
    void setCEAN(const QString &v) const { write("cEAN", v); }
    void setXProd(const QString &v) const { write("xProd", v); }
    void setNCM(int v) const { write("NCM", v); }
    void setCFOP(int v) const { write("CFOP", v); }
    void setUCom(const QString &v) const { write("uCom", v); }
    void setQCom(const QString &v) const { write("qCom", v); }
    void setVUnCom(const QString &v) const { write("vUnCom", v); }
    void setVProd(const QString &v) const { write("vProd", v); }
    void setCEANTrib(const QString &v) const { write("cEANTrib", v); }
    void setUTrib(const QString &v) const { write("uTrib", v); }
    void setQTrib(const QString &v) const { write("qTrib", v); }
    void setVUnTrib(const QString &v) const { write("vUnTrib", v); }
    void setIndTot(int v) const { write("indTot", v); }
};

class TXMLIPITribType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    int CST() const { return readInteger("CST"); }
    QString vBC() const { return readText("vBC"); }
    QString pIPI() const { return readText("pIPI"); }
    QString qUnid() const { return readText("qUnid"); }
    QString vUnid() const { return readText("vUnid"); }
    QString vIPI() const { return readText("vIPI"); }
    void setCST(int v) const { write("CST", v); }
    void setVBC(const QString &v) const { write("vBC", v); }
    void setPIPI(const QString &v) const { write("pIPI", v); }
    void setQUnid(const QString &v) const { write("qUnid", v); }
    void setVUnid(const QString &v) const { write("vUnid", v); }
    void setVIPI(const QString &v) const { write("vIPI", v); }
};

class TXMLIPINTType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    int CST() const { return readInteger("CST"); }
    void setCST(int v) const { write("CST", v); }
};

class TXMLIPIType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    int clEnq() const { return readInteger("clEnq"); }
    QString CNPJProd() const { return readText("CNPJProd"); }
    QString cSelo() const { return readText("cSelo"); }
    QString qSelo() const { return readText("qSelo"); }
    int cEnq() const { return readInteger("cEnq"); }
    TXMLIPITribType IPITrib() const { return child<TXMLIPITribType>("IPITrib"); }
    TXMLIPINTType IPINT() const { return child<TXMLIPINTType>("IPINT"); }
    void setClEnq(int v) const { write("clEnq", v); }
    void setCNPJProd(const QString &v) const { write("CNPJProd", v); }
    void setCSelo(const QString &v) const { write("cSelo", v); }
    void setQSelo(const QString &v) const { write("qSelo", v); }
    void setCEnq(int v) const { write("cEnq", v); }
};

class TXMLPISAliqType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    int CST() const { return readInteger("CST"); }
    int vBC() const { return readInteger("vBC"); }
    int pPIS() const { return readInteger("pPIS"); }
    int vPIS() const { return readInteger("vPIS"); }
    void setCST(int v) const { write("CST", v); }
    void setVBC(int v) const { write("vBC", v); }
    void setPPIS(int v) const { write("pPIS", v); }
    void setVPIS(int v) const { write("vPIS", v); }
};

class TXMLPISOutrType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    int CST() const { return readInteger("CST"); }
    int vBC() const { return readInteger("vBC"); }
    int pPIS() const { return readInteger("pPIS"); }
    int vPIS() const { return readInteger("vPIS"); }
    void setCST(int v) const { write("CST", v); }
    void setVBC(int v) const { write("vBC", v); }
    void setPPIS(int v) const { write("pPIS", v); }
    void setVPIS(int v) const { write("vPIS", v); }
};

class TXMLPISType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    TXMLPISAliqType PISAliq() const { return child<TXMLPISAliqType>("PISAliq"); }
    TXMLPISOutrType PISOutr() const { return child<TXMLPISOutrType>("PISOutr"); }
};

class TXMLCOFINSAliqType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    int CST() const { return readInteger("CST"); }
    int vBC() const { return readInteger("vBC"); }
    int pCOFINS() const { return readInteger("pCOFINS"); }
    int vCOFINS() const { return readInteger("vCOFINS"); }
    void setCST(int v) const { write("CST", v); }
    void setVBC(int v) const { write("vBC", v); }
    void setPCOFINS(int v) const { write("pCOFINS", v); }
    void setVCOFINS(int v) const { write("vCOFINS", v); }
};

class TXMLCOFINSOutrType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    int CST() const { return readInteger("CST"); }
    int vBC() const { return readInteger("vBC"); }
    int pCOFINS() const { return readInteger("pCOFINS"); }
    int vCOFINS() const { return readInteger("vCOFINS"); }
    void setCST(int v) const { write("CST", v); }
    void setVBC(int v) const { write("vBC", v); }
    void setPCOFINS(int v) const { write("pCOFINS", v); }
    void setVCOFINS(int v) const { write("vCOFINS", v); }
};

class TXMLCOFINSType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    TXMLCOFINSAliqType COFINSAliq() const { return child<TXMLCOFINSAliqType>("COFINSAliq"); }
    TXMLCOFINSOutrType COFINSOutr() const { return child<TXMLCOFINSOutrType>("COFINSOutr"); }
};

class TXMLImpostoType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    TXMLICMSType ICMS() const { return child<TXMLICMSType>("ICMS"); }
    TXMLIPIType IPI() const { return child<TXMLIPIType>("IPI"); }
    TXMLPISType PIS() const { return child<TXMLPISType>("PIS"); }
    TXMLCOFINSType COFINS() const { return child<TXMLCOFINSType>("COFINS"); }
};

class TXMLDetType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    int nItem() const { return readInteger("nItem"); }
    TXMLProdType prod() const { return child<TXMLProdType>("prod"); }
    TXMLImpostoType imposto() const { return child<TXMLImpostoType>("imposto"); }
    void setNItem(int v) const { write("nItem", v); }
};

using TXMLDetTypeList = xml::List<TXMLDetType>;

class TXMLICMSTotType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString vBC() const { return readText("vBC"); }
    QString vICMS() const { return readText("vICMS"); }
    QString vBCST() const { return readText("vBCST"); }
    QString vST() const { return readText("vST"); }
    QString vProd() const { return readText("vProd"); }
    QString vFrete() const { return readText("vFrete"); }
    QString vSeg() const { return readText("vSeg"); }
    QString vDesc() const { return readText("vDesc"); }
    QString vII() const { return readText("vII"); }
    QString vIPI() const { return readText("vIPI"); }
    QString vPIS() const { return readText("vPIS"); }
    QString vCOFINS() const { return readText("vCOFINS"); }
    QString vOutro() const { return readText("vOutro"); }
    QString vNF() const { return readText("vNF"); }
    void setVBC(const QString &v) const { write("vBC", v); }
    void setVICMS(const QString &v) const { write("vICMS", v); }
    void setVBCST(const QString &v) const { write("vBCST", v); }
    void setVST(const QString &v) const { write("vST", v); }
    void setVProd(const QString &v) const { write("vProd", v); }
    void setVFrete(const QString &v) const { write("vFrete", v); }
    void setVSeg(const QString &v) const { write("vSeg", v); }
    void setVDesc(const QString &v) const { write("vDesc", v); }
    void setVII(const QString &v) const { write("vII", v); }
    void setVIPI(const QString &v) const { write("vIPI", v); }
    void setVPIS(const QString &v) const { write("vPIS", v); }
    void setVCOFINS(const QString &v) const { write("vCOFINS", v); }
    void setVOutro(const QString &v) const { write("vOutro", v); }
    void setVNF(const QString &v) const { write("vNF", v); }
};

class TXMLTotalType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    TXMLICMSTotType ICMSTot() const { return child<TXMLICMSTotType>("ICMSTot"); }
};

class TXMLTransportaType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString CNPJ() const { return readText("CNPJ"); }
    QString xNome() const { return readText("xNome"); }
    // Read as text: real values hold letters or pass the 32-bit range.
    QString IE() const { return readText("IE"); }
    QString xEnder() const { return readText("xEnder"); }
    QString xMun() const { return readText("xMun"); }
    QString UF() const { return readText("UF"); }
    void setCNPJ(const QString &v) const { write("CNPJ", v); }
    void setXNome(const QString &v) const { write("xNome", v); }
    void setIE(const QString &v) const { write("IE", v); }
    void setXEnder(const QString &v) const { write("xEnder", v); }
    void setXMun(const QString &v) const { write("xMun", v); }
    void setUF(const QString &v) const { write("UF", v); }
};

class TXMLVeicTranspType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString placa() const { return readText("placa"); }
    QString UF() const { return readText("UF"); }
    void setPlaca(const QString &v) const { write("placa", v); }
    void setUF(const QString &v) const { write("UF", v); }
};

class TXMLReboqueType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString placa() const { return readText("placa"); }
    QString UF() const { return readText("UF"); }
    void setPlaca(const QString &v) const { write("placa", v); }
    void setUF(const QString &v) const { write("UF", v); }
};

class TXMLVolType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    int qVol() const { return readInteger("qVol"); }
    QString esp() const { return readText("esp"); }
    QString marca() const { return readText("marca"); }
    void setQVol(int v) const { write("qVol", v); }
    void setEsp(const QString &v) const { write("esp", v); }
    void setMarca(const QString &v) const { write("marca", v); }
};

class TXMLTranspType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    int modFrete() const { return readInteger("modFrete"); }
    TXMLTransportaType transporta() const { return child<TXMLTransportaType>("transporta"); }
    TXMLVeicTranspType veicTransp() const { return child<TXMLVeicTranspType>("veicTransp"); }
    TXMLReboqueType reboque() const { return child<TXMLReboqueType>("reboque"); }
    TXMLVolType vol() const { return child<TXMLVolType>("vol"); }
    void setModFrete(int v) const { write("modFrete", v); }
};

class TXMLDupType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString nDup() const { return readText("nDup"); }
    QString dVenc() const { return readText("dVenc"); }
    QString vDup() const { return readText("vDup"); }
    void setNDup(const QString &v) const { write("nDup", v); }
    void setDVenc(const QString &v) const { write("dVenc", v); }
    void setVDup(const QString &v) const { write("vDup", v); }
};

// The dup children of cobr, in document order.
using TXMLDupTypeList = xml::List<TXMLDupType>;

class TXMLFatType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    int nFat() const { return readInteger("nFat"); }
    QString vOrig() const { return readText("vOrig"); }
    void setNFat(int v) const { write("nFat", v); }
    void setVOrig(const QString &v) const { write("vOrig", v); }
};

// An ordinary element here: its dup children are a list and fat is a child.
class TXMLCobrType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    TXMLDupTypeList dup() const { return list<TXMLDupType>("dup"); }
    TXMLFatType fat() const { return child<TXMLFatType>("fat"); }
};

class TXMLInfAdicType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString infCpl() const { return readText("infCpl"); }
    void setInfCpl(const QString &v) const { write("infCpl", v); }
};

class TXMLIdeType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    int cUF() const { return readInteger("cUF"); }
    int cNF() const { return readInteger("cNF"); }
    QString natOp() const { return readText("natOp"); }
    int indPag() const { return readInteger("indPag"); }
    int mod() const { return readInteger("mod"); }
    int serie() const { return readInteger("serie"); }
    int nNF() const { return readInteger("nNF"); }
    QString dhEmi() const { return readText("dhEmi"); }
    QString dhSaiEnt() const { return readText("dhSaiEnt"); }
    int tpNF() const { return readInteger("tpNF"); }
    int cMunFG() const { return readInteger("cMunFG"); }
    int tpImp() const { return readInteger("tpImp"); }
    int tpEmis() const { return readInteger("tpEmis"); }
    int cDV() const { return readInteger("cDV"); }
    int tpAmb() const { return readInteger("tpAmb"); }
    int finNFe() const { return readInteger("finNFe"); }
    int procEmi() const { return readInteger("procEmi"); }
    QString verProc() const { return readText("verProc"); }
    void setCUF(int v) const { write("cUF", v); }
    void setCNF(int v) const { write("cNF", v); }
    void setNatOp(const QString &v) const { write("natOp", v); }
    void setIndPag(int v) const { write("indPag", v); }
    void setMod(int v) const { write("mod", v); }
    void setSerie(int v) const { write("serie", v); }
    void setNNF(int v) const { write("nNF", v); }
    void setDhEmi(const QString &v) const { write("dhEmi", v); }
    void setDhSaiEnt(const QString &v) const { write("dhSaiEnt", v); }
    void setTpNF(int v) const { write("tpNF", v); }
    void setCMunFG(int v) const { write("cMunFG", v); }
    void setTpImp(int v) const { write("tpImp", v); }
    void setTpEmis(int v) const { write("tpEmis", v); }
    void setCDV(int v) const { write("cDV", v); }
    void setTpAmb(int v) const { write("tpAmb", v); }
    void setFinNFe(int v) const { write("finNFe", v); }
    void setProcEmi(int v) const { write("procEmi", v); }
    void setVerProc(const QString &v) const { write("verProc", v); }
};

class TXMLEnderEmitType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString xLgr() const { return readText("xLgr"); }
    // Read as text: real values hold letters or pass the 32-bit range.
    QString nro() const { return readText("nro"); }
    QString xBairro() const { return readText("xBairro"); }
    int cMun() const { return readInteger("cMun"); }
    QString xMun() const { return readText("xMun"); }
    QString UF() const { return readText("UF"); }
    int CEP() const { return readInteger("CEP"); }
    int cPais() const { return readInteger("cPais"); }
    QString xPais() const { return readText("xPais"); }
    // Read as text: real values hold letters or pass the 32-bit range.
    QString fone() const { return readText("fone"); }
    void setXLgr(const QString &v) const { write("xLgr", v); }
    void setNro(const QString &v) const { write("nro", v); }
    void setXBairro(const QString &v) const { write("xBairro", v); }
    void setCMun(int v) const { write("cMun", v); }
    void setXMun(const QString &v) const { write("xMun", v); }
    void setUF(const QString &v) const { write("UF", v); }
    void setCEP(int v) const { write("CEP", v); }
    void setCPais(int v) const { write("cPais", v); }
    void setXPais(const QString &v) const { write("xPais", v); }
    void setFone(const QString &v) const { write("fone", v); }
};

class TXMLEmitType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString CNPJ() const { return readText("CNPJ"); }
    QString xNome() const { return readText("xNome"); }
    QString xFant() const { return readText("xFant"); }
    TXMLEnderEmitType enderEmit() const { return child<TXMLEnderEmitType>("enderEmit"); }
    QString IE() const { return readText("IE"); }
    void setCNPJ(const QString &v) const { write("CNPJ", v); }
    void setXNome(const QString &v) const { write("xNome", v); }
    void setXFant(const QString &v) const { write("xFant", v); }
    void setIE(const QString &v) const { write("IE", v); }
};

class TXMLEnderDestType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString xLgr() const { return readText("xLgr"); }
    // Read as text: real values hold letters or pass the 32-bit range.
    QString nro() const { return readText("nro"); }
    QString xBairro() const { return readText("xBairro"); }
    int cMun() const { return readInteger("cMun"); }
    QString xMun() const { return readText("xMun"); }
    QString UF() const { return readText("UF"); }
    int CEP() const { return readInteger("CEP"); }
    int cPais() const { return readInteger("cPais"); }
    QString xPais() const { return readText("xPais"); }
    // Read as text: real values hold letters or pass the 32-bit range.
    QString fone() const { return readText("fone"); }
    void setXLgr(const QString &v) const { write("xLgr", v); }
    void setNro(const QString &v) const { write("nro", v); }
    void setXBairro(const QString &v) const { write("xBairro", v); }
    void setCMun(int v) const { write("cMun", v); }
    void setXMun(const QString &v) const { write("xMun", v); }
    void setUF(const QString &v) const { write("UF", v); }
    void setCEP(int v) const { write("CEP", v); }
    void setCPais(int v) const { write("cPais", v); }
    void setXPais(const QString &v) const { write("xPais", v); }
    void setFone(const QString &v) const { write("fone", v); }
};

class TXMLDestType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString CNPJ() const { return readText("CNPJ"); }
    QString xNome() const { return readText("xNome"); }
    TXMLEnderDestType enderDest() const { return child<TXMLEnderDestType>("enderDest"); }
    // Read as text: real values hold letters or pass the 32-bit range.
    QString IE() const { return readText("IE"); }
    void setCNPJ(const QString &v) const { write("CNPJ", v); }
    void setXNome(const QString &v) const { write("xNome", v); }
    void setIE(const QString &v) const { write("IE", v); }
};

class TXMLEntregaType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString CNPJ() const { return readText("CNPJ"); }
    QString xLgr() const { return readText("xLgr"); }
    // Read as text: real values hold letters or pass the 32-bit range.
    QString nro() const { return readText("nro"); }
    QString xBairro() const { return readText("xBairro"); }
    int cMun() const { return readInteger("cMun"); }
    QString xMun() const { return readText("xMun"); }
    QString UF() const { return readText("UF"); }
    void setCNPJ(const QString &v) const { write("CNPJ", v); }
    void setXLgr(const QString &v) const { write("xLgr", v); }
    void setNro(const QString &v) const { write("nro", v); }
    void setXBairro(const QString &v) const { write("xBairro", v); }
    void setCMun(int v) const { write("cMun", v); }
    void setXMun(const QString &v) const { write("xMun", v); }
    void setUF(const QString &v) const { write("UF", v); }
};

class TXMLInfNFeType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString Id() const { return readText("Id"); }
    QString versao() const { return readText("versao"); }
    TXMLIdeType ide() const { return child<TXMLIdeType>("ide"); }
    TXMLEmitType emit() const { return child<TXMLEmitType>("emit"); }
    TXMLDestType dest() const { return child<TXMLDestType>("dest"); }
    TXMLEntregaType entrega() const { return child<TXMLEntregaType>("entrega"); }
    TXMLDetTypeList det() const { return list<TXMLDetType>("det"); }
    TXMLTotalType total() const { return child<TXMLTotalType>("total"); }
    TXMLTranspType transp() const { return child<TXMLTranspType>("transp"); }
    TXMLCobrType cobr() const { return child<TXMLCobrType>("cobr"); }
    TXMLInfAdicType infAdic() const { return child<TXMLInfAdicType>("infAdic"); }
    void setId(const QString &v) const { write("Id", v); }
    void setVersao(const QString &v) const { write("versao", v); }
};

// The infNFe children of NFe, in document order; a document's single infNFe is item 0. item()
// outside 0..count()-1 throws xml::XmlIndexError.
using TXMLInfNFeTypeList = xml::List<TXMLInfNFeType>;

class TXMLNFeType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString xmlns() const { return readText("xmlns"); }
    TXMLInfNFeTypeList infNFe() const { return list<TXMLInfNFeType>("infNFe"); }
    // Looked up in the XML signature namespace, where signed documents carry it, so that a read
    // finds it instead of appending a second one.
    TXMLSignatureType Signature() const { return child<TXMLSignatureType>("Signature"); }
    void setXmlns(const QString &v) const { write("xmlns", v); }
};

class TXMLNfeProcType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString xmlns() const { return readText("xmlns"); }
    QString versao() const { return readText("versao"); }
    TXMLNFeType NFe() const { return child<TXMLNFeType>("NFe"); }
    TXMLProtNFeType protNFe() const { return child<TXMLProtNFeType>("protNFe"); }
    void setXmlns(const QString &v) const { write("xmlns", v); }
    void setVersao(const QString &v) const { write("versao", v); }
};

// The document's root nfeProc in the NF-e namespace (added to an empty document);
// xml::XmlInterfaceError when the document has another root.
TXMLNfeProcType GetNfeProcDistribuicaoBinding(xml::XmlDocument &document);

} // namespace tarvo::nfe::distribuicao
