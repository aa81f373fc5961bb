#pragma once

// The graphic print of one saved order with no dialog and no window: straight to a printer
// (empty name: the default one) or, when a PDF path is given, to that file. The print after
// saving an order calls it with the design the sales parameters choose
// (ModeloImpressaoAposGravar in sales/impressao_grafica_pedido.h).

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// `usuario` is printed by the single-copy designs. Throws tarvo::Error when the design is
// unknown or the printer or file fails; nothing is printed for an order with no print rows.
void EmitePedidoGrafico(db::Database &db, int empresa, int pedido, const QString &modelo,
                        const QString &usuario, const QString &impressora = QString(),
                        const QString &pdfPath = QString());

} // namespace tarvo::sales
