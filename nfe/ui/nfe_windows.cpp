#include "nfe/ui/nfe_windows.h"

#include "framework/ui/form_registry.h"
#include "nfe/ui/frm_gerar_nfe.h"

namespace tarvo::nfe {

void registerNfeWindows(std::function<AmbienteNFe()> ambiente)
{
    registerFormClass(QStringLiteral("TfrmGerarNFe"), [ambiente]() -> QWidget * {
        const AmbienteNFe a = ambiente ? ambiente() : AmbienteNFe();
        if (!a.dm || !a.status)
            return nullptr;
        return new TfrmGerarNFe(*a.dm, *a.status);
    });
}

} // namespace tarvo::nfe
