#include "catalogue/ui/catalogue_windows.h"

#include "catalogue/ui/frm_embalagem.h"
#include "catalogue/ui/frm_side_registers.h"
#include "catalogue/ui/frm_textos_fiscais.h"
#include "catalogue/ui/older_registers.h"
#include "framework/ui/form_registry.h"

namespace tarvo::catalogue {

void registerCatalogueWindows()
{
    registerSideRegisterWindows();
    registerFormClass<TfrmEmbalagem>(QStringLiteral("TfrmEmbalagem"));
    registerOlderRegisterWindows();
    registerFiscalTextsWindow();
}

} // namespace tarvo::catalogue
