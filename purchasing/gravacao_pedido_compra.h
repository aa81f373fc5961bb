#pragma once

// The purchase order save and delete. The window keeps the order in the purchasing data module
// (header being inserted or edited, items and instalments pending in memory) and calls these.
//
// The save asks every question first (dates, items, supplier, terms, required fields, the
// instalments brought up to date, the totals compared) and only then writes header, items and
// instalments in one transaction, the new order's number taken inside it from the one
// allocator (ProximoCodigoPedidoCompra). The success message is shown after the commit. A
// failure rolls everything back and leaves the order in the window as it was, to be saved again.
//
// The delete removes the header with its items and instalments in one transaction, after reading
// the order's status again under a lock.

#include <QString>

namespace tarvo::purchasing {

class Tdm_compras;

// The control a refusal points at.
enum class CampoPedido { Nenhum, PrevEntrega, Itens, Fornecedor, Condicao, Comprador };

struct GravacaoPedido {
    QString textoPrevEntrega; // "Prev. Entrega" as typed (dd/mm/yy)
    QString vendedor;         // the supplier's salesperson, copied into VENDEDOR
    // The instalments were edited by hand since they were generated (the window's
    // FinanceiroAlterado): in, and out as the save leaves it.
    bool financeiroAlterado = false;
    // Replenishment mode: the save asks whether the order goes available for transmission.
    bool modoReposicao = false;
};

struct ResultadoGravacaoPedido {
    bool gravado = false;
    bool novo = false;
    int pedido = 0;
    CampoPedido campo = CampoPedido::Nenhum; // where the refusal points (its message shown)
};

QString msgPedidoSemItens(); // "Não é possível gravar um pedido sem nenhum item!"

// Brings the order's instalments up to date before a save or when the financial page is shown
// during an edit: regenerated from the payment terms unless edited by hand; edited ones whose
// total differs from the order's are regenerated when the user says so. Only the pending rows
// change.
void AtualizaFinanceiro(Tdm_compras &dm, bool &financeiroAlterado);
// Regenerates the pending instalments from the header's terms, total and delivery date.
void GeraParcelas(Tdm_compras &dm);

// Saves the order held by `dm` (header in insert or edit). Messages are shown here.
ResultadoGravacaoPedido GravaPedidoCompra(Tdm_compras &dm, GravacaoPedido &dados);

// Deletes the order of the company with its items and instalments, after the template's
// question; refusals shown. True when deleted.
bool ExcluiPedidoCompra(Tdm_compras &dm, int company, int pedido);

// "Fechar" of the replenishment mode: makes the open order available for transmission
// (GERADO_XML 'N') after its question, only while it is still open and pending; messages shown.
// True when it changed.
bool DisponibilizaPedidoTransmissao(Tdm_compras &dm, int company, int pedido);

} // namespace tarvo::purchasing
