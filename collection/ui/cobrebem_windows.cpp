/*
 * Fills the form registry with the collection windows, so that other code can create them from a
 * class name without including their headers. One call registers them all, and it has to run
 * before any of them is opened by name.
 */
#include "collection/ui/cobrebem_windows.h"

#include "collection/ui/ajuda_dado_config.h"
#include "collection/ui/frm_can_cob_registrada.h"
#include "collection/ui/frm_cb_int_recebimento.h"
#include "collection/ui/frm_cap_arq_remessa.h"
#include "collection/ui/frm_comp_cobranca.h"
#include "collection/ui/frm_grc_arq_remessa.h"
#include "collection/ui/frm_mnu_roma_cob.h"
#include "collection/ui/frm_oco_roma_cob.h"
#include "framework/ui/form_registry.h"

namespace tarvo::collection {

void registerCobreBemWindows()
{
    // The template argument is checked when compiling but the text is not: callers look the window
    // up by this exact string, so renaming a class means changing both here and wherever the name
    // is used.
    registerFormClass<TfrmCompCobranca>(QStringLiteral("TfrmCompCobranca"));
    registerFormClass<TfrmGrcArqRemessa>(QStringLiteral("TfrmGrcArqRemessa"));
    registerFormClass<TfrmCanCobRegistrada>(QStringLiteral("TfrmCanCobRegistrada"));
    registerFormClass<TfrmCapArqRemessa>(QStringLiteral("TfrmCapArqRemessa"));
    // The option catalogue, shown over the portfolio wizard's option grid.
    registerFormClass<TfrmAjudaDadoConfig>(QStringLiteral("TfrmAjudaDadoConfig"));
    // The collection menu, opened by the main tree's "Cobrança".
    registerFormClass<TfrmMnuRomaCob>(QStringLiteral("TfrmMnuRomaCob"));
    registerFormClass<TfrmOcoRomaCob>(QStringLiteral("TfrmOcoRomaCob"));
    registerFormClass<TfrmCBIntRecebimento>(QStringLiteral("TfrmCBIntRecebimento"));
}

} // namespace tarvo::collection
