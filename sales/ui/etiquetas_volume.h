#pragma once

// The volume labels of a list of orders, printed with no dialog on the user's label printer
// (TUSUARIOS.CFG_PATHPRINTER_ETIQUETA). A user without a label printer gets one PDF file per
// order, "etiquetas-volume-<order>.pdf", in `pastaPdf` (empty: the user's documents folder).

#include <QString>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::sales {

void ImprimeEtiquetasVolumePedido(db::Database &db, db::Dataset &pedidos,
                                  const QString &pastaPdf = QString());

} // namespace tarvo::sales
