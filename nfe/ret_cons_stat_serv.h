#pragma once

// The status answers read through their typed views: retConsStatServ, the root of a loaded
// document in the NF-e namespace, and retConsStatServMDFe in the MDF-e namespace. Getters first,
// then setters, in the order of the answers' layout.

#include "framework/xml/xml_document.h"

namespace tarvo::nfe {

class TXMLRetConsStatServ : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString xmlns() const { return readText("xmlns"); }
    QString versao() const { return readText("versao"); }
    int tpAmb() const { return readInteger("tpAmb"); }
    QString verAplic() const { return readText("verAplic"); }
    int cStat() const { return readInteger("cStat"); }
    QString xMotivo() const { return readText("xMotivo"); }
    int cUF() const { return readInteger("cUF"); }
    QString dhRecbto() const { return readText("dhRecbto"); }
    // A missing, empty or non-numeric tMed throws a conversion error.
    int tMed() const { return readInteger("tMed"); }

    void setXmlns(const QString &v) const { write("xmlns", v); }
    void setVersao(const QString &v) const { write("versao", v); }
    void setTpAmb(int v) const { write("tpAmb", v); }
    void setVerAplic(const QString &v) const { write("verAplic", v); }
    void setCStat(int v) const { write("cStat", v); }
    void setXMotivo(const QString &v) const { write("xMotivo", v); }
    void setCUF(int v) const { write("cUF", v); }
    void setDhRecbto(const QString &v) const { write("dhRecbto", v); }
    void setTMed(int v) const { write("tMed", v); }
};

class TXMLRetConsStatServMDFeType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString versao() const { return readText("versao"); }
    int tpAmb() const { return readInteger("tpAmb"); }
    QString verAplic() const { return readText("verAplic"); }
    int cStat() const { return readInteger("cStat"); }
    QString xMotivo() const { return readText("xMotivo"); }
    int cUF() const { return readInteger("cUF"); }
    QString dhRecbto() const { return readText("dhRecbto"); }
    int tMed() const { return readInteger("tMed"); }

    void setVersao(const QString &v) const { write("versao", v); }
    void setTpAmb(int v) const { write("tpAmb", v); }
    void setVerAplic(const QString &v) const { write("verAplic", v); }
    void setCStat(int v) const { write("cStat", v); }
    void setXMotivo(const QString &v) const { write("xMotivo", v); }
    void setCUF(int v) const { write("cUF", v); }
    void setDhRecbto(const QString &v) const { write("dhRecbto", v); }
    void setTMed(int v) const { write("tMed", v); }
};

// The document's root retConsStatServ (added to an empty document); xml::XmlInterfaceError when
// the document has another root.
TXMLRetConsStatServ GetRetConsStatServBinding(xml::XmlDocument &document);
// The document's root retConsStatServMDFe in the MDF-e namespace, the same way.
TXMLRetConsStatServMDFeType GetRetConsStatServMDFeBinding(xml::XmlDocument &document);

} // namespace tarvo::nfe
