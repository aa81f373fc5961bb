#pragma once

// The answer to a batch receipt query (retConsReciNFe) read through typed nodes over the loaded
// document: the batch's status and reason and, for each document of the batch, its protocol
// (protNFe/infProt). The nodes are views over the document's DOM.
//
//     TXMLRetConsReciNFe ret = GetRetConsReciNFeBinding(dm.XMLRetLote);
//     if (ret.cStat() == 104)
//         for (int i = 0; i < ret.ProtNFe().Count(); ++i)
//             use(ret.ProtNFe().Items(i).infProt().chNFe());

#include "nfe/ret_envi_nfe.h"

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>

namespace tarvo::nfe {

class TXMLInfProtType : public TXMLNFeNode {
public:
    using TXMLNFeNode::TXMLNFeNode;
    QString chNFe() const { return leafText(QStringLiteral("chNFe")); }
    // As the authority wrote it ("2019-05-06T10:11:12-03:00"); not parsed.
    QString dhRecbto() const { return leafText(QStringLiteral("dhRecbto")); }
    QString nProt() const { return leafText(QStringLiteral("nProt")); }
    // Throws ConversionError when empty or not a number.
    int cStat() const;
    QString xMotivo() const { return leafText(QStringLiteral("xMotivo")); }
    // The infProt element as XML text.
    QString XML() const;
};

class TXMLProtNFeType : public TXMLNFeNode {
public:
    using TXMLNFeNode::TXMLNFeNode;
    TXMLInfProtType infProt() const { return TXMLInfProtType(child(QStringLiteral("infProt"))); }
};

// The protNFe entries of the answer, in document order.
class TXMLProtNFeTypeList {
public:
    explicit TXMLProtNFeTypeList(QList<QDomElement> items) : items_(std::move(items)) {}
    int Count() const { return int(items_.size()); }
    // 0-based; throws Error outside 0..Count()-1.
    TXMLProtNFeType Items(int index) const;

private:
    QList<QDomElement> items_;
};

class TXMLRetConsReciNFe : public TXMLNFeNode {
public:
    using TXMLNFeNode::TXMLNFeNode;
    // Throws ConversionError when empty or not a number.
    int cStat() const;
    QString xMotivo() const { return leafText(QStringLiteral("xMotivo")); }
    QString nRec() const { return leafText(QStringLiteral("nRec")); }
    TXMLProtNFeTypeList ProtNFe() const;
};

// The document's root retConsReciNFe in the NF-e namespace; throws Error when the document has
// another root.
TXMLRetConsReciNFe GetRetConsReciNFeBinding(const QDomDocument &document);

} // namespace tarvo::nfe
