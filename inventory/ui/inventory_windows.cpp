#include "inventory/ui/inventory_windows.h"

#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "inventory/ui/f_invent.h"
#include "inventory/ui/frm_principal_inventario.h"
#include "inventory/ui/frm_transacao_avulsa_contagem.h"
#include "stock/ui/f_movim_est.h"
#include "stock/ui/stock_windows.h"

namespace tarvo::inventory {

void registerInventoryWindows()
{
    registerFormClass(QStringLiteral("TfrmTransacaoAvulsaContagem"), []() -> QWidget * {
        return new TfrmTransacaoAvulsaContagem(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TF_invent"), []() -> QWidget * {
        return new TF_invent(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmPrinc"), []() -> QWidget * {
        return new TfrmPrinc(db::TRyApplicationContext::ADOConnection());
    });
    // The stock movement entry, on the program's stock module (or one of its own).
    registerFormClass(QStringLiteral("TF_movim_est"), []() -> QWidget * {
        return new stock::TF_movim_est(stock::programStockModule());
    });
}

} // namespace tarvo::inventory
