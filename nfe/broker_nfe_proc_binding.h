#pragma once

// The processed NF-e (nfeProc) read by the broker desk, which turns a principal's invoice into a
// sales order of ours. A third set of tables over the XML engine, beside the goods-receipt
// binding (xml_nfe_proc.h) and the distribution one (nfe_proc_binding.h): where the accessors
// agree the node types are the goods-receipt binding's, and this namespace declares only those
// that differ. cobr holds fat and a single dup (the first; later ones are out of reach), and dest
// carries the CPF of a recipient who is a person.
//
//     xml::XmlDocument doc = xml::loadXmlFile(path);
//     const TXMLNfeProcType proc = GetNfeProcBrokerBinding(doc);
//     const QString vencimento = proc.NFe().infNFe().cobr().dup().dVenc();
//
// A missing element reads as an empty text (the engine's auto-create); an integer leaf that is
// empty or not a 32-bit number throws a conversion error.

#include "framework/xml/xml_document.h"
#include "framework/xml/xml_node.h"
#include "nfe/xml_nfe_proc.h"

#include <QString>

namespace tarvo::nfe::broker {

using proc::TXMLDetType;
using proc::TXMLDetTypeList;
using proc::TXMLDupType;
using proc::TXMLEmitType;
using proc::TXMLEnderDestType;
using proc::TXMLEntregaType;
using proc::TXMLIdeType;
using proc::TXMLInfAdicType;
using proc::TXMLProdType;
using proc::TXMLProtNFeType;
using proc::TXMLSignatureType;
using proc::TXMLTotalType;
using proc::TXMLTranspType;

class TXMLDestType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString CNPJ() const { return readText("CNPJ"); }
    QString CPF() const { return readText("CPF"); }
    QString xNome() const { return readText("xNome"); }
    TXMLEnderDestType enderDest() const { return child<TXMLEnderDestType>("enderDest"); }
    int indIEDest() const { return readInteger("indIEDest"); }
    // Read as text: real values hold letters or pass the 32-bit range.
    QString IE() const { return readText("IE"); }
    void setCNPJ(const QString &v) const { write("CNPJ", v); }
    void setCPF(const QString &v) const { write("CPF", v); }
    void setXNome(const QString &v) const { write("xNome", v); }
    void setIndIEDest(int v) const { write("indIEDest", v); }
    void setIE(const QString &v) const { write("IE", v); }
};

class TXMLFatType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString nFat() const { return readText("nFat"); }
    QString vOrig() const { return readText("vOrig"); }
    QString vDesc() const { return readText("vDesc"); }
    QString vLiq() const { return readText("vLiq"); }
    void setNFat(const QString &v) const { write("nFat", v); }
    void setVOrig(const QString &v) const { write("vOrig", v); }
    void setVDesc(const QString &v) const { write("vDesc", v); }
    void setVLiq(const QString &v) const { write("vLiq", v); }
};

// dup is a single child: the first instalment of the document.
class TXMLCobrType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    TXMLFatType fat() const { return child<TXMLFatType>("fat"); }
    TXMLDupType dup() const { return child<TXMLDupType>("dup"); }
};

class TXMLInfNFeType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString Id() const { return readText("Id"); }
    QString versao() const { return readText("versao"); }
    TXMLIdeType ide() const { return child<TXMLIdeType>("ide"); }
    TXMLEmitType emit() const { return child<TXMLEmitType>("emit"); }
    TXMLDestType dest() const { return child<TXMLDestType>("dest"); }
    TXMLEntregaType entrega() const { return child<TXMLEntregaType>("entrega"); }
    TXMLDetTypeList det() const { return list<TXMLDetType>("det"); }
    TXMLTotalType total() const { return child<TXMLTotalType>("total"); }
    TXMLTranspType transp() const { return child<TXMLTranspType>("transp"); }
    TXMLCobrType cobr() const { return child<TXMLCobrType>("cobr"); }
    TXMLInfAdicType infAdic() const { return child<TXMLInfAdicType>("infAdic"); }
    void setId(const QString &v) const { write("Id", v); }
    void setVersao(const QString &v) const { write("versao", v); }
};

class TXMLNFeType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    TXMLInfNFeType infNFe() const { return child<TXMLInfNFeType>("infNFe"); }
    TXMLSignatureType Signature() const { return child<TXMLSignatureType>("Signature"); }
};

class TXMLNfeProcType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString versao() const { return readText("versao"); }
    TXMLNFeType NFe() const { return child<TXMLNFeType>("NFe"); }
    TXMLProtNFeType protNFe() const { return child<TXMLProtNFeType>("protNFe"); }
    void setVersao(const QString &v) const { write("versao", v); }
};

// The document's root nfeProc in the NF-e namespace (added to an empty document);
// xml::XmlInterfaceError when the document has another root.
TXMLNfeProcType GetNfeProcBrokerBinding(xml::XmlDocument &document);

} // namespace tarvo::nfe::broker
