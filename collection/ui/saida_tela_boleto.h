#pragma once

// The screen outputs of the boleto printer: the report preview and the printer (with the print
// dialog when asked). The program installs them at start, before the collection module.

namespace tarvo::collection {

void InstalaSaidaTelaBoleto();

} // namespace tarvo::collection
