#pragma once

// The personalised receipt of the CobreBem boleto: an HTML layout file the portfolio names in
// DIRCONFIGBOLETO. Layout files are read only from one folder under the home folder, whatever
// path the portfolio holds: its file name is looked up there.

#include <QString>

namespace tarvo::collection {

// "<home>/layouts_boleto".
QString PastaLayoutsBoleto();

// The file of the folder that DIRCONFIGBOLETO names (only its file name counts, "\" or "/"
// separated); every line trimmed and ended by a carriage return. Throws Error with the reason
// when the name is empty or the file cannot be read.
QString LeReciboPersonalizado(const QString &dirConfigBoleto);

} // namespace tarvo::collection
