#include "collection/ui/collection_windows.h"

#include "collection/ui/frm_parametros_boleto.h"
#include "framework/ui/form_registry.h"

namespace tarvo::collection {

void registerCollectionWindows()
{
    registerFormClass<TfrmParametrosBoleto>(QStringLiteral("TfrmParametrosBoleto"));
}

} // namespace tarvo::collection
