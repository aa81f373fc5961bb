#pragma once

// The order list's prints of one saved order, called after a finalised save and, later, from
// the order list itself: the print layouts of the sales parameter TIPO_IMP_PED_VDA (one routine
// per layout code; the graphic codes "04" and "18" and the codes "11" and "12", which print as
// "09", have none), the order's promissory note and its labels. The layouts, the promissory
// note and the small-goods labels arrive with the order list's prints; until then each says
// "Rotina ainda não disponível". The volume labels print on the company's custom layout.

#include <QString>

namespace tarvo::sales {

void ImprimePedidoModelo01(int pedido);
void ImprimePedidoModelo02(int pedido);
void ImprimePedidoModelo03(int pedido);
void ImprimePedidoModelo05(int pedido);
void ImprimePedidoModelo06(int pedido);
void ImprimePedidoModelo07(int pedido);
void ImprimePedidoModelo08(int pedido);
void ImprimePedidoModelo09(int pedido);
void ImprimePedidoModelo10(int pedido);
void ImprimePedidoModelo13(int pedido);
void ImprimePedidoModelo14(int pedido);
void ImprimePedidoModelo15(int pedido);
void ImprimePedidoModelo16(int pedido);
void ImprimePedidoModelo17(int pedido);
void ImprimePedidoModelo19(int pedido);
void ImprimePedidoModelo20(int pedido);
void ImprimePedidoModelo21(int pedido);

void ImprimeNotaPromissoriaPedido(int pedido);
void ImprimeEtiquetasMiudezas(int pedido);

// The order's volume labels on the company's custom layout of label type 4 (nothing without
// one), with no dialog on the user's label printer or, without one, as a PDF file in
// `pastaPdf` (see sales/ui/etiquetas_volume.h). Shows what goes wrong.
void ImprimeEtiquetasVolumes(int pedido, const QString &pastaPdf = QString());

} // namespace tarvo::sales
