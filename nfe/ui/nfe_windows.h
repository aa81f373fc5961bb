#pragma once

// The NF-e windows by class name. They work on the program's NF-e data module and status (the
// main window's), which the getter gives when a window is made; none yet: the window is not made.

#include <QString>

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

// The main window's NF-e actions that menu rows run by name ("actGerarExecute",
// "actImpressaoDANFEExecute", "actCartaCorrecaoExecute", "actStatusExecute"), each handed to
// `instala`. An action runs on the program's status and answers false while there is none.
using InstalaAcao = std::function<void(const QString &nome, std::function<bool()> acao)>;
void registerNfeActions(std::function<AmbienteNFe()> ambiente, const InstalaAcao &instala);

} // namespace tarvo::nfe
