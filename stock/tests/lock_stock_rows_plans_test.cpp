// The stock row lock under the statement-plan guard: it reads the products and locks their
// masters by their keys, with and without statistics, and the guard fails on the one statement
// that joined the two, which a database never analysed plans as a read of the company's
// catalogue for each product, and on the codes listed beside the company, which it plans as one
// read of the company's catalogue.

#include "stock/stock_rules.h"

#include "framework/app/app_schema.h"
#include "framework/db/company_keys.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

constexpr int kProdutos = 2000;

// 2,000 products of company 1; product 17 shares the stock of its master 3.
class PlanosTravaEstoque : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, stock::registerStockSchema}};
    db::Database &db = t.db();

    PlanosTravaEstoque()
    {
        db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "
                "INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, PROD_MESTRE) SELECT 1, I,"
                " 'PRODUTO', CASE WHEN I = 17 THEN 3 ELSE 0 END FROM N"_s,
                {kProdutos});
    }

    std::vector<db::RecordedStatement> trava(const QList<int> &produtos)
    {
        db::StatementRecorder gravador;
        {
            db::Transaction tx(db);
            db.setStatementRecorder(&gravador);
            stock::lockStockRows(db, 1, produtos);
            db.setStatementRecorder(nullptr);
            tx.commit();
        }
        return gravador.statements();
    }

    void esperaChaves(const std::vector<db::RecordedStatement> &comandos)
    {
        ASSERT_EQ(comandos.size(), 2u);
        tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, comandos));
        tarvo::testing::ReportScans(tarvo::testing::ScansWhenFresh(db, comandos));
    }
};

} // namespace

TEST_F(PlanosTravaEstoque, TheLockReadsAndLocksTheProductsByTheirKeysWithAndWithoutStatistics)
{
    const QList<int> produtos{1999, 5, 17, 200, 1500, 5};
    const std::vector<db::RecordedStatement> comandos = trava(produtos);
    // The master stands for the product that shares its stock: 17 locks 3.
    ASSERT_EQ(comandos.size(), 2u);
    EXPECT_EQ(comandos[1].firstValues,
              db::companyKeys(db, u"COD_EMP"_s, 1, u"COD_PROD"_s, {3, 5, 200, 1500, 1999}).values);
    esperaChaves(comandos);
    // As after a schema upgrade or a bulk load, and as SQLite's connections leave it.
    db::updateStatistics(db);
    esperaChaves(trava(produtos));
}

// The guard's own check: the lock as one statement, the masters found by a subquery, passes as
// planned over a million products, and fails as planned on a database never analysed, where its
// nested loop reads the company's catalogue again for each product (PostgreSQL; SQLite plans the
// subquery by the key).
TEST_F(PlanosTravaEstoque, TheGuardFailsOnTheMastersReadAgainForEachProduct)
{
    const db::RecordedStatement juncao{
        u"SELECT COD_PROD FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD IN (SELECT"
        " COALESCE(NULLIF(M.PROD_MESTRE, 0), M.COD_PROD) FROM CE_PRODUTOS M WHERE M.COD_EMP = ?"
        " AND M.COD_PROD IN (?, ?, ?, ?, ?)) ORDER BY COD_PROD"_s,
        {1, 1, 5, 17, 200, 1500, 1999},
        1};
    EXPECT_TRUE(tarvo::testing::ScansOfBigTables(db, {juncao}).empty());
    const std::vector<tarvo::testing::PlanScan> scans =
        tarvo::testing::ScansPerRowWhenFresh(db, {juncao});
    EXPECT_EQ(!scans.empty(), db.engine() == db::Engine::Postgres);
    for (const tarvo::testing::PlanScan &s : scans)
        EXPECT_EQ(s.table, u"CE_PRODUTOS"_s) << s.planLine.toStdString();
}

// The guard's own check: the products listed beside the company ("COD_EMP = ? AND COD_PROD IN
// (…)"), as the lock read and locked them, pass as planned over a million products and fail as
// planned on a database never analysed, which reads the company's catalogue through an index
// led by the company rather than look the codes up by the key (PostgreSQL; SQLite plans the
// list by the key).
TEST_F(PlanosTravaEstoque, TheGuardFailsOnTheCodesListedBesideTheCompany)
{
    const QString lista = u" FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD IN (?, ?, ?, ?, ?,"
                          " ?, ?, ?, ?, ?, ?, ?)"_s;
    const QVariantList valores{1, 5, 17, 200, 1500, 1999, 31, 77, 310, 640, 900, 1200, 1800};
    const db::RecordedStatement casos[] = {
        {u"SELECT COALESCE(NULLIF(PROD_MESTRE, 0), COD_PROD)"_s + lista, valores, 1},
        {u"SELECT COD_PROD"_s + lista + u" ORDER BY COD_PROD"_s, valores, 1},
    };
    for (const db::RecordedStatement &c : casos) {
        EXPECT_TRUE(tarvo::testing::ScansOfBigTables(db, {c}).empty()) << c.sql.toStdString();
        EXPECT_TRUE(tarvo::testing::ScansPerRowWhenFresh(db, {c}).empty()) << c.sql.toStdString();
        const std::vector<tarvo::testing::PlanScan> scans = tarvo::testing::ScansWhenFresh(db, {c});
        EXPECT_EQ(!scans.empty(), db.engine() == db::Engine::Postgres) << c.sql.toStdString();
        for (const tarvo::testing::PlanScan &s : scans)
            EXPECT_EQ(s.table, u"CE_PRODUTOS"_s) << s.planLine.toStdString();
    }
}
