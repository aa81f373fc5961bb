#pragma once

// What an order item made from kit compositions carries besides the entry's own set-up: the
// chosen price list, the quantity of all kits, the spread kit price over the list price, the
// list's commission, the cost of the branch or of the product, and the boxes and packs of the
// composition item's factor and packing standard.

#include "sales/caixas_pacotes_item.h"
#include "sales/composicao_kit.h"
#include "sales/insercao_kits_pedido.h"
#include "sales/item_pedido.h"
#include "sales/preco_item_pedido.h"
#include "sales/sales_parameters.h"

#include <functional>
#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

struct ContextoItensKit {
    ContextoPrecoPedido pedido; // company, the wizard's branch, customer, seller, FLAG
    QString priceList;
    bool custoPorFilial = true;     // HAB_CUSTOPORFILIAL not 'N'
    QString calculaPeFatorPedVenda; // 'S': boxes and packs always recomputed
    SalesParameters param;
};

// VR_COMPRA (0 when null) of the branch's product row, or of the product; nullopt without a row.
std::optional<double> CustoItemKit(db::Database &db, int company, int branch, int product,
                                   bool porFilial);

// VR_VENDA of the product in the list; 0 without one.
double PrecoListaItemKit(db::Database &db, int company, int product, const QString &priceList);

// Fills the item and its box fields. A cost not found or failing is told through `aviso`
// (text, kind) and counts 0; the commission's database errors are raised.
void CompletaItemKit(db::Database &db, const ContextoItensKit &contexto, const ItemKitPedido &kit,
                     const ItemComposicaoKit &origem, ItemPedido &item, EmbalagemItem &caixas,
                     const std::function<void(const QString &, const QString &)> &aviso);

} // namespace tarvo::sales
