#pragma once

// The answer to a batch receipt query (retConsReciNFe) read through typed views over the loaded
// document: the batch's status and reason and, for each document of the batch, its protocol
// (protNFe/infProt).
//
//     TXMLRetConsReciNFe ret = GetRetConsReciNFeBinding(dm.XMLRetLote);
//     if (ret.cStat() == 104)
//         for (int i = 0; i < ret.ProtNFe().count(); ++i)
//             use(ret.ProtNFe().item(i).infProt().chNFe());

#include "framework/xml/xml_document.h"

namespace tarvo::nfe {

class TXMLInfProtType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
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
};

class TXMLProtNFeType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    TXMLInfProtType infProt() const { return child<TXMLInfProtType>("infProt"); }
};

// The protNFe entries of the answer, in document order; item() outside 0..count()-1 throws
// xml::XmlIndexError.
using TXMLProtNFeTypeList = xml::List<TXMLProtNFeType>;

class TXMLRetConsReciNFe : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    // Throws a conversion error when empty or not a number.
    int cStat() const { return readInteger("cStat"); }
    QString xMotivo() const { return readText("xMotivo"); }
    TXMLProtNFeTypeList ProtNFe() const { return list<TXMLProtNFeType>("protNFe"); }
};

// The document's root retConsReciNFe in the NF-e namespace (added to an empty document);
// xml::XmlInterfaceError when the document has another root.
TXMLRetConsReciNFe GetRetConsReciNFeBinding(xml::XmlDocument &document);

} // namespace tarvo::nfe
