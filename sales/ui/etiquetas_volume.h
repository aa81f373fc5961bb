#pragma once

// The volume labels of a list of orders, printed with no dialog on the user's label printer
// (TUSUARIOS.CFG_PATHPRINTER_ETIQUETA). A user without a label printer gets one PDF file per
// order, "etiquetas-volume-<order>.pdf", in `pastaPdf` (empty: the user's documents folder).

#include "sales/volumes_pedido.h"

#include <QString>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::sales {

void ImprimeEtiquetasVolumePedido(db::Database &db, db::Dataset &pedidos,
                                  const QString &pastaPdf = QString());

// Where the current user's labels go: the label printer, or the PDF files above.
SaidaEtiquetasVolume SaidaEtiquetasVolumeUsuario(db::Database &db,
                                                 const QString &pastaPdf = QString());

} // namespace tarvo::sales
