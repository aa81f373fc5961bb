#include "stock/stock_rules.h"

#include "framework/app/app_schema.h"
#include "framework/testing/test_database.h"
#include "stock/stock_routines.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

struct Totals {
    double branchPhysical = 0;
    double branchFiscal = 0;
    double companyPhysical = 0;
    double companyFiscal = 0;
};

Totals totals(db::Database &db)
{
    Totals t;
    QSqlQuery b = db.exec(u"SELECT ESTOQUE, EST_FISCAL FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1"
                          " AND COD_FIL = 2 AND COD_PROD = 7"_s);
    if (b.next()) {
        t.branchPhysical = b.value(0).toDouble();
        t.branchFiscal = b.value(1).toDouble();
    }
    QSqlQuery p = db.exec(
        u"SELECT ESTOQUE, EST_FISCAL FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 7"_s);
    if (p.next()) {
        t.companyPhysical = p.value(0).toDouble();
        t.companyFiscal = p.value(1).toDouble();
    }
    return t;
}

} // namespace

// The company totals are kept at the branch balances' scale, the same on both engines: a
// thousandth is never rounded away and a large entry is never refused.
TEST(StockBalanceScale, CompanyTotalsKeepWhatTheBranchBalancesKeep)
{
    struct Case {
        const char *name;
        int times;
        const char *type;
        double quantity;
        const char *kind;
        Totals expected;
    };
    const Case cases[] = {
        {"ten fiscal entries of a few thousandths", 10, "E", 0.004, "1", {0, 0.04, 0, 0.04}},
        {"a physical and fiscal entry of ten million",
         1,
         "E",
         10'000'000,
         "2",
         {10'000'000, 10'000'000, 10'000'000, 10'000'000}},
        {"physical exits of thousandths", 7, "S", 0.125, "0", {-0.875, 0, -0.875, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestDatabase t({app::registerAppSchema, registerStockSchema});
        t.db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE,"
                    " EST_FISCAL) VALUES (1, 7, 'SAL', 'KG', 0, 0)"_s);
        for (int i = 0; i < c.times; ++i)
            MovimentaEstoque(t.db(), 1, 2, 7, u"KG"_s, QString::fromLatin1(c.type), c.quantity,
                             u"Ajuste"_s, u"ANA"_s, QString::fromLatin1(c.kind));
        const Totals got = totals(t.db());
        EXPECT_NEAR(got.branchPhysical, c.expected.branchPhysical, 1e-9);
        EXPECT_NEAR(got.branchFiscal, c.expected.branchFiscal, 1e-9);
        EXPECT_NEAR(got.companyPhysical, c.expected.companyPhysical, 1e-9);
        EXPECT_NEAR(got.companyFiscal, c.expected.companyFiscal, 1e-9);
    }
}

// The unit cost a movement carries is kept at its column's four decimals on both engines.
TEST(StockBalanceScale, AMovementsUnitCostKeepsFourDecimals)
{
    TestDatabase t({app::registerAppSchema, registerStockSchema});
    t.db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES"
                " (1, 7, 'SAL', 'KG')"_s);
    SP_ERP_ALTCE_PRODUTO_ESTOQUE(t.db(), {.PCOD_EMP = 1,
                                          .PCOD_FIL = 2,
                                          .PCOD_PROD = 7,
                                          .PUNID = u"KG"_s,
                                          .PTIPO_MOVTO = u"E"_s,
                                          .PQTD_MOVTO = 3.0,
                                          .PTIPO_BAIXA = u"0"_s,
                                          .PCUSTO_PRODUTO = 1.234567});
    EXPECT_DOUBLE_EQ(t.db().scalar(u"SELECT CUSTO_PRODUTO FROM CE_MOVIMENTO_ESTOQUE"_s).toDouble(),
                     1.2346);
}
