#pragma once

// Positioning the shared order datasets of Tdm_venda on one order before an entry window, a
// print or the release button works on it: the header of the company's order (a salesperson
// user finds only his own orders) with only that order's items, and the order's weighed boxes
// copied into the in-memory tbVolumes2.

namespace tarvo::sales {

class Tdm_venda;

// Opens tbPedido on the company's order (0: an empty header for a new order); `vendedor`, when
// not 0, restricts it to that salesperson's orders. tbPed_item follows with that order's items
// alone. True when the order was found. A failing query raises.
bool AbrePedido(Tdm_venda &dm, int company, int order, int vendedor);

// Empties tbVolumes2 (created when not active) and fills it with the order's rows of
// PV_PED_ITEM_VOLUMES, in item and box order, without adding their weights to the items again.
void AbreVolumesPedido(Tdm_venda &dm, int company, int order);

} // namespace tarvo::sales
