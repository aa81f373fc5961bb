#pragma once

// The "&Consultar" action of the batch result window (TfrmConsultarRetorno) without the window:
// what the window, the return wizard and tests run.

namespace tarvo::nfe {

class LogResultadoNFe;
class ResultadoLoteNFe;
class TdmNFe;
struct ValoresNFe;

// Loads the branch's NF-e parameters and runs the batch result for it; then the step flag is
// "I". A failure is shown (kind "E") and leaves the flag as it was, so the next step does not
// follow. Returns whether the run ended.
bool ConsultaRetornoNFe(TdmNFe &dm, ValoresNFe &valores, ResultadoLoteNFe &resultado, int empresa,
                        int filial);

} // namespace tarvo::nfe
