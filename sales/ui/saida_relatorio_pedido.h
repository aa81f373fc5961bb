#pragma once

// Where the report order layouts go in the program: the order e-mail window while it is open
// (layouts 15, 16 and 21), else the print-range dialog's last choice for layout 21 (the screen
// or a PDF file), else the printer by name with no dialog.

#include <QStringList>

namespace tarvo::sales {

void InstalaSaidaRelatorioPedido();

// The PDF files written since the last call, in order; the call forgets them. The range dialog
// says where they went once its run has ended.
QStringList TomaPdfsPedidoGravados();

} // namespace tarvo::sales
