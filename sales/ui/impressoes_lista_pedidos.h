#pragma once

// The order list's other prints of one saved order (the layouts go through the order print
// service, sales/impressao_pedido.h): the order's promissory note and its labels. The
// promissory note and the small-goods labels arrive with the order list's prints; until then
// each says "Rotina ainda não disponível". The volume labels print on the company's custom
// layout.

#include <QString>

namespace tarvo::sales {

void ImprimeNotaPromissoriaPedido(int pedido);
void ImprimeEtiquetasMiudezas(int pedido);

// The order's volume labels on the company's custom layout of label type 4 (nothing without
// one), with no dialog on the user's label printer or, without one, as a PDF file in
// `pastaPdf` (see sales/ui/etiquetas_volume.h). Shows what goes wrong.
void ImprimeEtiquetasVolumes(int pedido, const QString &pastaPdf = QString());

} // namespace tarvo::sales
