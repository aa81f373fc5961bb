#include "stock/ui/stock_windows.h"

#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "stock/receipts_report.h"
#include "stock/ui/f_gera_filizola.h"
#include "stock/ui/frm_rel_recbto_fornec.h"

namespace tarvo::stock {

void registerStockWindows(SupplierRecordSource suppliers)
{
    registerReceiptsReportRoutine();
    registerFormClass(QStringLiteral("TfrmRelRecbtoFornec"), [suppliers]() -> QWidget * {
        return new TfrmRelRecbtoFornec(db::TRyApplicationContext::ADOConnection(),
                                       suppliers ? suppliers() : nullptr);
    });
    registerFormClass(QStringLiteral("TF_gera_filizola"), []() -> QWidget * {
        return new TF_gera_filizola(db::TRyApplicationContext::ADOConnection());
    });
}

} // namespace tarvo::stock
