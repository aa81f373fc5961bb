/*
 * Registers the catalogue's windows and fiscal routines, partly through each area's own function
 * and partly by naming the form class here.
 */
#include "catalogue/ui/catalogue_windows.h"

#include "catalogue/fiscal_consistency.h"
#include "catalogue/fiscal_updater_run.h"
#include "catalogue/ui/frm_atualizador_fiscal.h"
#include "catalogue/ui/frm_audit_atualizador.h"
#include "catalogue/ui/frm_calculadora_impostos.h"
#include "catalogue/ui/frm_embalagem.h"
#include "catalogue/ui/frm_produtos.h"
#include "catalogue/ui/frm_side_registers.h"
#include "catalogue/ui/frm_textos_fiscais.h"
#include "catalogue/ui/older_registers.h"
#include "catalogue/ui/r_produtos.h"
#include "catalogue/ui/rptrel_consistencia_fiscal.h"
#include "framework/ui/form_registry.h"

namespace tarvo::catalogue {

// Has to run before a window is opened by name. The forms registered here directly are found by
// the exact text given, so a string changed on its own breaks the callers that open the window by
// it.
void registerCatalogueWindows()
{
    registerSideRegisterWindows();
    registerFormClass<TfrmEmbalagem>(QStringLiteral("TfrmEmbalagem"));
    registerOlderRegisterWindows();
    registerFiscalTextsWindow();
    registerTaxCalculatorWindow();
    registerProductWindow();
    registerFiscalUpdaterWindow();
    registerFiscalUpdaterRoutines();
    registerFiscalUpdateAuditWindow();
    registerFiscalConsistencyRoutines();
    registerFormClass<TrptrelConsistenciaFiscal>(QStringLiteral("TrptrelConsistenciaFiscal"));
    registerFormClass<TR_produtos>(QStringLiteral("TR_produtos"));
}

} // namespace tarvo::catalogue
