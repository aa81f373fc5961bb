#pragma once

// The answer to a batch receipt query (retConsReciNFe) read through typed views over the loaded
// document: the batch's status and reason and, for each document of the batch, its protocol
// (protNFe/infProt). Getters first, then setters, in the order of the answer's layout.
//
//     TXMLRetConsReciNFeType ret = GetRetConsReciNFeBinding(dm.XMLRetLote);
//     if (ret.cStat() == 104)
//         for (int i = 0; i < ret.protNFe().count(); ++i)
//             use(ret.protNFe().item(i).infProt().chNFe());

#include "framework/xml/xml_document.h"

namespace tarvo::nfe {

class TXMLInfProtType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    int tpAmb() const { return readInteger("tpAmb"); }
    QString verAplic() const { return readText("verAplic"); }
    QString chNFe() const { return readText("chNFe"); }
    // As the authority wrote it ("2019-05-06T10:11:12-03:00"); not parsed.
    QString dhRecbto() const { return readText("dhRecbto"); }
    QString nProt() const { return readText("nProt"); }
    // The digest of the document the protocol is for (its Signature's DigestValue).
    QString digVal() const { return readText("digVal"); }
    // Throws a conversion error when empty or not a number.
    int cStat() const { return readInteger("cStat"); }
    QString xMotivo() const { return readText("xMotivo"); }
    // The infProt element as XML text.
    QString XML() const { return QString::fromUtf8(xml()); }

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

// The protNFe entries of the answer, in document order: add() appends one, insert(i) puts one
// at i; item() outside 0..count()-1 throws xml::XmlIndexError.
using TXMLProtNFeTypeList = xml::List<TXMLProtNFeType>;

class TXMLRetConsReciNFeType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString xmlns() const { return readText("xmlns"); }
    QString versao() const { return readText("versao"); }
    int tpAmb() const { return readInteger("tpAmb"); }
    QString verAplic() const { return readText("verAplic"); }
    // The 15-digit receipt number, as text so that no digit is lost.
    QString nRec() const { return readText("nRec"); }
    // Throws a conversion error when empty or not a number.
    int cStat() const { return readInteger("cStat"); }
    QString xMotivo() const { return readText("xMotivo"); }
    int cUF() const { return readInteger("cUF"); }
    TXMLProtNFeTypeList protNFe() const { return list<TXMLProtNFeType>("protNFe"); }

    void setXmlns(const QString &v) const { write("xmlns", v); }
    void setVersao(const QString &v) const { write("versao", v); }
    void setTpAmb(int v) const { write("tpAmb", v); }
    void setVerAplic(const QString &v) const { write("verAplic", v); }
    void setNRec(const QString &v) const { write("nRec", v); }
    void setCStat(int v) const { write("cStat", v); }
    void setXMotivo(const QString &v) const { write("xMotivo", v); }
    void setCUF(int v) const { write("cUF", v); }
};

// The document's root retConsReciNFe in the NF-e namespace (added to an empty document);
// xml::XmlInterfaceError when the document has another root.
TXMLRetConsReciNFeType GetRetConsReciNFeBinding(xml::XmlDocument &document);

} // namespace tarvo::nfe
