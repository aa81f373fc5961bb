#pragma once

// Totals, transport, billing and additional information of the processed NF-e binding
// (xml_nfe_proc.h). Amounts are text, with the document's decimal point.

#include "framework/xml/xml_node.h"

#include <QString>

namespace tarvo::nfe::proc {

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
    QString vFCPST() const { return readText("vFCPST"); }
    QString vFCP() const { return readText("vFCP"); }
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
    void setVFCPST(const QString &v) const { write("vFCPST", v); }
    void setVFCP(const QString &v) const { write("vFCP", v); }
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

// reboque and vol give the first occurrence; further ones through childNodes().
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

// The invoice's own numbers and amounts; nFat is text, as real invoices number with letters.
class TXMLFatType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString nFat() const { return readText("nFat"); }
    QString vOrig() const { return readText("vOrig"); }
    QString vDesc() const { return readText("vDesc"); }
    QString vLiq() const { return readText("vLiq"); }
    void setNFat(const QString &v) const { write("nFat", v); }
    void setVOrig(const QString &v) const { write("vOrig", v); }
    void setVDesc(const QString &v) const { write("vDesc", v); }
    void setVLiq(const QString &v) const { write("vLiq", v); }
};

// The element is the list of its dup items; fat is not one of them but its child.
class TXMLCobrType : public xml::Collection<TXMLDupType> {
public:
    static const xml::NodeType nodeType;
    using Collection::Collection;
    TXMLFatType fat() const { return child<TXMLFatType>("fat"); }
};

class TXMLInfAdicType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString infCpl() const { return readText("infCpl"); }
    void setInfCpl(const QString &v) const { write("infCpl", v); }
};

} // namespace tarvo::nfe::proc
