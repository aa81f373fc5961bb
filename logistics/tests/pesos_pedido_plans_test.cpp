// The order weights under the statement-plan guard: the routine's statements read no big table
// whole, before and after the database's statistics are gathered, and the guard fails on the
// join of the product by a cast of its key, the shape that reads the whole catalogue.

#include "logistics/pesos_pedido.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

constexpr int kProdutos = 2000;
constexpr int kPedidos = 200;
constexpr int kItensPorPedido = 10;

// A catalogue of 2,000 products and 200 orders of 10 items each, each invoiced by branch 1 in
// series "1" (order 50 by invoice 850); every table written by one statement.
class PlanosPesosPedido : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, invoicing::registerInvoicingSchema,
                                    sales::registerSalesSchema, registerLogisticsSchema}};
    db::Database &db = t.db();

    PlanosPesosPedido()
    {
        const QString numeros =
            u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "_s;
        db.exec(numeros + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, PESO_LIQ,"
                          " PESO_BRUTO, PESO_CUBADO) SELECT 1, I, 'PRODUTO', 1.5, 2, 3 FROM N"_s,
                {kProdutos});
        db.exec(numeros + u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD,"
                          " CANCELADO) SELECT 1, 1 + (I - 1) / ?, 1 + (I - 1) % ?,"
                          " CAST(1 + (I * 7) % ? AS VARCHAR(25)), 1, 'N' FROM N"_s,
                {kPedidos * kItensPorPedido, kItensPorPedido, kItensPorPedido, kProdutos});
        db.exec(numeros + u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE)"
                          " SELECT 1, 1, I, 800 + I, '1' FROM N"_s,
                {kPedidos});
        db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD)"
                " SELECT 1, 1, COD_PED, ITEM, COD_PROD, QTD FROM PV_PED_ITEM"_s);
    }

    // The statements of the weights of order 50 and of its invoice.
    std::vector<db::RecordedStatement> pesa()
    {
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        const PesosPedido pedido = ConsultaPesosPedido(db, 1, 1, 50, u"PD"_s, u"0"_s);
        const PesosPedido nota = ConsultaPesosPedido(db, 1, 1, 850, u"NFE"_s, u"1"_s);
        db.setStatementRecorder(nullptr);
        EXPECT_DOUBLE_EQ(pedido.PESO_LIQUIDO, 1.5 * kItensPorPedido);
        EXPECT_DOUBLE_EQ(nota.PESO_BRUTO, 2.0 * kItensPorPedido);
        return gravador.statements();
    }

    void esperaSemVarredura(const std::vector<db::RecordedStatement> &comandos)
    {
        ASSERT_GE(comandos.size(), 2u);
        tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, comandos));
    }
};

} // namespace

TEST_F(PlanosPesosPedido, TheWeightsReadTheProductsByTheirKeyWithAndWithoutStatistics)
{
    esperaSemVarredura(pesa());
    // As after a schema upgrade or a bulk load, and as SQLite's connections leave it.
    db::updateStatistics(db);
    esperaSemVarredura(pesa());
}

// The guard's own check: the weights' join with the product's key under a cast, as a text
// compared with the item's text, reads the whole catalogue on both engines, and the guard says
// so; the routine's own join by the item's code is keyed.
TEST_F(PlanosPesosPedido, TheGuardFailsOnAProductJoinedByACastOfItsKey)
{
    const std::vector<db::RecordedStatement> rotina = pesa();
    const auto pedido = std::find_if(rotina.begin(), rotina.end(), [](const auto &r) {
        return r.sql.contains(u"FROM PV_PED_ITEM I INNER JOIN CE_PRODUTOS P"_s);
    });
    ASSERT_NE(pedido, rotina.end());
    const QString soma = pedido->sql.left(pedido->sql.indexOf(u" FROM "_s));
    struct Caso {
        const char *juncao;
        bool varre;
    };
    const Caso casos[] = {
        {"CAST(P.COD_PROD AS VARCHAR(25)) = I.COD_PROD", true},
        {"CAST(P.COD_PROD AS VARCHAR(25)) = TRIM(I.COD_PROD)", true},
        {"P.COD_PROD = CAST(I.COD_PROD AS INTEGER)", false},
    };
    for (const Caso &c : casos) {
        const db::RecordedStatement ruim{
            soma + u" FROM PV_PED_ITEM I INNER JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP AND "_s +
                QString::fromLatin1(c.juncao) +
                u" WHERE I.COD_EMP = ? AND I.COD_PED = ? AND COALESCE(I.CANCELADO, 'N') <> 'S'"_s,
            {1, 50},
            1};
        const std::vector<tarvo::testing::PlanScan> scans =
            tarvo::testing::ScansOfBigTables(db, {ruim});
        EXPECT_EQ(!scans.empty(), c.varre) << c.juncao;
        for (const tarvo::testing::PlanScan &s : scans)
            EXPECT_EQ(s.table, u"CE_PRODUTOS"_s) << c.juncao << ": " << s.planLine.toStdString();
    }
    EXPECT_TRUE(tarvo::testing::ScansOfBigTables(db, {*pedido}).empty());
}
