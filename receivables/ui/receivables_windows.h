#pragma once

namespace tarvo::receivables {

// Registers the receivables windows by class name: the menu TF_receber and the automatic
// settlement TfrmBaixaAuto (one window, reused while open).
void registerReceivablesWindows();

} // namespace tarvo::receivables
