#include "pedido_binding.h"

namespace tarvo::xml::teste {

namespace {

constexpr Accessor kCliente[] = {
    {"nome", Kind::LeafText},
    {"codigo", Kind::LeafInteger},
    {"t:apelido", Kind::LeafText},
};

constexpr Accessor kItem[] = {
    {"nItem", Kind::AttributeInteger},
    {"valor", Kind::LeafText},
};

constexpr Accessor kParcela[] = {
    {"nDup", Kind::LeafText},
};

constexpr Accessor kSignature[] = {
    {"xmlns", Kind::AttributeText},
    {"SignatureValue", Kind::LeafText},
};

constexpr Accessor kPedido[] = {
    {"xmlns", Kind::AttributeText},
    {"versao", Kind::AttributeText},
    {"numero", Kind::LeafInteger},
    {"obs", Kind::LeafText},
    {"ie", Kind::LeafTextFromValue},
    {"cliente", Kind::Child, &TXMLClienteType::nodeType},
    {"item", Kind::List, &TXMLItemType::nodeType},
    {"parcelas", Kind::Child, &TXMLParcelasType::nodeType},
    {"Signature", Kind::Child, &TXMLSignatureType::nodeType, kNsXmlDsig},
};

constexpr Accessor kPedidoLote[] = {
    {"numero", Kind::LeafInteger},
    {"cliente", Kind::List, &TXMLClienteType::nodeType},
};

} // namespace

const NodeType TXMLClienteType::nodeType{"TXMLClienteType", "cliente", kCliente};
const NodeType TXMLItemType::nodeType{"TXMLItemType", "item", kItem};
const NodeType TXMLParcelaType::nodeType{"TXMLParcelaType", "parcela", kParcela};
const NodeType TXMLParcelasType::nodeType{
    "TXMLParcelasType", "parcelas", {}, "parcela", &TXMLParcelaType::nodeType};
const NodeType TXMLSignatureType::nodeType{"TXMLSignatureType", "Signature", kSignature};
const NodeType TXMLPedidoType::nodeType{"TXMLPedidoType", "pedido", kPedido};

TXMLPedidoType GetPedidoBinding(XmlDocument &doc)
{
    return doc.bindRoot<TXMLPedidoType>(kNsPedido);
}

namespace lote {

const NodeType TXMLPedidoType::nodeType{"TXMLPedidoType", "pedido", kPedidoLote};

TXMLPedidoType GetPedidoLoteBinding(XmlDocument &doc)
{
    return doc.bindRoot<TXMLPedidoType>(kNsPedido);
}

} // namespace lote

} // namespace tarvo::xml::teste
