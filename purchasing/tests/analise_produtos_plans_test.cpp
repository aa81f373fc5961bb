// The product analysis under the statement-plan guard: over a catalogue of 20,000 products with
// a branch row and a tax line each, the routine runs one statement whatever its flags, and of
// the catalogue it reads whole only the company's products it reports (the analysis is of the
// whole product file); each joined product (the master), each branch row and each tax line is
// read by its key.

#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "purchasing/analise_produtos_dados.h"
#include "purchasing/tests/purchasing_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;

namespace {

constexpr int kProdutos = 20000;

class PlanosAnaliseProdutos : public ::testing::Test {
protected:
    tarvo::purchasing::testing::PurchasingFixture f;
    void SetUp() override
    {
        const QString numeros =
            u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "_s;
        f.db.exec(numeros + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, INC_ICM, "
                            "FABRICANTE, PROD_MESTRE, VR_VENDA) SELECT 1, I, 'PRODUTO', 'S', 1, "
                            "CASE WHEN I > 1 THEN I - 1 END, 10 FROM N"_s,
                  {kProdutos});
        f.db.exec(numeros + u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, "
                            "EST_MIN) SELECT 1, 1, I, 2 FROM N"_s,
                  {kProdutos});
        f.db.exec(numeros + u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, "
                            "ALIQ_ICMS) SELECT 1, I, '5102', 'SP', 18 FROM N"_s,
                  {kProdutos});
    }
    void esperaUmaLeitura(const FiltrosAnaliseProdutos &filtros)
    {
        db::StatementRecorder gravador;
        f.db.setStatementRecorder(&gravador);
        const db::RowSet linhas = ExecutaAnaliseProdutos(f.db, 1, filtros);
        f.db.setStatementRecorder(nullptr);
        EXPECT_EQ(linhas.size(), kProdutos);
        std::vector<db::RecordedStatement> produtos;
        for (const db::RecordedStatement &s : gravador.statements()) {
            EXPECT_EQ(s.runs, 1) << tarvo::testing::OneLine(s.sql).toStdString();
            if (s.sql.contains(u"CE_PRODUTOS"_s))
                produtos.push_back(s);
        }
        ASSERT_EQ(produtos.size(), 1u);
        // The report's own rows, every product of the company and, when it shows them, every
        // product's tax lines, are the whole reads allowed: a joined product read whole would be
        // another.
        const std::vector<tarvo::testing::PlanScan> scans =
            tarvo::testing::ScansOfBigTables(f.db, produtos);
        EXPECT_LE(scans.size(), 2u);
        for (const tarvo::testing::PlanScan &s : scans)
            EXPECT_TRUE(s.table == u"CE_PRODUTOS"_s || s.table == u"CE_PRODUTOS_TRIB"_s)
                << s.table.toStdString() << ": " << s.planLine.toStdString();
    }
};

} // namespace

TEST_F(PlanosAnaliseProdutos, OneStatementThatReadsTheJoinedProductsByTheirKey)
{
    esperaUmaLeitura({2, true, true, true});
    esperaUmaLeitura({0, false, false, false});
    db::updateStatistics(f.db);
    esperaUmaLeitura({2, true, true, true});
}

// A new company's catalogue: 400 products, each the master of the next, with a branch row and a
// tax line each, the tables a few pages and never analysed. The analysis, planned also as the
// plan PostgreSQL keeps for a prepared statement after its fifth run, reads no joined product,
// branch row or tax line again for each product it reports.
TEST(PlanosAnaliseProdutosPequena, TheMasterAndBranchRowsOfASmallCatalogueGoByTheirKeys)
{
    tarvo::purchasing::testing::PurchasingFixture f;
    const QString numeros =
        u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 400) "_s;
    f.db.exec(numeros + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, INC_ICM,"
                        " FABRICANTE, PROD_MESTRE, VR_VENDA) SELECT 1, I, 'PRODUTO ' || I, 'S',"
                        " 1, CASE WHEN I > 1 THEN I - 1 END, 10 FROM N"_s);
    f.db.exec(numeros + u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, EST_MIN)"
                        " SELECT 1, 1, I, 2 FROM N"_s);
    f.db.exec(numeros + u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS)"
                        " SELECT 1, I, '5102', 'SP', 18 FROM N"_s);
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    const db::RowSet linhas = ExecutaAnaliseProdutos(f.db, 1, {2, true, true, true});
    f.db.setStatementRecorder(nullptr);
    ASSERT_EQ(linhas.size(), 400);
    EXPECT_EQ(linhas.value(1, u"DESC_PROD_MESTRE"_s).toString(), u"PRODUTO 1"_s);
    EXPECT_TRUE(linhas.value(0, u"DESC_PROD_MESTRE"_s).isNull());
    // SQLite plans without statistics already: the leg above holds its plan to the report's own
    // read of the company's products.
    if (!tarvo::testing::TestDatabase::onPostgres())
        return;
    tarvo::testing::ReportScans(
        tarvo::testing::ScansPerRowWhenFresh(f.db, gravador.statements(),
                                             tarvo::testing::LargeTables() +
                                                 QStringList{u"CE_PRODUTOS_FILIAL"_s},
                                             tarvo::testing::PlanRuns::AlsoGeneric),
        "per row when fresh");
}
