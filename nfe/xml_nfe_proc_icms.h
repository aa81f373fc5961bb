#pragma once

// The ICMS groups of an item in the processed NF-e binding (xml_nfe_proc.h): nine for the normal
// regime, six for the simplified one. Codes (orig, CST, CSOSN) are text so their zeros survive.

#include "framework/xml/xml_node.h"

#include <QString>

namespace tarvo::nfe::proc {

class TXMLICMS00Type : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString orig() const { return readText("orig"); }
    QString CST() const { return readText("CST"); }
    int modBC() const { return readInteger("modBC"); }
    QString vBC() const { return readText("vBC"); }
    QString pICMS() const { return readText("pICMS"); }
    QString vICMS() const { return readText("vICMS"); }
    void setOrig(const QString &v) const { write("orig", v); }
    void setCST(const QString &v) const { write("CST", v); }
    void setModBC(int v) const { write("modBC", v); }
    void setVBC(const QString &v) const { write("vBC", v); }
    void setPICMS(const QString &v) const { write("pICMS", v); }
    void setVICMS(const QString &v) const { write("vICMS", v); }
};

class TXMLICMS40Type : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString orig() const { return readText("orig"); }
    QString CST() const { return readText("CST"); }
    void setOrig(const QString &v) const { write("orig", v); }
    void setCST(const QString &v) const { write("CST", v); }
};

class TXMLICMS20Type : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString orig() const { return readText("orig"); }
    QString CST() const { return readText("CST"); }
    int modBC() const { return readInteger("modBC"); }
    QString pRedBC() const { return readText("pRedBC"); }
    QString vBC() const { return readText("vBC"); }
    QString pICMS() const { return readText("pICMS"); }
    QString vICMS() const { return readText("vICMS"); }
    void setOrig(const QString &v) const { write("orig", v); }
    void setCST(const QString &v) const { write("CST", v); }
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
    QString orig() const { return readText("orig"); }
    QString CST() const { return readText("CST"); }
    int modBC() const { return readInteger("modBC"); }
    QString vBC() const { return readText("vBC"); }
    QString pICMS() const { return readText("pICMS"); }
    QString vICMS() const { return readText("vICMS"); }
    int modBCST() const { return readInteger("modBCST"); }
    QString pMVAST() const { return readText("pMVAST"); }
    QString pRedBCST() const { return readText("pRedBCST"); }
    QString vBCST() const { return readText("vBCST"); }
    QString pICMSST() const { return readText("pICMSST"); }
    QString vICMSST() const { return readText("vICMSST"); }
    QString vBCFCPST() const { return readText("vBCFCPST"); }
    QString pFCPST() const { return readText("pFCPST"); }
    QString vFCPST() const { return readText("vFCPST"); }
    QString vBCFCP() const { return readText("vBCFCP"); }
    QString pFCP() const { return readText("pFCP"); }
    QString vFCP() const { return readText("vFCP"); }
    void setOrig(const QString &v) const { write("orig", v); }
    void setCST(const QString &v) const { write("CST", v); }
    void setModBC(int v) const { write("modBC", v); }
    void setVBC(const QString &v) const { write("vBC", v); }
    void setPICMS(const QString &v) const { write("pICMS", v); }
    void setVICMS(const QString &v) const { write("vICMS", v); }
    void setModBCST(int v) const { write("modBCST", v); }
    void setPMVAST(const QString &v) const { write("pMVAST", v); }
    void setPRedBCST(const QString &v) const { write("pRedBCST", v); }
    void setVBCST(const QString &v) const { write("vBCST", v); }
    void setPICMSST(const QString &v) const { write("pICMSST", v); }
    void setVICMSST(const QString &v) const { write("vICMSST", v); }
    void setVBCFCPST(const QString &v) const { write("vBCFCPST", v); }
    void setPFCPST(const QString &v) const { write("pFCPST", v); }
    void setVFCPST(const QString &v) const { write("vFCPST", v); }
    void setVBCFCP(const QString &v) const { write("vBCFCP", v); }
    void setPFCP(const QString &v) const { write("pFCP", v); }
    void setVFCP(const QString &v) const { write("vFCP", v); }
};

class TXMLICMS30Type : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString orig() const { return readText("orig"); }
    QString CST() const { return readText("CST"); }
    int modBCST() const { return readInteger("modBCST"); }
    QString pMVAST() const { return readText("pMVAST"); }
    QString pRedBCST() const { return readText("pRedBCST"); }
    QString vBCST() const { return readText("vBCST"); }
    QString pICMSST() const { return readText("pICMSST"); }
    QString vICMSST() const { return readText("vICMSST"); }
    void setOrig(const QString &v) const { write("orig", v); }
    void setCST(const QString &v) const { write("CST", v); }
    void setModBCST(int v) const { write("modBCST", v); }
    void setPMVAST(const QString &v) const { write("pMVAST", v); }
    void setPRedBCST(const QString &v) const { write("pRedBCST", v); }
    void setVBCST(const QString &v) const { write("vBCST", v); }
    void setPICMSST(const QString &v) const { write("pICMSST", v); }
    void setVICMSST(const QString &v) const { write("vICMSST", v); }
};

