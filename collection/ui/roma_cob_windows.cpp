/*
 * Ties two collection route windows to their class names, under which the form registry can find
 * them when a menu asks.
 */
#include "collection/ui/roma_cob_windows.h"

#include "collection/ui/frm_roma_cob_compo.h"
#include "collection/ui/frm_roma_cob_rec.h"
#include "framework/ui/form_registry.h"

namespace tarvo::collection {

void registerRomaCobWindows()
{
    registerFormClass<TfrmRomaCobCompo>(QStringLiteral("TfrmRomaCobCompo"));
    registerFormClass<TfrmRomaCobRec>(QStringLiteral("TfrmRomaCobRec"));
}

} // namespace tarvo::collection
