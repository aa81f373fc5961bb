#pragma once

// Typed reading and writing of the tax authority's answer to a lot send (retEnviNFe): one class
// per element over a DOM element, a getter and a setter for each attribute and leaf. The nodes
// are views: they share the document's DOM, so a setter changes the document.
//
//     QDomDocument doc;
//     LoadNFeXml(doc, path);
//     TXMLRetEnviNFeType ret = GetretEnviNFe(doc);
//     if (ret.GetcStat() == 103) receipt = ret.GetinfRec().GetnRec();

#include <QDomDocument>
#include <QDomElement>
#include <QString>

namespace tarvo::nfe {

// The namespace of the national NF-e schemas.
QString NFeNamespace(); // "http://www.portalfiscal.inf.br/nfe"

// A leaf-holding element: reads and writes child leaves by local name in the NF-e namespace.
class TXMLNFeNode {
public:
    TXMLNFeNode() = default;
    explicit TXMLNFeNode(QDomElement element) : element_(std::move(element)) {}
    bool IsNull() const { return element_.isNull(); }
    QDomElement DOMElement() const { return element_; }

protected:
    QString leafText(const QString &name) const;
    int leafInteger(const QString &name) const;
    void setLeafText(const QString &name, const QString &value);
    void setLeafInteger(const QString &name, int value);
    QDomElement child(const QString &name) const;
    QDomElement ensureChild(const QString &name);

private:
    QDomElement element_;
};

class TXMLInfRecType : public TXMLNFeNode {
public:
    using TXMLNFeNode::TXMLNFeNode;
    QString GetnRec() const { return leafText(QStringLiteral("nRec")); }
    void SetnRec(const QString &value) { setLeafText(QStringLiteral("nRec"), value); }
    // As the authority wrote it; not parsed.
    QString GetdhRecbto() const { return leafText(QStringLiteral("dhRecbto")); }
    void SetdhRecbto(const QString &value) { setLeafText(QStringLiteral("dhRecbto"), value); }
    int GettMed() const { return leafInteger(QStringLiteral("tMed")); }
    void SettMed(int value) { setLeafInteger(QStringLiteral("tMed"), value); }
};

class TXMLRetEnviNFeType : public TXMLNFeNode {
public:
    using TXMLNFeNode::TXMLNFeNode;
    QString Getxmlns() const;
    void Setxmlns(const QString &value);
    QString Getversao() const;
    void Setversao(const QString &value);
    int GettpAmb() const { return leafInteger(QStringLiteral("tpAmb")); }
    void SettpAmb(int value) { setLeafInteger(QStringLiteral("tpAmb"), value); }
    QString GetverAplic() const { return leafText(QStringLiteral("verAplic")); }
    void SetverAplic(const QString &value) { setLeafText(QStringLiteral("verAplic"), value); }
    int GetcStat() const { return leafInteger(QStringLiteral("cStat")); }
    void SetcStat(int value) { setLeafInteger(QStringLiteral("cStat"), value); }
    QString GetxMotivo() const { return leafText(QStringLiteral("xMotivo")); }
    void SetxMotivo(const QString &value) { setLeafText(QStringLiteral("xMotivo"), value); }
    int GetcUF() const { return leafInteger(QStringLiteral("cUF")); }
    void SetcUF(int value) { setLeafInteger(QStringLiteral("cUF"), value); }
    // The receipt; created when first asked of a document being written. On a read-only use,
    // IsNull() tells that the lot was not received.
    TXMLInfRecType GetinfRec();
};

// The root retEnviNFe of the document (in the NF-e namespace). Throws tarvo::Error when the
// document's root is another element.
TXMLRetEnviNFeType GetretEnviNFe(QDomDocument &document);

// Reads a retEnviNFe file into the document (namespace-aware). Throws tarvo::Error when the file
// cannot be read or is not well-formed XML.
void LoadNFeXml(QDomDocument &document, const QString &path);

} // namespace tarvo::nfe
