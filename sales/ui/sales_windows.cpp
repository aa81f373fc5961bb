#include "sales/ui/sales_windows.h"

#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "sales/ui/f_cancela.h"
#include "sales/ui/f_con_cliente.h"
#include "sales/ui/f_orcamentos.h"
#include "sales/ui/frm_central_cliente.h"
#include "sales/ui/frm_imp_grafica_ped_venda.h"
#include "sales/ui/janelas_presenca_pedidos.h"
#include "sales/ui/tf_orcamentos_vcusto.h"

namespace tarvo::sales {

void registerSalesWindows()
{
    // Modal: the opener runs it and reads the chosen customer.
    registerFormClass(QStringLiteral("TF_conCliente"),
                      []() -> QWidget * { return new TF_conCliente(); });
    registerFormClass(QStringLiteral("TF_cancela"), []() -> QWidget * {
        return new TF_cancela(db::TRyApplicationContext::ADOConnection());
    });
    // The order list opens the order entry window itself (TF_pedido works on the list's data
    // module and asks the list for its lock).
    registerFormClass(QStringLiteral("TF_orcamentos"),
                      []() -> QWidget * { return new TF_orcamentos(); });
    registerFormClass(QStringLiteral("TF_orcamentos_vcusto"),
                      []() -> QWidget * { return new TF_orcamentos_vcusto(); });
    registerFormClass<TfrmCentralCliente>(QStringLiteral("TfrmCentralCliente"));
    registerFormClass(QStringLiteral("TfrmImpGraficaPedVenda"),
                      []() -> QWidget * { return new TfrmImpGraficaPedVenda(); });
    registerFormClass(QStringLiteral("TfrmImpGraficaPedVenda2"),
                      []() -> QWidget * { return new TfrmImpGraficaPedVenda2(); });
    registerPresencaPedidosWindows();
}

} // namespace tarvo::sales
