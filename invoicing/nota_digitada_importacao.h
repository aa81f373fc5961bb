#pragma once

// Linking a finalised sales order to a keyed invoice: "Total" bills it (its lines, a link row
// and its number on the tree), "Cópia" copies its lines (scaled by the installation's factor)
// and "Devol. Total" returns it whole. The header takes the order's payment condition,
// volumes, expenses and freight. Nothing reaches the database until the invoice is saved;
// the invoice that billed a returned order is freed by the save, inside its transaction.

#include "invoicing/nota_digitada.h"

#include <optional>

namespace tarvo::invoicing {

enum class ModoIntegracaoPedido { Total = 0, Copia = 1, DevolucaoTotal = 2 };

// The copy factor of this installation (NF_FP of the client authentication id): kind "Q"
// scales quantities, "V" values; the factor is VR / 100. nullopt without a row or on error.
struct FatorCopiaPedido {
    QString tipo;
    double fator = 0;
};
std::optional<FatorCopiaPedido> RetornaFatorCopiaPedido(db::Database &db, int empresa);

// The order checks: finalised order of the company, not billed by a live invoice in "Total",
// a CFOP that allows a total return and not yet returned by this invoice.
std::optional<RecusaNf> ValidaPedidoVendaVinculo(db::Database &db, const NotaDigitada &nota,
                                                 int pedido, ModoIntegracaoPedido modo);

// An order of another customer on a coupon CFOP (NF_CFOP TIPO 1): its CF-e key, or a coupon
// document equal to the party's (or a party without one).
bool ValidaCupomFiscalPedido(db::Database &db, const NotaDigitada &nota, int pedido);

// What the panel does after a link.
struct ResultadoVinculoPedido {
    std::optional<RecusaNf> recusa; // shown by the window
    bool fechaPainel = false;
    bool focoFator = false;  // the factor was refused
    bool vinculado = false;  // lines and link row added: the totals run again
};

// Links order `pedido` to the invoice being keyed. `textoFator` is the factor typed for
// "Cópia" ("" when the panel shows none). Asks "Incluir itens ?" and, for another customer's
// order in a copy, whether to link it anyway. A refused order still counts in
// PedidosVinculados once the header took its values, as the save's stock check reads them.
ResultadoVinculoPedido VinculaPedidoVenda(db::Database &db, NotaDigitada &nota, int pedido,
                                          ModoIntegracaoPedido modo, const QString &textoFator);

// The order discount the bills share: each line's VR_TOTAL × its order percentage, rounded.
double DescontoPedidoNota(const NotaDigitada &nota);

} // namespace tarvo::invoicing
