#pragma once

// Typed view over the summary (resNFe) the national distribution gives of an NF-e issued against
// the company, while the full document is not yet the recipient's. The caller loads the
// document (xml::loadXml) and keeps it alive while the view is used:
//
//     xml::XmlDocument doc = xml::loadXml(bytes);
//     const TXMLResNFe resumo = ObtemResumoNFe(doc);
//     const QString chave = resumo.chNFe();
//
// Every item is text; an absent element reads as empty (the engine's auto-create).

#include "framework/xml/xml_document.h"

#include <QString>

namespace tarvo::nfe {

class TXMLResNFe : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString versao() const { return readText("versao"); }
    QString chNFe() const { return readText("chNFe"); }
    QString CNPJ() const { return readText("CNPJ"); }
    QString CPF() const { return readText("CPF"); }
    QString xNome() const { return readText("xNome"); }
    QString IE() const { return readText("IE"); }
    QString dhEmi() const { return readText("dhEmi"); }
    QString tpNF() const { return readText("tpNF"); }
    QString vNF() const { return readText("vNF"); }
    QString digVal() const { return readText("digVal"); }
    QString dhRecbto() const { return readText("dhRecbto"); }
    QString nProt() const { return readText("nProt"); }
    QString cSitNFe() const { return readText("cSitNFe"); }
    void setVersao(const QString &v) const { write("versao", v); }
    void setChNFe(const QString &v) const { write("chNFe", v); }
    void setCNPJ(const QString &v) const { write("CNPJ", v); }
    void setCPF(const QString &v) const { write("CPF", v); }
    void setXNome(const QString &v) const { write("xNome", v); }
    void setIE(const QString &v) const { write("IE", v); }
    void setDhEmi(const QString &v) const { write("dhEmi", v); }
    void setTpNF(const QString &v) const { write("tpNF", v); }
    void setVNF(const QString &v) const { write("vNF", v); }
    void setDigVal(const QString &v) const { write("digVal", v); }
    void setDhRecbto(const QString &v) const { write("dhRecbto", v); }
    void setNProt(const QString &v) const { write("nProt", v); }
    void setCSitNFe(const QString &v) const { write("cSitNFe", v); }
};

// The document's root bound as a summary; XmlInterfaceError when the root is another element.
TXMLResNFe ObtemResumoNFe(xml::XmlDocument &doc);

} // namespace tarvo::nfe
