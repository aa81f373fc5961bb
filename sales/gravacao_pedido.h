#pragma once

// The order save of the entry window (TF_pedido.gravar): the order held in the sales data
// module's tbPedido and tbPed_item (with their instalments, kit compositions, volumes, medicine
// batches and chosen batches) is recomputed and written in one transaction: a new order through
// the insert routines, split into several orders of at most QTD_ITEM_PED items, an existing
// order rewritten in place. Stock, batches, last prices, price negotiations, totals, the
// receivable forecast, the commercial allowance, the audit trail, the billing status and the
// discount payable of every order go in the same transaction, so a failure at any step leaves
// nothing behind; it is reported through RegistraErroPedido with the step's coded message.
// After the commit the finalised orders are printed and labelled through the caller's hooks;
// a print failure is reported as such and the orders stay saved.
//
// The save joins a transaction the caller has open and then neither commits nor rolls it back.
//
// When the chain before it approved the customer's credit (estado.ConfereCreditoNaGravacao),
// the save's first step checks it again (ValidaCreditoNaTransacao) with the customer's row locked
// to the commit, so that the credit check and the receivable the save writes are one decision.

#include <QString>

#include <functional>

namespace tarvo::db {
class Dataset;
}

namespace tarvo::sales {

class ListaPedidos;
class Tdm_venda;
struct EstadoPedido;

struct ContextoGravacaoPedido {
    Tdm_venda &dm;
    EstadoPedido &estado;
    ListaPedidos &lista;
    // The customer's delivery addresses, on the chosen one (the window's adodtsEndClientes).
    db::Dataset *enderecos = nullptr;
    // Reloads the customer's addresses (CarregaEnderecosCliente) for a header whose
    // COD_ENDERECO is 0; false when that failed, after its own message. Unset: nothing to load.
    std::function<bool()> carregaEnderecos;
    // The observation box's text (OBS is written without "<" and ">").
    QString observacao;
    // The branch chosen in the window (the item branch step).
    int filialJanela = 0;
    // The customer code typed in the window (the price negotiation step).
    int clienteDigitado = 0;

    // Entry variants open over the window; their steps run only while they are.
    bool variante4 = false;         // payment term and fixed freight
    QString tipoLiberacaoVariante4; // its release-type box: "ML", "ND" or "PM"
    bool variante9 = false;         // weighed boxes
    bool variante10 = false;        // medicine batches
    // Variant 4's linked returns (GravaDevolucoesVinculadasPedido on the order number), inside
    // the transaction. Unset: no linked returns.
    std::function<void(int pedido)> gravaDevolucoesVinculadas;
    // The picking station's pending item audit rows, written inside the transaction of an
    // existing order once its items are written. Unset: none.
    std::function<void(int pedido)> gravaAuditoriaSeparacao;
    // A new order carrying the digitation batch (COD_LOTE) enters it through this hook once its
    // header is written, inside the transaction: the header goes in without the batch, and the
    // hook places it (the batch rules' position, ULT_SEQ and entry audit) and returns its
    // position. Unset: the header is written with the batch and position it carries.
    std::function<int(int pedido, int lote)> entraNoLoteDigitacao;

    // After the commit, for each finalised order: its print (ImprimePedidoAposGravar) and its
    // labels. Unset: nothing is printed. A hook's exception is reported as a print failure.
    std::function<void(int pedido)> imprimePedido;
    std::function<void(int pedido)> imprimeEtiquetas;
};

enum class ResultadoGravacaoPedido {
    Gravado,  // written and committed (prints may have failed: reported apart)
    Desistiu, // the user declined the bonus-order question; nothing written
    Falhou,   // rolled back and reported
    // estado.ConfereCreditoNaGravacao was set and the customer's credit, read again under its
    // lock in the save's transaction, refused the order: nothing written, nothing shown; the
    // reason is in estado.MotivoCreditoRecusado for the caller to show.
    CreditoRecusado,
};

// Saves the order. estado.PedidosGerados lists the numbers of the new orders written ("12, 13");
// estado.NumeroPedidoGravado is the last order written.
ResultadoGravacaoPedido GravaPedido(ContextoGravacaoPedido &ctx);

// The number of "/"-separated parts of the box and pallet text, as text.
QString ContaVolumesCaixaPalete(const QString &texto);

} // namespace tarvo::sales
