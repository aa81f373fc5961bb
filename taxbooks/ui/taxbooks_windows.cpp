#include "taxbooks/ui/taxbooks_windows.h"

#include "framework/ui/form_registry.h"
#include "taxbooks/efd_processing.h"
#include "taxbooks/ui/frm_conta_inventario.h"
#include "taxbooks/ui/frm_mnu_obrig_acessorias.h"
#include "taxbooks/ui/frm_param_efd_piscofins.h"
#include "taxbooks/ui/frm_processa_efd_piscofins.h"

namespace tarvo::taxbooks {

void registerTaxbooksWindows()
{
    registerFormClass<TfrmParamEFDPISCOFINS>(QStringLiteral("TfrmParamEFDPISCOFINS"));
    registerEfdProcessingRoutines();
    registerFormClass<TfrmProcessaEFDPISCOFINS>(QStringLiteral("TfrmProcessaEFDPISCOFINS"));
    registerFormClass<TfrmMnuObrigAcessorias>(QStringLiteral("TfrmMnuObrigAcessorias"));
    registerFormClass<TfrmContaInventario>(QStringLiteral("TfrmContaInventario"));
}

} // namespace tarvo::taxbooks
