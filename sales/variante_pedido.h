#pragma once

// Which window of the order entry family keys an order: the sales parameter TIPOFORMPED picks
// the variant, HAB_PESO_POR_VOLUME turns variant 4 into the weighed-box one, and "5" keys new
// orders in variant 2 and changes them in variant 5. The windows themselves are in
// sales/ui/variantes_pedido.h.

#include <QString>

namespace tarvo::sales {

// The class name of the window ("TF_pedido", "Tfrm_pedido2" … "Tfrm_Pedido11"); empty when the
// value opens no window. An unset parameter keys in the base window.
QString ClasseJanelaPedido(const QString &tipoFormPed, const QString &habPesoPorVolume, bool novo);

// "Pedido de Venda - incluindo" or "- alterando"; variants 5, 6 and 7 add the order number in
// brackets.
QString CaptionJanelaPedido(const QString &tipoFormPed, bool novo, int numero);

// How the order list opens an order in the entry window.
enum class AberturaPedido { Novo, DuploClique, Alterar, Reabertura };

// The window's caption for the variant and the way it was opened: "Pedido de Venda -
// incluindo" (variants 5, 6 and 7: with the number in brackets, empty for a new order),
// "Pedido de Venda - alterando (n)" on a double click and wherever variants 5, 6 and 7 change
// an order, "Pedido Venda - alterando (n)" and "Pedido Venda - Alterando (n)" for 'Alterar' and
// the reopening on variants 1, 2, 3 and 9, and "Pedido de Venda - alterando" without a number
// on variants 4 and 8.
QString CaptionAberturaPedido(const QString &tipoFormPed, AberturaPedido abertura, int numero);

} // namespace tarvo::sales
