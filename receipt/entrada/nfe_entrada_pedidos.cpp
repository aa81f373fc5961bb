// The purchase-order link of an incoming NF-e: the orders its items quote, the approved-order
// lookups of the party and of one item, an order typed into an item's link, and the check
// "Valida Compras". The rules are the link's (receipt/vinculo_pedido_compra.h); this unit feeds
// them the receipt's party and items and tells the clerk what they return.

#include "receipt/entrada/nfe_entrada.h"

#include "framework/core/messages.h"

namespace tarvo::receipt {

// Copies the items as they stand into the rows the order link works on, so each caller asks for a
// fresh list and the link sees later edits. Values the item lacks go in as 0.
QList<ItemNFeVinculo> NFeEntrada::itensVinculoPedidos() const
{
    QList<ItemNFeVinculo> itens;
    itens.reserve(cdsdtsXMLEntradaItens.size());
    int posicao = 0;
    for (const ItemXMLEntrada &i : cdsdtsXMLEntradaItens) {
        ItemNFeVinculo v;
        v.ITEM = i.ITEM;
        // The row's place in the list, counted from 1 whatever ITEM holds: the item at index 0
        // gets posicao 1.
        v.posicao = ++posicao;
        v.ProdutoVinc = i.ProdutoVinc;
        v.UnidProdCad = i.UnidProdCad;
        v.QtdVinc = i.QtdVinc.value_or(0);
        v.VrUnitVinc = i.VrUnitVinc.value_or(0);
        v.vDesc = i.vDesc.value_or(0);
        v.VrICMSST = i.VrICMSST.value_or(0);
        v.vIPI = i.vIPI.value_or(0);
        v.vFrete = i.vFrete.value_or(0);
        v.vSeguro = i.vSeguro.value_or(0);
        v.vOutras = i.vOutras.value_or(0);
        v.CodProd = i.CodProd;
        v.Produto = i.Produto;
        v.DESC_PROD_VINC = i.DESC_PROD_VINC;
        itens << v;
    }
    return itens;
}

// Runs the approved-order search for the current party; product, order and order item narrow it as
// given. The callers here tell two outcomes apart: no value ends the operation silently, while an
// empty list means that nothing was found and may be told to the clerk.
std::optional<ListaPedidosCompra> NFeEntrada::PesquisaPedidosDoParceiro(int produto, int pedido,
                                                                      int item)
{
    FiltroPedidosAprovados filtro;
    filtro.fornecedor = codigoParceiroNumero();
    // The linked party's registered CNPJ; the document's while no row of it is at hand.
    filtro.cnpj = cnpjEmitente;
    // A row of the party with an empty CNPJ is passed over and the loop goes on, so the document's
    // CNPJ stays only when no row of that code has one.
    for (const FornCliXML &f : std::as_const(adodtsFornCli))
        if (f.CODIGO == filtro.fornecedor && !f.CNPJ.isEmpty()) {
            filtro.cnpj = f.CNPJ;
            break;
        }
    filtro.produto = produto;
    filtro.pedido = pedido;
    filtro.item = item;
    return PesquisaPedidosAprovados(db_, LeParametrosAceiteCompras(db_), filtro);
}

void NFeEntrada::mostraAvisos(const QStringList &avisos)
{
    for (const QString &aviso : avisos)
        MensagemSistema(aviso, QStringLiteral("I"));
}

// Links the orders quoted by the document's items, without a message when there is nothing to
// link. The search brings the party's orders, MarcaPedidosXML marks those quoted, and the link
// then runs over all the items.
void NFeEntrada::VinculaPedidosDoDocumento()
{
    // Each order once: items quoting 120, 120 and 135 give 120 and 135. The import fills xPed only
    // from a positive integer.
    QList<int> pedidosDoXml;
    for (const ItemXMLEntrada &i : std::as_const(cdsdtsXMLEntradaItens))
        if (!i.xPed.isEmpty() && !pedidosDoXml.contains(i.xPed.toInt()))
            pedidosDoXml << i.xPed.toInt();
    std::optional<ListaPedidosCompra> lista = PesquisaPedidosDoParceiro();
    // These tests come before the links are cleared, so a document whose orders match nothing
    // leaves the present links alone.
    if (!lista || lista->isEmpty() || MarcaPedidosXML(*lista, pedidosDoXml) == 0)
        return;
    // The items were imported again: links made to the earlier rows go.
    vinculoPedidosCompra.Limpa();
    mostraAvisos(vinculoPedidosCompra.VinculaPedidosCompra(*lista, itensVinculoPedidos(),
                                                           QStringLiteral("Total")));
}

// Without a party there is no search and no message. Only a search that ran and found nothing
// tells the clerk and suggests the supplier field as the next focus.
std::optional<ListaPedidosCompra> NFeEntrada::PedidosParaConsulta()
{
    if (codigoParceiroNumero() <= 0)
        return std::nullopt;
    std::optional<ListaPedidosCompra> lista = PesquisaPedidosDoParceiro();
    if (!lista)
        return std::nullopt;
    if (lista->isEmpty()) {
        MensagemSistema(textos_vinculo::semPedidosAprovados(), QStringLiteral("I"));
        focoSugerido = QStringLiteral("dbeCodForn");
        return std::nullopt;
    }
    return lista;
}

void NFeEntrada::ConcluiConsultaPedidos(const ListaPedidosCompra &lista)
{
    // Set before the list is applied, so the link already holds "Sim" while it works.
    vinculoPedidosCompra.PedidoCompraConcluido = QStringLiteral("Sim");
    mostraAvisos(vinculoPedidosCompra.AplicaConsultaConcluida(lista, itensVinculoPedidos()));
}

// Takes the item's index from 0. An index out of range returns without a message, unlike an item
// with no product or a product with no orders, which each tell the clerk and suggest where to go.
std::optional<ListaPedidosCompra> NFeEntrada::PedidosParaConsultaDoItem(int indiceItem)
{
    if (indiceItem < 0 || indiceItem >= cdsdtsXMLEntradaItens.size())
        return std::nullopt;
    const ItemXMLEntrada &item = cdsdtsXMLEntradaItens.at(indiceItem);
    // The import leaves ProdutoVinc at 0 when no search method finds a product, and this search is
    // by product.
    if (item.ProdutoVinc <= 0) {
        MensagemSistema(textos_vinculo::itemSemProdutoVinculado(), QStringLiteral("I"));
        focoSugerido = QStringLiteral("wwdbgridItensEntrada");
        return std::nullopt;
    }
    std::optional<ListaPedidosCompra> lista = PesquisaPedidosDoParceiro(item.ProdutoVinc);
    if (!lista)
        return std::nullopt;
    if (lista->isEmpty()) {
        MensagemSistema(textos_vinculo::semPedidosParaProduto(), QStringLiteral("I"));
        focoSugerido = QStringLiteral("wwdbgrdPedCompra");
        return std::nullopt;
    }
    return lista;
}

// Same closing as for the whole document, but with the "Item" mode and one item's index, which is
// handed on as received.
void NFeEntrada::ConcluiConsultaPedidosDoItem(const ListaPedidosCompra &lista, int indiceItem)
{
    vinculoPedidosCompra.PedidoCompraConcluido = QStringLiteral("Sim");
    mostraAvisos(vinculoPedidosCompra.VinculaPedidosCompra(lista, itensVinculoPedidos(),
                                                           QStringLiteral("Item"), indiceItem));
}

// Checks an order typed into a link line by searching for it with the item's product and the typed
// order and order item, then lets the link accept or refuse what was found. Returns true only when
// it was accepted.
bool NFeEntrada::VinculaPedidoDigitado(int indiceLinha, int indiceItem)
{
    VinculoPedidosCompra &v = vinculoPedidosCompra;
    if (indiceLinha < 0 || indiceLinha >= v.cdsPedCompra.size() || indiceItem < 0 ||
        indiceItem >= cdsdtsXMLEntradaItens.size())
        return false;
    // A reference into the link's own list: read it before the link call below, which may change
    // that list.
    const LinhaPedCompra &linha = v.cdsPedCompra.at(indiceLinha);
    std::optional<ListaPedidosCompra> encontrados = PesquisaPedidosDoParceiro(
        cdsdtsXMLEntradaItens.at(indiceItem).ProdutoVinc, linha.PEDIDO, linha.ITEM);
    if (!encontrados)
        return false;
    const VinculoPedidosCompra::ResultadoDigitado r =
        v.VinculaPedidoDigitado(indiceLinha, *encontrados, itensVinculoPedidos(), indiceItem);
    // A refusal shows its one message and drops any notices; those are shown only for an accepted
    // link.
    if (r.recusa) {
        MensagemSistema(*r.recusa, QStringLiteral("I"));
        focoSugerido = QStringLiteral("wwdbgrdPedCompra");
        return false;
    }
    mostraAvisos(r.avisos);
    return true;
}

bool NFeEntrada::ValidaCompras()
{
    const ResultadoValidaCompras r = vinculoPedidosCompra.ValidaCompras(db_, itensVinculoPedidos());
    if (r.ok)
        return true;
    MensagemSistema(r.mensagem, QStringLiteral("I"));
    focoSugerido = QStringLiteral("wwdbgridItensEntrada");
    return false;
}

// Withdraws all that was confirmed: RecalculosFeitos turns false, the next PIS or COFINS
// recalculation runs the IPI again first, and the purchase validation no longer stands.
void NFeEntrada::RestauraBotoesRecalculo()
{
    RecalculoIPIFeito = RecalculoPISFeito = RecalculoCOFINSFeito = RecalculoICMSFeito = false;
    vinculoPedidosCompra.InvalidaValidacao();
}

} // namespace tarvo::receipt
