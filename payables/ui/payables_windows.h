#pragma once

namespace tarvo::payables {

// The payables windows by class name, over the program's connection and company: the supplier
// lookup (TF_consForn), the supplier-or-expense search (TfrmPesqFornDesp), the title search
// (TfrmPesqTitulo), the deletion justification (TfrmJustExclusaoTit), the cancelled titles
// (TfrmTitulosExcCP) and the expense groups and accounts registers.
void registerPayablesWindows();

} // namespace tarvo::payables
