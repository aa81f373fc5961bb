/*
 * Ties eight HR form classes to the text of their own names in the form registry, so that a window
 * can be found by a string.
 */
#include "hr/ui/hr_windows.h"

#include "framework/ui/form_registry.h"
#include "hr/ui/frm_dp_cadastros.h"
#include "hr/ui/frm_dp_ficha_financ.h"
#include "hr/ui/frm_mnu_rh.h"
#include "hr/ui/frm_rh_cargos.h"
#include "hr/ui/frm_rh_colaboradores.h"

namespace tarvo::hr {

// The compiler does not check that a string matches its class, so renaming a form means changing
// both.
void registerHrWindows()
{
    registerFormClass<TfrmMnuDepartamentoPessoal>(QStringLiteral("TfrmMnuDepartamentoPessoal"));
    registerFormClass<TfrmMnuDpPessoal>(QStringLiteral("TfrmMnuDpPessoal"));
    registerFormClass<TfrmRHCargos>(QStringLiteral("TfrmRHCargos"));
    registerFormClass<TfrmRHSetores>(QStringLiteral("TfrmRHSetores"));
    registerFormClass<TfrmRHColaboradores>(QStringLiteral("TfrmRHColaboradores"));
    registerFormClass<TfrmDpColaborador>(QStringLiteral("TfrmDpColaborador"));
    registerFormClass<TfrmDpTipoDespesa>(QStringLiteral("TfrmDpTipoDespesa"));
    registerFormClass<TfrmDpFichaFinanc>(QStringLiteral("TfrmDpFichaFinanc"));
}

} // namespace tarvo::hr
