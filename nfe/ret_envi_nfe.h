#pragma once

// Typed reading and writing of the tax authority's answer to a lot send (retEnviNFe) through
// views over the loaded document, a getter and a setter for each attribute and leaf. The views
// share the document's DOM, so a setter changes the document.
//
//     xml::XmlDocument doc;
//     LoadNFeXml(doc, path);
//     TXMLRetEnviNFeType ret = GetretEnviNFe(doc);
//     if (ret.GetcStat() == 103) receipt = ret.GetinfRec().GetnRec();

#include "framework/xml/xml_document.h"

#include <QString>

namespace tarvo::nfe {

// The namespace of the national NF-e schemas.
QString NFeNamespace(); // "http://www.portalfiscal.inf.br/nfe"

class TXMLInfRecType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString GetnRec() const { return readText("nRec"); }
    void SetnRec(const QString &value) const { write("nRec", value); }
    // As the authority wrote it; not parsed.
    QString GetdhRecbto() const { return readText("dhRecbto"); }
    void SetdhRecbto(const QString &value) const { write("dhRecbto", value); }
    int GettMed() const { return readInteger("tMed"); }
    void SettMed(int value) const { write("tMed", value); }
};

class TXMLRetEnviNFeType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString Getxmlns() const { return readText("xmlns"); }
    void Setxmlns(const QString &value) const { write("xmlns", value); }
    QString Getversao() const { return readText("versao"); }
    void Setversao(const QString &value) const { write("versao", value); }
    int GettpAmb() const { return readInteger("tpAmb"); }
    void SettpAmb(int value) const { write("tpAmb", value); }
    QString GetverAplic() const { return readText("verAplic"); }
    void SetverAplic(const QString &value) const { write("verAplic", value); }
    int GetcStat() const { return readInteger("cStat"); }
    void SetcStat(int value) const { write("cStat", value); }
    QString GetxMotivo() const { return readText("xMotivo"); }
    void SetxMotivo(const QString &value) const { write("xMotivo", value); }
    int GetcUF() const { return readInteger("cUF"); }
    void SetcUF(int value) const { write("cUF", value); }
    // The receipt, present when the lot was received (read from an answer without one, an
    // empty one is added while the document auto-creates).
    TXMLInfRecType GetinfRec() const { return child<TXMLInfRecType>("infRec"); }
};

// The root retEnviNFe of the document in the NF-e namespace (added to an empty document);
// xml::XmlInterfaceError when the document's root is another element.
TXMLRetEnviNFeType GetretEnviNFe(xml::XmlDocument &document);

// Reads a retEnviNFe file into the document through the safe loader. Throws tarvo::Error when
// the file cannot be read or is refused.
void LoadNFeXml(xml::XmlDocument &document, const QString &path);

} // namespace tarvo::nfe
