#pragma once

// The items of the processed NF-e binding (xml_nfe_proc.h): product, taxes and the det list.

#include "nfe/xml_nfe_proc_icms.h"

namespace tarvo::nfe::proc {

// Amounts, quantities and rates are text, with the document's decimal point.
class TXMLProdType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString cProd() const { return readText("cProd"); }
    QString cEAN() const { return readText("cEAN"); }
    QString xProd() const { return readText("xProd"); }
    QString NCM() const { return readText("NCM"); }
    int CFOP() const { return readInteger("CFOP"); }
    QString uCom() const { return readText("uCom"); }
    QString qCom() const { return readText("qCom"); }
    QString vUnCom() const { return readText("vUnCom"); }
    QString vProd() const { return readText("vProd"); }
    QString cEANTrib() const { return readText("cEANTrib"); }
    QString uTrib() const { return readText("uTrib"); }
    QString qTrib() const { return readText("qTrib"); }
    QString vUnTrib() const { return readText("vUnTrib"); }
    QString vFrete() const { return readText("vFrete"); }
    QString vSeg() const { return readText("vSeg"); }
    QString vDesc() const { return readText("vDesc"); }
    QString vOutro() const { return readText("vOutro"); }
    int indTot() const { return readInteger("indTot"); }
    QString xPed() const { return readText("xPed"); }
    QString nItemPed() const { return readText("nItemPed"); }
    void setCProd(const QString &v) const { write("cProd", v); }
    void setCEAN(const QString &v) const { write("cEAN", v); }
    void setXProd(const QString &v) const { write("xProd", v); }
    void setNCM(const QString &v) const { write("NCM", v); }
    void setCFOP(int v) const { write("CFOP", v); }
    void setUCom(const QString &v) const { write("uCom", v); }
    void setQCom(const QString &v) const { write("qCom", v); }
    void setVUnCom(const QString &v) const { write("vUnCom", v); }
    void setVProd(const QString &v) const { write("vProd", v); }
    void setCEANTrib(const QString &v) const { write("cEANTrib", v); }
    void setUTrib(const QString &v) const { write("uTrib", v); }
    void setQTrib(const QString &v) const { write("qTrib", v); }
    void setVUnTrib(const QString &v) const { write("vUnTrib", v); }
    void setVFrete(const QString &v) const { write("vFrete", v); }
    void setVSeg(const QString &v) const { write("vSeg", v); }
    void setVDesc(const QString &v) const { write("vDesc", v); }
    void setVOutro(const QString &v) const { write("vOutro", v); }
    void setIndTot(int v) const { write("indTot", v); }
    void setXPed(const QString &v) const { write("xPed", v); }
    void setNItemPed(const QString &v) const { write("nItemPed", v); }
};

class TXMLIPITribType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString CST() const { return readText("CST"); }
    QString vBC() const { return readText("vBC"); }
    QString pIPI() const { return readText("pIPI"); }
    QString qUnid() const { return readText("qUnid"); }
    QString vUnid() const { return readText("vUnid"); }
    QString vIPI() const { return readText("vIPI"); }
    void setCST(const QString &v) const { write("CST", v); }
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
    QString CST() const { return readText("CST"); }
    void setCST(const QString &v) const { write("CST", v); }
};

class TXMLIPIType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    int clEnq() const { return readInteger("clEnq"); }
    QString CNPJProd() const { return readText("CNPJProd"); }
    QString cSelo() const { return readText("cSelo"); }
    QString qSelo() const { return readText("qSelo"); }
    QString cEnq() const { return readText("cEnq"); }
    TXMLIPITribType IPITrib() const { return child<TXMLIPITribType>("IPITrib"); }
    TXMLIPINTType IPINT() const { return child<TXMLIPINTType>("IPINT"); }
    void setClEnq(int v) const { write("clEnq", v); }
    void setCNPJProd(const QString &v) const { write("CNPJProd", v); }
    void setCSelo(const QString &v) const { write("cSelo", v); }
    void setQSelo(const QString &v) const { write("qSelo", v); }
    void setCEnq(const QString &v) const { write("cEnq", v); }
};

class TXMLPISAliqType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString CST() const { return readText("CST"); }
    QString vBC() const { return readText("vBC"); }
    QString pPIS() const { return readText("pPIS"); }
    QString vPIS() const { return readText("vPIS"); }
    void setCST(const QString &v) const { write("CST", v); }
    void setVBC(const QString &v) const { write("vBC", v); }
    void setPPIS(const QString &v) const { write("pPIS", v); }
    void setVPIS(const QString &v) const { write("vPIS", v); }
};

class TXMLPISOutrType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString CST() const { return readText("CST"); }
    QString vBC() const { return readText("vBC"); }
    QString pPIS() const { return readText("pPIS"); }
    QString vPIS() const { return readText("vPIS"); }
    void setCST(const QString &v) const { write("CST", v); }
    void setVBC(const QString &v) const { write("vBC", v); }
    void setPPIS(const QString &v) const { write("pPIS", v); }
    void setVPIS(const QString &v) const { write("vPIS", v); }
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
    QString CST() const { return readText("CST"); }
    QString vBC() const { return readText("vBC"); }
    QString pCOFINS() const { return readText("pCOFINS"); }
    QString vCOFINS() const { return readText("vCOFINS"); }
    void setCST(const QString &v) const { write("CST", v); }
    void setVBC(const QString &v) const { write("vBC", v); }
    void setPCOFINS(const QString &v) const { write("pCOFINS", v); }
    void setVCOFINS(const QString &v) const { write("vCOFINS", v); }
};

class TXMLCOFINSOutrType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString CST() const { return readText("CST"); }
    QString vBC() const { return readText("vBC"); }
    QString pCOFINS() const { return readText("pCOFINS"); }
    QString vCOFINS() const { return readText("vCOFINS"); }
    void setCST(const QString &v) const { write("CST", v); }
    void setVBC(const QString &v) const { write("vBC", v); }
    void setPCOFINS(const QString &v) const { write("pCOFINS", v); }
    void setVCOFINS(const QString &v) const { write("vCOFINS", v); }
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

} // namespace tarvo::nfe::proc
