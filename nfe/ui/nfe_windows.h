#pragma once

// The NF-e windows by class name. They work on the program's NF-e data module and status (the
// main window's), which the getter gives when a window is made; none yet: the window is not made.

#include <functional>

namespace tarvo::nfe {

class StatusSefaz;
class TdmNFe;
class TUdm_CancelamentoNFe;

struct AmbienteNFe {
    TdmNFe *dm = nullptr;
    StatusSefaz *status = nullptr;
    TUdm_CancelamentoNFe *cancelamento = nullptr; // the NF-e cancellation's data module
};

void registerNfeWindows(std::function<AmbienteNFe()> ambiente);

} // namespace tarvo::nfe
