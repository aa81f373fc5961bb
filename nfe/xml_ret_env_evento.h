#pragma once

// The authoriser's answer to an event batch (retEnvEvento) read through typed views over the
// loaded document: the batch's outcome and, per event, its own outcome and protocol.
//
//     xml::XmlDocument &doc = dm.XMLRetEnvEvento;
//     doc = xml::loadXmlFile(caminho);
//     const TXMLInfEventoType inf = GetRetEnvEventoBinding(doc).retEvento().infEvento();
//     if (inf.cStat() == 135) protocolo = inf.nProt();
//
// An answer may carry several retEvento: retEvento() is the first, the others are reached
// through the generic child list.

#include "framework/xml/xml_document.h"

namespace tarvo::nfe {

class TXMLInfEventoType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    int tpAmb() const { return readInteger("tpAmb"); }
    QString verAplic() const { return readText("verAplic"); }
    int cOrgao() const { return readInteger("cOrgao"); }
    int cStat() const { return readInteger("cStat"); }
    QString xMotivo() const { return readText("xMotivo"); }
    QString chNFe() const { return readText("chNFe"); }
    int tpEvento() const { return readInteger("tpEvento"); }
    QString xEvento() const { return readText("xEvento"); }
    int nSeqEvento() const { return readInteger("nSeqEvento"); }
    QString CNPJDest() const { return readText("CNPJDest"); }
    QString emailDest() const { return readText("emailDest"); }
    QString dhRegEvento() const { return readText("dhRegEvento"); }
    QString nProt() const { return readText("nProt"); }
    void setTpAmb(int v) const { write("tpAmb", v); }
    void setVerAplic(const QString &v) const { write("verAplic", v); }
    void setCOrgao(int v) const { write("cOrgao", v); }
    void setCStat(int v) const { write("cStat", v); }
    void setXMotivo(const QString &v) const { write("xMotivo", v); }
    void setChNFe(const QString &v) const { write("chNFe", v); }
    void setTpEvento(int v) const { write("tpEvento", v); }
    void setXEvento(const QString &v) const { write("xEvento", v); }
    void setNSeqEvento(int v) const { write("nSeqEvento", v); }
    void setCNPJDest(const QString &v) const { write("CNPJDest", v); }
    void setEmailDest(const QString &v) const { write("emailDest", v); }
    void setDhRegEvento(const QString &v) const { write("dhRegEvento", v); }
    void setNProt(const QString &v) const { write("nProt", v); }
};

class TXMLRetEventoType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString versao() const { return readText("versao"); }
    TXMLInfEventoType infEvento() const { return child<TXMLInfEventoType>("infEvento"); }
    void setVersao(const QString &v) const { write("versao", v); }
};

class TXMLRetEnvEventoType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString versao() const { return readText("versao"); }
    int idLote() const { return readInteger("idLote"); }
    int tpAmb() const { return readInteger("tpAmb"); }
    QString verAplic() const { return readText("verAplic"); }
    int cOrgao() const { return readInteger("cOrgao"); }
    int cStat() const { return readInteger("cStat"); }
    QString xMotivo() const { return readText("xMotivo"); }
    // The first retEvento of the answer.
    TXMLRetEventoType retEvento() const { return child<TXMLRetEventoType>("retEvento"); }
    void setVersao(const QString &v) const { write("versao", v); }
    void setIdLote(int v) const { write("idLote", v); }
    void setTpAmb(int v) const { write("tpAmb", v); }
    void setVerAplic(const QString &v) const { write("verAplic", v); }
    void setCOrgao(int v) const { write("cOrgao", v); }
    void setCStat(int v) const { write("cStat", v); }
    void setXMotivo(const QString &v) const { write("xMotivo", v); }
};

// The document's root retEnvEvento in the NF-e namespace (added to an empty document);
// xml::XmlInterfaceError when the root is another element.
TXMLRetEnvEventoType GetRetEnvEventoBinding(xml::XmlDocument &document);

} // namespace tarvo::nfe
