#pragma once

// The print queues the system knows (CUPS through Qt's printer list), for
// report::ListaImpressorasTexto.

#include <QStringList>

namespace tarvo::report {

QStringList FilasImpressao();

} // namespace tarvo::report
