// The WMS Via Express document lists under the statement-plan guard: with a company of many
// orders, most of them finalised, the pending incoming invoices and outgoing orders are found
// without reading a big table whole, before and after the database's statistics are gathered.

#include "logistics/regras/rotinas_wms_via_express.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/receipt_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

constexpr int kPedidos = 3000;
constexpr int kClientes = 300;

class PlanosWMSViaExpress : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    purchasing::registerPurchasingSchema,
                                    receipt::registerReceiptSchema, registerLogisticsSchema}};
    db::Database &db = t.db();

    PlanosWMSViaExpress()
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        const QString n =
            u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "_s;
        db.exec(u"INSERT INTO LG_PARAM_WMS_VIA_EXPRESS (COD_EMP, COD_DIV, DATA_INICIAL,"
                " PEDIDO_ABERTO, PEDIDO_SEPARACAO, PEDIDO_EMPROCESSO, ENVIA_EAN)"
                " VALUES (1, 1, ?, 'S', 'N', 'N', 'S')"_s,
                {QDateTime(QDate(2026, 1, 1), QTime(0, 0))});
        db.exec(n + u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL) SELECT 1, I,"
                    " 'CLIENTE' FROM N"_s,
                {kClientes});
        db.exec(n + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, PESO_BRUTO) SELECT 1, I, 1"
                    " FROM N"_s,
                {500});
        db.exec(n + u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, DATA, SITUACAO)"
                    " SELECT 1, I, 1, 1 + I % ?, ?, CASE WHEN I % 10 = 0 THEN 'A' ELSE 'F' END"
                    " FROM N"_s,
                {kPedidos, kClientes, QDateTime(QDate(2026, 12, 1), QTime(9, 0))});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, CANCELADO)"
                " SELECT COD_EMP, COD_PED, 1, CAST(1 + COD_PED % 500 AS VARCHAR(25)), 2, 'N'"
                " FROM PV_PEDIDO"_s);
        db.exec(u"INSERT INTO CE_MOVIM_NPROC (COD_EMP, LANC, DATA, COD_DIV, COD_FORN, DOC)"
                " VALUES (1, 1, ?, 1, 3, 10)"_s,
                {QDateTime(QDate(2026, 12, 1), QTime(9, 0))});
        db.exec(u"INSERT INTO CE_MOVIM_ITEM_NPROC (COD_EMP, LANC, ITEM, PRODUTO, QTD)"
                " VALUES (1, 1, 1, '7', 3)"_s);
    }
    ~PlanosWMSViaExpress() override { db::TRyApplicationContext::ResetForTesting(); }

    void esperaSemVarredura()
    {
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        QList<qsizetype> tamanhos;
        for (const auto rotina :
             {PRC_ERP_NFENT_MESTRE_WMS_VIAEXPRESS, PRC_ERP_NFENT_ITENS_WMS_VIAEXPRESS,
              PRC_ERP_NFSAI_MESTRE_WMS_VIAEXPRESS, PRC_ERP_NFSAI_ITENS_WMS_VIAEXPRESS})
            tamanhos << rotina(db, 1, 1, QString()).size();
        db.setStatementRecorder(nullptr);
        EXPECT_EQ(tamanhos, (QList<qsizetype>{1, 1, kPedidos / 10, kPedidos / 10}));
        tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, gravador.statements()));
    }
};

} // namespace

TEST_F(PlanosWMSViaExpress, PendingDocumentsAreFoundByKeyWithAndWithoutStatistics)
{
    esperaSemVarredura();
    db::updateStatistics(db);
    esperaSemVarredura();
}
