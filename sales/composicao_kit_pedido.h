#pragma once

// The kit wizard's side of the order's compositions (cdsComposicoesPed and its items
// cdsItensComposicoesPed of the sales data module): writing the composition being shaped into
// them, taking one back for editing (without its packaging, whose price and weight leave the
// header), the next composition number, the other compositions' needs for the stock check,
// and the order items that carry kit products.

#include "sales/composicao_kit.h"

#include <functional>
#include <map>

namespace tarvo::sales {

class Tdm_venda;

// Writes the composition under its NUM_COMP: an existing one loses its items and is changed,
// a new one is appended. Money to 4 decimals.
void GravaComposicaoKitNoPedido(Tdm_venda &dm, const ComposicaoKit &c);

// The composition NUM_COMP for editing: its items but the packaging (EMB 'S'), the stock read
// again through `estoque` and CONS 5 where it is short, the header without the packaging.
ComposicaoKit CarregaComposicaoKitDoPedido(Tdm_venda &dm, int numComp,
                                           const std::function<double(int product)> &estoque);

// The last NUM_COMP + 1 (1 for the first).
int ProximaComposicaoKit(Tdm_venda &dm);

// Per product, QTD_PROD × QTD_COMP of every composition but NUM_COMP `exceto`.
std::map<int, double> NecessidadeOutrasComposicoes(Tdm_venda &dm, int exceto);

// The ITEM numbers of the order items that carry a composition's product.
QList<int> ItensKitDoPedido(Tdm_venda &dm);

// Removes the composition and its items.
void ExcluiComposicaoKitDoPedido(Tdm_venda &dm, int numComp);

// Every composition of the order with all its items (the packaging too), as stored: the
// spread price in VR_VENDA_ATUAL, the list price in VR_VENDA. Positions of the items are
// those VinculaItemComposicaoKit takes.
QList<ComposicaoKit> ComposicoesKitDoPedido(Tdm_venda &dm);

// The order item (ITEM) that carries the composition item at that position.
void VinculaItemComposicaoKit(Tdm_venda &dm, int numComp, int posicao, int item);

} // namespace tarvo::sales
