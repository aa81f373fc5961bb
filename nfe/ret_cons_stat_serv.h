#pragma once

// The status answer retConsStatServ read through its typed view: the root of a loaded document
// in the NF-e namespace, and the leaves the status query reads.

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
};

// The document's root retConsStatServ (added to an empty document); xml::XmlInterfaceError when
// the document has another root.
TXMLRetConsStatServ GetRetConsStatServBinding(xml::XmlDocument &document);

} // namespace tarvo::nfe
