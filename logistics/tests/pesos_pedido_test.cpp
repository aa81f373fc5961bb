#include "logistics/pesos_pedido.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

// Products 1 (net 1,5 / gross 2 / cubed 3) and 2 (no weights) of company 1; company 2 holds a
// product 1 with other weights that must never count. Order 50 has a cancelled item; invoice
// 900 of branch 1, series "1", holds products 1 and 2.
class PesosPedidoTest : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, invoicing::registerInvoicingSchema,
                                    sales::registerSalesSchema, registerLogisticsSchema}};
    db::Database &db = t.db();

    PesosPedidoTest()
    {
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, PESO_LIQ, PESO_BRUTO,"
                " PESO_CUBADO) VALUES (1, 1, 'ARROZ 5KG', 1.5, 2, 3),"
                " (1, 2, 'SACOLA', NULL, NULL, NULL), (2, 1, 'OUTRA', 100, 100, 100)"_s);
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, CANCELADO)"
                " VALUES (1, 50, 1, '1', 4, 'N'), (1, 50, 2, '2', 7, 'N'),"
                " (1, 50, 3, '1', 10, 'S'), (1, 51, 1, '1', 1, NULL), (2, 50, 1, '1', 9, 'N')"_s);
        db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE)"
                " VALUES (1, 1, 7, 900, '1'), (1, 2, 8, 900, '1')"_s);
        db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD)"
                " VALUES (1, 1, 7, 1, '1', 2), (1, 1, 7, 2, '2', 5), (1, 2, 8, 1, '1', 30)"_s);
    }
};

TEST_F(PesosPedidoTest, WeighsTheDocumentsItems)
{
    const struct {
        int branch, document;
        const char *species, *series;
        double net, gross, cubed;
    } cases[] = {
        // Cancelled items weigh nothing; another company's rows never count.
        {1, 50, "PD", "0", 6, 8, 12},
        {1, 50, " PD ", "", 6, 8, 12},
        // A null cancelled flag is an item in force.
        {3, 51, "PD", "0", 1.5, 2, 3},
        {1, 52, "PD", "0", 0, 0, 0},
        {1, 900, "NFE", " 1 ", 3, 4, 6},
        {2, 900, "NFE", "1", 45, 60, 90},
        {1, 900, "NFE", "2", 0, 0, 0},
    };
    for (const auto &c : cases) {
        const PesosPedido p =
            ConsultaPesosPedido(db, 1, c.branch, c.document, QString::fromLatin1(c.species),
                                QString::fromLatin1(c.series));
        EXPECT_DOUBLE_EQ(p.PESO_LIQUIDO, c.net) << c.document << " " << c.species;
        EXPECT_DOUBLE_EQ(p.PESO_BRUTO, c.gross) << c.document << " " << c.species;
        EXPECT_DOUBLE_EQ(p.PESO_CUBADO, c.cubed) << c.document << " " << c.species;
    }
}

// Items keep the product as it was keyed: a code reaches its product by the product's key; a
// bar code, a display code or a code with leading zeros weighs nothing and fails no statement
// (PostgreSQL refuses to cast such a text to a number).
TEST_F(PesosPedidoTest, ItemsHoldingTextsThatAreNoCodeWeighNothing)
{
    db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, CANCELADO)"
            " VALUES (1, 60, 1, ' 1 ', 2, 'N'), (1, 60, 2, '7891234567895', 3, 'N'),"
            " (1, 60, 3, 'ARZ-5', 4, 'N'), (1, 60, 4, '01', 5, 'N')"_s);
    db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE)"
            " VALUES (1, 1, 9, 901, '1')"_s);
    db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD)"
            " VALUES (1, 1, 9, 1, '1', 2), (1, 1, 9, 2, 'ARZ-5', 6),"
            " (1, 1, 9, 3, '99999999999', 7)"_s);
    const struct {
        int document;
        const char *species;
    } cases[] = {{60, "PD"}, {901, "NFE"}};
    for (const auto &c : cases) {
        const PesosPedido p =
            ConsultaPesosPedido(db, 1, 1, c.document, QString::fromLatin1(c.species), u"1"_s);
        EXPECT_DOUBLE_EQ(p.PESO_LIQUIDO, 3) << c.species;
        EXPECT_DOUBLE_EQ(p.PESO_BRUTO, 4) << c.species;
        EXPECT_DOUBLE_EQ(p.PESO_CUBADO, 6) << c.species;
    }
}

// Both names of the routine answer one row; the order prints' name takes the series as a
// number.
TEST_F(PesosPedidoTest, RoutineAnswersOneRowByName)
{
    const struct {
        const char *nome;
        std::function<db::RowSet()> rotina;
        double net, gross, cubed;
    } cases[] = {
        {"SP_ERP_CONSULTA_PESO_LIQ_BRUTO_PEDIDO_NF",
         [this] {
             return SP_ERP_CONSULTA_PESO_LIQ_BRUTO_PEDIDO_NF(
                 db, {.PCOD_EMP = 1, .PCOD_FIL = 1, .PCOD_PED = 50, .PESPECIE = u"PD"_s,
                      .PSERIE = u"0"_s});
         },
         6, 8, 12},
        {"SP_ERP_CONSPESOLIQ_E_BRUTO_POR_PEDIDO_OU_NF",
         [this] {
             return SP_ERP_CONSPESOLIQ_E_BRUTO_POR_PEDIDO_OU_NF(
                 db, {.PCOD_EMP = 1, .PCOD_FIL = 2, .PCOD_PED = 900, .PESPECIE = u"NFE"_s,
                      .PSERIE = 1});
         },
         45, 60, 90},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.nome);
        const db::RowSet rows = c.rotina();
        ASSERT_EQ(rows.size(), 1);
        EXPECT_DOUBLE_EQ(rows.value(0, u"PESO_LIQUIDO"_s).toDouble(), c.net);
        EXPECT_DOUBLE_EQ(rows.value(0, u"PESO_BRUTO"_s).toDouble(), c.gross);
        EXPECT_DOUBLE_EQ(rows.value(0, u"PESO_CUBADO"_s).toDouble(), c.cubed);
    }

    const PesosPedido p = ConsultaPesoLiqEBrutoPorPedidoOuNF(db, 1, 1, 50, u" PD "_s, 0);
    EXPECT_DOUBLE_EQ(p.PESO_LIQUIDO, 6);
    EXPECT_DOUBLE_EQ(p.PESO_BRUTO, 8);
}

} // namespace
