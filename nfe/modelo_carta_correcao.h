#pragma once

// The answer document of a correction-letter event (procEventoNFe): the event as sent and signed
// and the authority's answer, read and written through typed views over the loaded document.
// Every attribute and leaf is text; the caller converts numbers. The signature is the XML
// signature's binding of the processed NF-e, looked up in the XML-DSig namespace.
//
//     xml::XmlDocument doc = xml::loadXmlFile(caminho);
//     doc.setDoNodeAutoCreate(false);
//     const cce::TXMLInfEventoType ret = cce::GetProcEventoNFeBinding(doc).retEvento().infEvento();
//     const int cStat = ret.cStat().toInt();

#include "framework/xml/xml_document.h"
#include "nfe/xml_nfe_proc_assinatura.h"

namespace tarvo::nfe::cce {

using proc::TXMLCanonicalizationMethodType;
using proc::TXMLDigestMethodType;
using proc::TXMLKeyInfoType;
using proc::TXMLReferenceType;
using proc::TXMLSignatureMethodType;
using proc::TXMLSignatureType;
using proc::TXMLSignedInfoType;
using proc::TXMLTransformsType;
using proc::TXMLTransformType;
using proc::TXMLX509DataType;

class TXMLDetEventoType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString versao() const { return readText("versao"); }
    QString descEvento() const { return readText("descEvento"); }
    QString xCorrecao() const { return readText("xCorrecao"); }
    QString xCondUso() const { return readText("xCondUso"); }
    void setVersao(const QString &v) const { write("versao", v); }
    void setDescEvento(const QString &v) const { write("descEvento", v); }
    void setXCorrecao(const QString &v) const { write("xCorrecao", v); }
    void setXCondUso(const QString &v) const { write("xCondUso", v); }
};

// Both infEvento elements, the request's (cOrgao to detEvento) and the answer's (verAplic to
// nProt); each fills its own part.
class TXMLInfEventoType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString Id() const { return readText("Id"); }
    QString cOrgao() const { return readText("cOrgao"); }
    QString tpAmb() const { return readText("tpAmb"); }
    QString CNPJ() const { return readText("CNPJ"); }
    QString chNFe() const { return readText("chNFe"); }
    QString dhEvento() const { return readText("dhEvento"); }
    QString tpEvento() const { return readText("tpEvento"); }
    QString nSeqEvento() const { return readText("nSeqEvento"); }
    QString verEvento() const { return readText("verEvento"); }
    TXMLDetEventoType detEvento() const { return child<TXMLDetEventoType>("detEvento"); }
    QString verAplic() const { return readText("verAplic"); }
    QString cStat() const { return readText("cStat"); }
    QString xMotivo() const { return readText("xMotivo"); }
    QString xEvento() const { return readText("xEvento"); }
    QString CNPJDest() const { return readText("CNPJDest"); }
    QString emailDest() const { return readText("emailDest"); }
    QString dhRegEvento() const { return readText("dhRegEvento"); }
    QString nProt() const { return readText("nProt"); }
    void setId(const QString &v) const { write("Id", v); }
    void setCOrgao(const QString &v) const { write("cOrgao", v); }
    void setTpAmb(const QString &v) const { write("tpAmb", v); }
    void setCNPJ(const QString &v) const { write("CNPJ", v); }
    void setChNFe(const QString &v) const { write("chNFe", v); }
    void setDhEvento(const QString &v) const { write("dhEvento", v); }
    void setTpEvento(const QString &v) const { write("tpEvento", v); }
    void setNSeqEvento(const QString &v) const { write("nSeqEvento", v); }
    void setVerEvento(const QString &v) const { write("verEvento", v); }
    void setVerAplic(const QString &v) const { write("verAplic", v); }
    void setCStat(const QString &v) const { write("cStat", v); }
    void setXMotivo(const QString &v) const { write("xMotivo", v); }
    void setXEvento(const QString &v) const { write("xEvento", v); }
    void setCNPJDest(const QString &v) const { write("CNPJDest", v); }
    void setEmailDest(const QString &v) const { write("emailDest", v); }
    void setDhRegEvento(const QString &v) const { write("dhRegEvento", v); }
    void setNProt(const QString &v) const { write("nProt", v); }
};

class TXMLEventoType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString versao() const { return readText("versao"); }
    TXMLInfEventoType infEvento() const { return child<TXMLInfEventoType>("infEvento"); }
    TXMLSignatureType Signature() const { return child<TXMLSignatureType>("Signature"); }
    void setVersao(const QString &v) const { write("versao", v); }
};

class TXMLRetEventoType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString versao() const { return readText("versao"); }
    TXMLInfEventoType infEvento() const { return child<TXMLInfEventoType>("infEvento"); }
    void setVersao(const QString &v) const { write("versao", v); }
};

class TXMLProcEventoNFeType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString versao() const { return readText("versao"); }
    TXMLEventoType evento() const { return child<TXMLEventoType>("evento"); }
    TXMLRetEventoType retEvento() const { return child<TXMLRetEventoType>("retEvento"); }
    void setVersao(const QString &v) const { write("versao", v); }
};

// The document's root procEventoNFe in the NF-e namespace (added to an empty document);
// xml::XmlInterfaceError when the root is another element.
TXMLProcEventoNFeType GetProcEventoNFeBinding(xml::XmlDocument &document);

} // namespace tarvo::nfe::cce
