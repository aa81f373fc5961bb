#pragma once

// The quotation keyed from product trees (CE_ARVOREPRODUTOS): the tree line stays in the order
// as a cancelled item, each component becomes an item of its own, and before a save the tree
// line carries the whole order value.
//
#include "framework/db/row_set.h"
#include "sales/item_pedido.h"

#include <QList>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

class Tdm_venda;

// SP_ERP_CONSARVOREPRODUTOS_EXPLOSAO: one row per direct component of company PCOD_EMP's tree
// of product PCOD_PROD, ordered by COD_COMPONENTE, with COD_PROD (the component),
// QTD_COMPONENTE and VR_VENDA_ARVORE (the tree row's VR_VENDA), each 0 when null; no rows when
// the product heads no tree. A component that is a tree itself is not exploded further: the
// quotation sells it at its value in this tree.
db::RowSet SP_ERP_CONSARVOREPRODUTOS_EXPLOSAO(db::Database &db, int PCOD_EMP, int PCOD_PROD);

// An item that a tree line adds to the order.
struct ComponenteArvorePedido {
    int COD_PROD = 0;
    double QTD = 0;     // QTD_COMPONENTE × the number of trees, 3 decimals
    double VR_UNIT = 0; // VR_VENDA_ARVORE
};

// The components of `arvores` trees of that product, through the explosion routine, in its order.
QList<ComponenteArvorePedido> ComponentesArvorePedido(db::Database &db, int company, int produto,
                                                      double arvores);

// Gives every tree line (`possuiArvore` of its product, pricing::ProdutoTemArvore) VR_TOTAL := the
// order value and VR_UNIT := the order value ÷ QTD (4 decimals). A tree line whose QTD is 0 (the
// item save zeroes the quantity of a cancelled item) gets the order value as its unit price.
void AjustaValorArvore(QList<ItemPedido> &itens, double valorPedido,
                       const std::function<bool(int produto)> &possuiArvore);

// The same over tbPed_item of the module with tbPedido's VR_PEDIDO: each tree line of the
// current company is edited and posted; the list comes back to its row. The window lifts the
// items' kit-item guard before (mark 0), as it does before save and finalise.
void AjustaValorArvore(Tdm_venda &dm);

} // namespace tarvo::sales
