#pragma once

// The order list's other prints of one saved order (the layouts go through the order print
// service, sales/impressao_pedido.h): the order's promissory note and its labels. The
// small-goods labels arrive with the order list's prints; until then they say "Rotina ainda não
// disponível". The volume labels print on the company's custom layout.

#include <QString>

namespace tarvo::sales {

// The note on the user's text printer (sales/nota_promissoria_pedido.h).
void ImprimeNotaPromissoriaPedido(int pedido);
void ImprimeEtiquetasMiudezas(int pedido);

// The order's volume labels on the company's custom layout of label type 4 (nothing without
// one), with no dialog on the user's label printer or, without one, as a PDF file in
// `pastaPdf` (see sales/ui/etiquetas_volume.h). Shows what goes wrong.
void ImprimeEtiquetasVolumes(int pedido, const QString &pastaPdf = QString());

} // namespace tarvo::sales
