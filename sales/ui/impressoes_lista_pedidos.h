#pragma once

// The order list's other prints of one saved order (the layouts go through the order print
// service, sales/impressao_pedido.h): the order's promissory note and its labels, which print
// with no dialog on the user's label printer by name, or on the default printer.

#include "logistics/impressao_etiquetas.h"
#include "sales/saida_etiqueta.h"

#include <QString>

namespace tarvo::sales {

// The note on the user's text printer (sales/nota_promissoria_pedido.h).
void ImprimeNotaPromissoriaPedido(int pedido);

// Labels printed on the printer named (empty: the default printer).
SaidaEtiqueta SaidaImpressoraEtiqueta();

// The label service's destinations: the preview window, and the printer named without a
// dialog. With `pastaPdf`, a user without a label printer gets the labels as the PDF file
// `nomePdf` in that folder instead of the default printer.
logistics::DestinosEtiqueta DestinosEtiquetaPadrao(const QString &pastaPdf = QString(),
                                                   const QString &nomePdf = QString());

// The small-parts labels (sales/etiquetas_miudezas_volumes.h); a failure is a warning.
void ImprimeEtiquetasMiudezas(int pedido, const SaidaEtiqueta &saida = SaidaImpressoraEtiqueta());

// The volume labels of automated picking: after the save in the picking window, or asked for
// from the menu (`pedidoPeloMenu`). Shows what goes wrong.
void ImprimeEtiquetasVolumes(int pedido, bool pedidoPeloMenu,
                             const SaidaEtiqueta &saida = SaidaImpressoraEtiqueta());

// The order's GS1-128 logistic labels (sales/etiquetas_gs1_128.h).
void ImprimeEtiquetasGS1128(int pedido, const SaidaEtiqueta &saida = SaidaImpressoraEtiqueta());

} // namespace tarvo::sales
