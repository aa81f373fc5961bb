#pragma once

// Typed views over a processed NF-e (nfeProc: the signed NFe and the authority's protNFe), over
// the XML engine of framework/xml: the one binding of the document, for the goods receipt, the
// broker desk and the Velnora distribution posting. The caller loads the document
// (xml::loadXml) and keeps it alive while the views are used:
//
//     xml::XmlDocument doc = xml::loadXmlFile(path);
//     const TXMLNfeProcType proc = GetNfeProcBinding(doc);
//     const int numero = proc.NFe().infNFe().ide().nNF();
//     for (int i = 0; i < proc.NFe().infNFe().det().count(); ++i) ...
//
// Reads of a missing element append an empty one (the engine's auto-create); integer leaves fail
// with XmlConversionError when empty or not a number.

#include "framework/xml/xml_document.h"
#include "nfe/xml_nfe_proc_assinatura.h"
#include "nfe/xml_nfe_proc_itens.h"
#include "nfe/xml_nfe_proc_totais.h"

#include <QString>

namespace tarvo::nfe::proc {

class TXMLNFrefType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString refNFe() const { return readText("refNFe"); }
    void setRefNFe(const QString &v) const { write("refNFe", v); }
};

// Both the date leaves of the older layout and the date-and-time ones of the later; NFref gives the
// first reference.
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
    QString dEmi() const { return readText("dEmi"); }
    QString dhEmi() const { return readText("dhEmi"); }
    QString dSaiEnt() const { return readText("dSaiEnt"); }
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
    TXMLNFrefType NFref() const { return child<TXMLNFrefType>("NFref"); }
    void setCUF(int v) const { write("cUF", v); }
    void setCNF(int v) const { write("cNF", v); }
    void setNatOp(const QString &v) const { write("natOp", v); }
    void setIndPag(int v) const { write("indPag", v); }
    void setMod(int v) const { write("mod", v); }
    void setSerie(int v) const { write("serie", v); }
    void setNNF(int v) const { write("nNF", v); }
    void setDEmi(const QString &v) const { write("dEmi", v); }
    void setDhEmi(const QString &v) const { write("dhEmi", v); }
    void setDSaiEnt(const QString &v) const { write("dSaiEnt", v); }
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
    QString CPF() const { return readText("CPF"); }
    QString xNome() const { return readText("xNome"); }
    QString xFant() const { return readText("xFant"); }
    TXMLEnderEmitType enderEmit() const { return child<TXMLEnderEmitType>("enderEmit"); }
    QString IE() const { return readText("IE"); }
    int CRT() const { return readInteger("CRT"); }
    void setCNPJ(const QString &v) const { write("CNPJ", v); }
    void setCPF(const QString &v) const { write("CPF", v); }
    void setXNome(const QString &v) const { write("xNome", v); }
    void setXFant(const QString &v) const { write("xFant", v); }
    void setIE(const QString &v) const { write("IE", v); }
    void setCRT(int v) const { write("CRT", v); }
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
    // A recipient who is a person carries a CPF and no CNPJ.
    QString CPF() const { return readText("CPF"); }
    QString xNome() const { return readText("xNome"); }
    TXMLEnderDestType enderDest() const { return child<TXMLEnderDestType>("enderDest"); }
    int indIEDest() const { return readInteger("indIEDest"); }
    // Read as text: real values hold letters or pass the 32-bit range.
    QString IE() const { return readText("IE"); }
    void setCNPJ(const QString &v) const { write("CNPJ", v); }
    void setCPF(const QString &v) const { write("CPF", v); }
    void setXNome(const QString &v) const { write("xNome", v); }
    void setIndIEDest(int v) const { write("indIEDest", v); }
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

class TXMLNFeType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString xmlns() const { return readText("xmlns"); }
    TXMLInfNFeType infNFe() const { return child<TXMLInfNFeType>("infNFe"); }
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

// The root as TXMLNfeProcType, added when the document has none; XmlInterfaceError when the root
// is another element (an NFe without protocol, say).
TXMLNfeProcType GetNfeProcBinding(xml::XmlDocument &doc);

} // namespace tarvo::nfe::proc
