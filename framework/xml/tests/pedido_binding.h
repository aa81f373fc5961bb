#pragma once

// A small binding used only by the tests, shaped like the fiscal ones: a root with attributes,
// leaves, a child, a hosted list, a collection node and a child in the signature namespace; and a
// second registration table over the same elements, as a second binding of one document would be.

#include "framework/xml/xml_document.h"

namespace tarvo::xml::teste {

inline constexpr const char *kNsPedido = "urn:tarvo:teste:pedido";
inline constexpr const char *kNsXmlDsig = "http://www.w3.org/2000/09/xmldsig#";

class TXMLClienteType : public Node {
public:
    static const NodeType nodeType;
    using Node::Node;
    QString nome() const { return readText("nome"); }
    int codigo() const { return readInteger("codigo"); }
    QString apelido() const { return readText("t:apelido"); }
    void setNome(const QString &v) const { write("nome", v); }
    void setCodigo(int v) const { write("codigo", v); }
};

class TXMLItemType : public Node {
public:
    static const NodeType nodeType;
    using Node::Node;
    int nItem() const { return readInteger("nItem"); }
    QString valor() const { return readText("valor"); }
    void setNItem(int v) const { write("nItem", v); }
    void setValor(const QString &v) const { write("valor", v); }
};

using TXMLItemTypeList = List<TXMLItemType>;

class TXMLParcelaType : public Node {
public:
    static const NodeType nodeType;
    using Node::Node;
    QString nDup() const { return readText("nDup"); }
    void setNDup(const QString &v) const { write("nDup", v); }
};

class TXMLParcelasType : public Collection<TXMLParcelaType> {
public:
    static const NodeType nodeType;
    using Collection::Collection;
};

class TXMLSignatureType : public Node {
public:
    static const NodeType nodeType;
    using Node::Node;
    QString xmlns() const { return readText("xmlns"); }
    QString SignatureValue() const { return readText("SignatureValue"); }
};

class TXMLPedidoType : public Node {
public:
    static const NodeType nodeType;
    using Node::Node;
    QString xmlns() const { return readText("xmlns"); }
    QString versao() const { return readText("versao"); }
    int numero() const { return readInteger("numero"); }
    QString obs() const { return readText("obs"); }
    QString ie() const { return readText("ie"); }
    TXMLClienteType cliente() const { return child<TXMLClienteType>("cliente"); }
    TXMLItemTypeList item() const { return list<TXMLItemType>("item"); }
    TXMLParcelasType parcelas() const { return child<TXMLParcelasType>("parcelas"); }
    TXMLSignatureType Signature() const { return child<TXMLSignatureType>("Signature"); }
    void setXmlns(const QString &v) const { write("xmlns", v); }
    void setVersao(const QString &v) const { write("versao", v); }
    void setNumero(int v) const { write("numero", v); }
    void setObs(const QString &v) const { write("obs", v); }
    void setIe(const QString &v) const { write("ie", v); }
};

TXMLPedidoType GetPedidoBinding(XmlDocument &doc);

// The second table: the same root, whose `cliente` children are a hosted list here.
namespace lote {

class TXMLPedidoType : public Node {
public:
    static const NodeType nodeType;
    using Node::Node;
    int numero() const { return readInteger("numero"); }
    List<TXMLClienteType> cliente() const { return list<TXMLClienteType>("cliente"); }
};

TXMLPedidoType GetPedidoLoteBinding(XmlDocument &doc);

} // namespace lote

} // namespace tarvo::xml::teste
