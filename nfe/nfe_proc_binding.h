#pragma once

// The distribution document (nfeProc) read back through typed views for the Velnora portal
// posting: only the values the posting takes. Its own namespace, so that the processed-NF-e
// binding of goods receipt can carry the same class names beside it.
//
//     const TXMLNfeProcType proc = GetNfeProcDistribuicaoBinding(dm.XMLVelnora);
//     const TXMLInfNFeType inf = proc.NFe().infNFe().item(0);
//     const int numero = inf.ide().nNF();
//
// An element the document lacks reads as an empty text; an integer leaf that is missing or not
// a number throws a conversion error.

#include "framework/xml/xml_document.h"

namespace tarvo::nfe::distribuicao {

class TXMLIdeType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    int nNF() const { return readInteger("nNF"); }
    int serie() const { return readInteger("serie"); }
    QString dhEmi() const { return readText("dhEmi"); }
    QString dhSaiEnt() const { return readText("dhSaiEnt"); }
    int tpNF() const { return readInteger("tpNF"); }
};

class TXMLEnderEmitType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString UF() const { return readText("UF"); }
};

class TXMLEmitType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString CNPJ() const { return readText("CNPJ"); }
    QString xNome() const { return readText("xNome"); }
    TXMLEnderEmitType enderEmit() const { return child<TXMLEnderEmitType>("enderEmit"); }
};

class TXMLEnderDestType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString UF() const { return readText("UF"); }
};

class TXMLDestType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString CNPJ() const { return readText("CNPJ"); }
    QString xNome() const { return readText("xNome"); }
    TXMLEnderDestType enderDest() const { return child<TXMLEnderDestType>("enderDest"); }
};

// The totals as the document writes them.
class TXMLICMSTotType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString vBC() const { return readText("vBC"); }
    QString vICMS() const { return readText("vICMS"); }
    QString vBCST() const { return readText("vBCST"); }
    QString vST() const { return readText("vST"); }
    QString vProd() const { return readText("vProd"); }
    QString vFrete() const { return readText("vFrete"); }
    QString vSeg() const { return readText("vSeg"); }
    QString vDesc() const { return readText("vDesc"); }
    QString vII() const { return readText("vII"); }
    QString vIPI() const { return readText("vIPI"); }
    QString vPIS() const { return readText("vPIS"); }
    QString vCOFINS() const { return readText("vCOFINS"); }
    QString vOutro() const { return readText("vOutro"); }
    QString vNF() const { return readText("vNF"); }
};

class TXMLTotalType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    TXMLICMSTotType ICMSTot() const { return child<TXMLICMSTotType>("ICMSTot"); }
};

class TXMLInfNFeType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    TXMLIdeType ide() const { return child<TXMLIdeType>("ide"); }
    TXMLEmitType emit() const { return child<TXMLEmitType>("emit"); }
    TXMLDestType dest() const { return child<TXMLDestType>("dest"); }
    TXMLTotalType total() const { return child<TXMLTotalType>("total"); }
};

// The infNFe children of NFe, in document order; a document's single infNFe is item 0. item()
// outside 0..count()-1 throws xml::XmlIndexError.
using TXMLInfNFeTypeList = xml::List<TXMLInfNFeType>;

class TXMLNFeType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    TXMLInfNFeTypeList infNFe() const { return list<TXMLInfNFeType>("infNFe"); }
};

class TXMLInfProtType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString chNFe() const { return readText("chNFe"); }
    QString nProt() const { return readText("nProt"); }
    QString xMotivo() const { return readText("xMotivo"); }
};

class TXMLProtNFeType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    TXMLInfProtType infProt() const { return child<TXMLInfProtType>("infProt"); }
};

class TXMLNfeProcType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    TXMLNFeType NFe() const { return child<TXMLNFeType>("NFe"); }
    TXMLProtNFeType protNFe() const { return child<TXMLProtNFeType>("protNFe"); }
};

// The document's root nfeProc in the NF-e namespace (added to an empty document);
// xml::XmlInterfaceError when the document has another root.
TXMLNfeProcType GetNfeProcDistribuicaoBinding(xml::XmlDocument &document);

} // namespace tarvo::nfe::distribuicao
