#include "collection/ui/collection_windows.h"

#include "collection/ui/frm_ger_cob_escr.h"
#include "collection/ui/frm_parametros_boleto.h"
#include "framework/ui/form_registry.h"

namespace tarvo::collection {

void registerCollectionWindows()
{
    registerFormClass<TfrmParametrosBoleto>(QStringLiteral("TfrmParametrosBoleto"));
    registerFormClass<TfrmGerCobEscr>(QStringLiteral("TfrmGerCobEscr"));
}

} // namespace tarvo::collection
