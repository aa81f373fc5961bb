#include "purchasing/ui/purchasing_windows.h"

#include "framework/ui/form_registry.h"
#include "purchasing/ui/tf_compras.h"
#include "purchasing/ui/tf_estoques.h"

namespace tarvo::purchasing {

void registerPurchasingWindows()
{
    registerFormClass<Tf_compras>(QStringLiteral("Tf_compras"));
    registerFormClass<TF_estoques>(QStringLiteral("TF_estoques"));
}

} // namespace tarvo::purchasing
