#include "sales/consulta_pedido_venda.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

// Order 50 of branch 1 went on loads 3 and 4 (driver JOSÉ on the newer), its instalment has
// boleto 777. Company 2's order 50 was invoiced as invoice 900, carried on load 8.
class ConsultaBolRomTest : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, invoicing::registerInvoicingSchema,
                                    sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    logistics::registerLogisticsSchema}};
    db::Database &db = t.db();
    ConsultaBolRomTest()
    {
        db.exec(u"INSERT INTO LG_MOTORISTA (COD_EMP, COD_MOT, NOME) VALUES (1, 1, 'JOÃO'),"
                " (1, 2, 'JOSÉ')"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, COD_MOT) VALUES (1, 3, 1), (1, 4, 2),"
                " (2, 8, 1)"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL) VALUES (1, 3, 50, 'PD', '0', 1), (1, 4, 50, 'PD', '0', 1),"
                " (2, 8, 900, 'NF', '1', 1)"_s);
        db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, BOLID)"
                " VALUES (1, 1, 50, 'PD', '0', 1, 777), (1, 1, 60, 'PD', '0', 1, 778)"_s);
        db.exec(u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, SEUNUMERO) VALUES"
                " (1, 777, '50-1'), (1, 778, '60-1')"_s);
        db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE) VALUES"
                " (2, 1, 11, 900, '1')"_s);
        db.exec(u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES"
                " (2, 1, 11, 50)"_s);
    }
};

TEST_F(ConsultaBolRomTest, TheNewestLoadAndTheBoletoOfTheOrdersOwnCompany)
{
    // Company 2's invoice link of an order 50 is not company 1's.
    const BoletoRomaneioPedido r = ConsultaBolRom(db, 1, 50, 1);
    EXPECT_EQ(r.romId.toInt(), 4);
    EXPECT_EQ(r.motorista, u"JOSÉ"_s);
    EXPECT_EQ(r.seuNumero, u"50-1"_s);
    // Without a load: the instalment's own boleto.
    const BoletoRomaneioPedido semCarga = ConsultaBolRom(db, 1, 60, 1);
    EXPECT_TRUE(semCarga.romId.isNull());
    EXPECT_EQ(semCarga.seuNumero, u"60-1"_s);
    // Company 2's order went as its invoice 900 on load 8.
    EXPECT_EQ(ConsultaBolRom(db, 2, 50, 1).romId.toInt(), 8);
}

// Never analysed, the order's invoice is read by its link's key, not through one of the
// company's indexes of invoices for each link.
TEST_F(ConsultaBolRomTest, TheOrdersInvoiceIsReadByItsLinksKeyNeverAnalysed)
{
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    EXPECT_EQ(ConsultaBolRom(db, 2, 50, 1).romId.toInt(), 8);
    db.setStatementRecorder(nullptr);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(db, gravador.statements(), {u"NF_LANC"_s}));
}

} // namespace
