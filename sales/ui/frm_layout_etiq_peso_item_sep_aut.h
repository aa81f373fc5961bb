#pragma once

// The weight label of an item weighed at the automated picking station: order, item, product,
// description and weight on a 100 x 50 mm label. It goes to the user's label printer
// (TUSUARIOS.CFG_PATHPRINTER_ETIQUETA); a user without one gets the PDF file
// "etiqueta-peso-<order>-<item>.pdf" in `pastaPdf` (empty: the user's documents folder).

#include "framework/report/page_model.h"

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

class TfrmLayoutEtiqPesoItemSepAut {
public:
    explicit TfrmLayoutEtiqPesoItemSepAut(db::Database &db, QString pastaPdf = QString());

    // The label of the order's item with the weight read. `destino` "I" prints (the only
    // destination the picking uses); `tipoEtiqueta` is the layout kind (0: item weight).
    // Throws on a failure, with the reason.
    void ImprimeEtiquetaPesoItem(int filial, int pedido, int tipoEtiqueta, const QString &destino,
                                 const QString &peso, int item);

    // The label laid out, for the print and its tests.
    report::Document MontaEtiqueta(int filial, int pedido, const QString &peso, int item);

    // Where the last label went (the PDF path, or the printer's name).
    const QString &UltimoDestino() const { return ultimoDestino_; }

private:
    db::Database &db_;
    QString pastaPdf_;
    QString ultimoDestino_;
};

// The current company's weight label layouts (VD_LAYOUT_ETIQUETAS, TIPO_ETIQUETA 0) of the
// branch: true when it has any.
bool AbreLayoutEtiquetaPeso(db::Database &db, int filial);

} // namespace tarvo::sales
