#include "inventory/ui/inventory_windows.h"

#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "inventory/ui/frm_transacao_avulsa_contagem.h"

namespace tarvo::inventory {

void registerInventoryWindows()
{
    registerFormClass(QStringLiteral("TfrmTransacaoAvulsaContagem"), []() -> QWidget * {
        return new TfrmTransacaoAvulsaContagem(db::TRyApplicationContext::ADOConnection());
    });
}

} // namespace tarvo::inventory
