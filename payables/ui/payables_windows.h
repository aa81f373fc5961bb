#pragma once

namespace tarvo::payables {

// The payables windows by class name, over the program's connection and company: the supplier
// lookup (TF_consForn), the supplier-or-expense search (TfrmPesqFornDesp), the title search
// (TfrmPesqTitulo) and the deletion justification (TfrmJustExclusaoTit).
void registerPayablesWindows();

} // namespace tarvo::payables
