#include "stock/ui/stock_windows.h"

#include "framework/app/app_schema.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "inventory/inventory_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "stock/stock_schema.h"
#include "stock/ui/f_gera_filizola.h"
#include "stock/ui/frm_rel_recbto_fornec.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

TEST(StockWindows, MenuClassNamesOpenTheWindowsOnTheSharedSupplierRecord)
{
    TestDatabase t({app::registerAppSchema, purchasing::registerPurchasingSchema,
                    registerStockSchema, pricing::registerPricingSchema,
                    inventory::registerInventorySchema});
    db::TRyApplicationContext::SetConnections(&t.db());
    db::TRyApplicationContextCompanyData company;
    company.companyCode = 1;
    db::TRyApplicationContext::SetCompanyData(company);
    db::Dataset suppliers(&t.db(), db::Dataset::Kind::Client);
    suppliers.setSql(u"SELECT * FROM TFORNECEDOR WHERE COD_EMP = 1"_s);

    registerStockWindows([&suppliers] { return &suppliers; });

    std::unique_ptr<QWidget> report(CriaFormPorNome(u"TfrmRelRecbtoFornec"_s));
    auto *receipts = qobject_cast<TfrmRelRecbtoFornec *>(report.get());
    ASSERT_NE(receipts, nullptr);
    EXPECT_EQ(&receipts->suppliers(), &suppliers);
    EXPECT_TRUE(suppliers.Active());

    std::unique_ptr<QWidget> scales(CriaFormPorNome(u"TF_gera_filizola"_s));
    EXPECT_NE(qobject_cast<TF_gera_filizola *>(scales.get()), nullptr);

    // Without the shared record the window reads the company's suppliers itself.
    registerStockWindows();
    std::unique_ptr<QWidget> own(CriaFormPorNome(u"TfrmRelRecbtoFornec"_s));
    auto *ownReceipts = qobject_cast<TfrmRelRecbtoFornec *>(own.get());
    ASSERT_NE(ownReceipts, nullptr);
    EXPECT_NE(&ownReceipts->suppliers(), &suppliers);
    EXPECT_TRUE(ownReceipts->suppliers().Active());
    db::TRyApplicationContext::SetConnections(nullptr);
}
