#pragma once

// The print of a finalised order right after the save committed it, in the layout of the sales
// parameter TIPO_IMP_PED_VDA: the order list's layout routines (sales/ui/impressoes_lista_
// pedidos.h) or the graphic print, straight to the printer with no dialog. A changed order
// asks "Imprime orçamento ?" first and an order marked for automatic invoicing asks too.
//
// The save binds both as its hooks, from inside the window:
//     ctx.imprimePedido = [this](int pedido) { ImprimePedidoAposGravar(*this, pedido); };
//     ctx.imprimeEtiquetas = ImprimeEtiquetasAposGravar;
// Neither throws: the order is already saved, so a failure is reported as a print failure.

namespace tarvo::sales {

class TF_pedido;

// The window gives the order list (a changed order), the parameters, the buttons held while a
// print runs and the graphic print's output.
void ImprimePedidoAposGravar(TF_pedido &janela, int pedido);

// The small-goods labels and the volume labels of the order.
void ImprimeEtiquetasAposGravar(int pedido);

} // namespace tarvo::sales
