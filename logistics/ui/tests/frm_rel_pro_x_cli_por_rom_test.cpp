// The products-by-customer-per-load window offscreen: another company's load refused, an empty
// load number left alone, the print's checks and a product not on the load.

#include "logistics/ui/frm_rel_pro_x_cli_por_rom.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "logistics/regras/produtos_clientes_romaneio.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Load 70 of company 1 carries order 10 with product 123; product 5 is on no load; load 80 is
// company 2's.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    invoicing::registerInvoicingSchema, registerLogisticsSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    QStringList previews;

    Fixture()
    {
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 1, 'CENTRO')"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, ITNCOD) VALUES (1, 70, 1), (2, 80, 1)"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES"
                " (1, 123, 'ARROZ 5KG'), (1, 5, 'FEIJAO')"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI) VALUES (1, 10, 1, 8)"_s);
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, VR_TOTAL)"
                " VALUES (1, 10, 1, '123', 'FD', 2, 50.5)"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL) VALUES (1, 70, 10, 'PD', '', 1)"_s);
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        company.corporateName = u"DISTRIBUIDORA MODELO LTDA"_s;
        db::TRyApplicationContext::SetCompanyData(company);
        report::setPreviewHook([this](const report::Document &doc, const QString &) {
            previews << report::dumpPages(doc);
        });
    }
    ~Fixture()
    {
        report::setPreviewHook({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::ResetForTesting();
    }
};

} // namespace

TEST(FrmRelProXCliPorRom, AnotherCompanysLoadIsInvalidAndAnEmptyNumberIsLeftAlone)
{
    Fixture f;
    auto w = std::make_unique<TfrmRelProXCliPorRom>(f.db, nullptr);
    w->resize(1016, 660);
    w->show();
    QCoreApplication::processEvents();
    w->edtNum->setText(u"70"_s);
    w->edtNumExit();
    EXPECT_EQ(w->edtItinerario->text(), u"CENTRO"_s);
    w->edtNum->clear();
    w->edtNumExit();
    EXPECT_EQ(w->edtItinerario->text(), u"CENTRO"_s) << "an empty number searches nothing";
    EXPECT_TRUE(f.boxes.texts().isEmpty());
    w->edtNum->setText(u"80"_s);
    w->edtNumExit();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Número de Romaneio inválido"_s});
    EXPECT_TRUE(w->edtNum->text().isEmpty());
    EXPECT_TRUE(w->edtItinerario->text().isEmpty());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmRelProXCliPorRom"_s);
}

TEST(FrmRelProXCliPorRom, ThePrintsChecksAndAProductNotOnTheLoad)
{
    Fixture f;
    TfrmRelProXCliPorRom w(f.db, nullptr);
    w.btnImprimirClick();
    w.edtNum->setText(u"70"_s);
    w.btnImprimirClick();
    w.edtCodProd->setText(u"999"_s);
    w.btnImprimirClick();
    w.edtCodProd->setText(u"5"_s);
    w.btnImprimirClick();
    EXPECT_EQ(f.boxes.texts(),
              (QStringList{u"Informe o Número do Romaneio"_s, u"Informe o Código do Produto"_s,
                           u"Produto não cadastrado"_s,
                           u"Produto sem movimentação neste romaneio !"_s}));
    EXPECT_TRUE(f.previews.isEmpty());
    f.boxes.clear();
    w.edtCodProd->setText(u"123"_s);
    w.btnImprimirClick();
    EXPECT_TRUE(f.boxes.texts().isEmpty());
    ASSERT_EQ(f.previews.size(), 1);
    EXPECT_TRUE(f.previews.first().contains(u"Produto : 123-ARROZ 5KG"_s));
    EXPECT_TRUE(f.previews.first().contains(u":: DISTRIBUIDORA MODELO LTDA::"_s));
}