class TXMLICMS51Type : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString orig() const { return readText("orig"); }
    QString CST() const { return readText("CST"); }
    int modBC() const { return readInteger("modBC"); }
    QString pRedBC() const { return readText("pRedBC"); }
    QString vBC() const { return readText("vBC"); }
    QString pICMS() const { return readText("pICMS"); }
    QString vICMS() const { return readText("vICMS"); }
    void setOrig(const QString &v) const { write("orig", v); }
    void setCST(const QString &v) const { write("CST", v); }
    void setModBC(int v) const { write("modBC", v); }
    void setPRedBC(const QString &v) const { write("pRedBC", v); }
    void setVBC(const QString &v) const { write("vBC", v); }
    void setPICMS(const QString &v) const { write("pICMS", v); }
    void setVICMS(const QString &v) const { write("vICMS", v); }
};

class TXMLICMS60Type : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString orig() const { return readText("orig"); }
    QString CST() const { return readText("CST"); }
    QString vBCST() const { return readText("vBCST"); }
    QString vICMSST() const { return readText("vICMSST"); }
    void setOrig(const QString &v) const { write("orig", v); }
    void setCST(const QString &v) const { write("CST", v); }
    void setVBCST(const QString &v) const { write("vBCST", v); }
    void setVICMSST(const QString &v) const { write("vICMSST", v); }
};

class TXMLICMS70Type : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString orig() const { return readText("orig"); }
    QString CST() const { return readText("CST"); }
    int modBC() const { return readInteger("modBC"); }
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
    void setOrig(const QString &v) const { write("orig", v); }
    void setCST(const QString &v) const { write("CST", v); }
    void setModBC(int v) const { write("modBC", v); }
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
};

class TXMLICMS90Type : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString orig() const { return readText("orig"); }
    QString CST() const { return readText("CST"); }
    int modBC() const { return readInteger("modBC"); }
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
    void setOrig(const QString &v) const { write("orig", v); }
    void setCST(const QString &v) const { write("CST", v); }
    void setModBC(int v) const { write("modBC", v); }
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
};

class TXMLICMSSN101Type : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString orig() const { return readText("orig"); }
    QString CSOSN() const { return readText("CSOSN"); }
    QString pCredSN() const { return readText("pCredSN"); }
    QString vCredICMSSN() const { return readText("vCredICMSSN"); }
    void setOrig(const QString &v) const { write("orig", v); }
    void setCSOSN(const QString &v) const { write("CSOSN", v); }
    void setPCredSN(const QString &v) const { write("pCredSN", v); }
    void setVCredICMSSN(const QString &v) const { write("vCredICMSSN", v); }
};

class TXMLICMSSN102Type : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString orig() const { return readText("orig"); }
    QString CSOSN() const { return readText("CSOSN"); }
    void setOrig(const QString &v) const { write("orig", v); }
    void setCSOSN(const QString &v) const { write("CSOSN", v); }
};

class TXMLICMSSN201Type : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString orig() const { return readText("orig"); }
    QString CSOSN() const { return readText("CSOSN"); }
    int modBCST() const { return readInteger("modBCST"); }
    QString pMVAST() const { return readText("pMVAST"); }
    QString pRedBCST() const { return readText("pRedBCST"); }
    QString vBCST() const { return readText("vBCST"); }
    QString pICMSST() const { return readText("pICMSST"); }
    QString vICMSST() const { return readText("vICMSST"); }
    QString pCredSN() const { return readText("pCredSN"); }
    QString vCredICMSSN() const { return readText("vCredICMSSN"); }
    void setOrig(const QString &v) const { write("orig", v); }
    void setCSOSN(const QString &v) const { write("CSOSN", v); }
    void setModBCST(int v) const { write("modBCST", v); }
    void setPMVAST(const QString &v) const { write("pMVAST", v); }
    void setPRedBCST(const QString &v) const { write("pRedBCST", v); }
    void setVBCST(const QString &v) const { write("vBCST", v); }
    void setPICMSST(const QString &v) const { write("pICMSST", v); }
    void setVICMSST(const QString &v) const { write("vICMSST", v); }
    void setPCredSN(const QString &v) const { write("pCredSN", v); }
    void setVCredICMSSN(const QString &v) const { write("vCredICMSSN", v); }
};

class TXMLICMSSN202Type : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString orig() const { return readText("orig"); }
    QString CSOSN() const { return readText("CSOSN"); }
    int modBCST() const { return readInteger("modBCST"); }
    QString pMVAST() const { return readText("pMVAST"); }
    QString pRedBCST() const { return readText("pRedBCST"); }
    QString vBCST() const { return readText("vBCST"); }
    QString pICMSST() const { return readText("pICMSST"); }
    QString vICMSST() const { return readText("vICMSST"); }
    void setOrig(const QString &v) const { write("orig", v); }
    void setCSOSN(const QString &v) const { write("CSOSN", v); }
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
    QString orig() const { return readText("orig"); }
    QString CSOSN() const { return readText("CSOSN"); }
    QString vBCST() const { return readText("vBCST"); }
    QString pICMSST() const { return readText("pICMSST"); }
    void setOrig(const QString &v) const { write("orig", v); }
    void setCSOSN(const QString &v) const { write("CSOSN", v); }
    void setVBCST(const QString &v) const { write("vBCST", v); }
    void setPICMSST(const QString &v) const { write("pICMSST", v); }
};

// Its modBC is text, unlike the other groups'.
class TXMLICMSSN900Type : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString orig() const { return readText("orig"); }
    QString CSOSN() const { return readText("CSOSN"); }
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
    void setOrig(const QString &v) const { write("orig", v); }
    void setCSOSN(const QString &v) const { write("CSOSN", v); }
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

// Holds one of the groups; a reader tells which from the names of its children.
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

} // namespace tarvo::nfe::proc
