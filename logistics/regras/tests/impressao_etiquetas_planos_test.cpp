// The label service under the statement-plan guard: the weight label, the production label,
// the custom labels of chosen products and the preview samples read no big table whole, with
// and without the database's statistics (the samples' first-row walks excepted, with why).

#include "logistics/impressao_etiquetas.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "pricing/pricing_schema.h"
#include "production/production_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

// The row counts make the main tables large enough for the guard to tell a read by key from a full
// read. Order items come to five times `kPedidos`.
constexpr int kProdutos = 2000;
constexpr int kPedidos = 1000;
constexpr int kClientes = 300;

// Reads that look whole in the plan and are not: the preview's one sample row, taken by walking
// the index in its order and stopping at the first row that qualifies.
const char *const kAmostrasJustificadas[] = {
    "FROM CE_PRODUTOS P WHERE P.COD_EMP = ? AND P.INC_ICM = 'S' ORDER BY P.COD_PROD LIMIT 1",
    "ORDER BY DATA DESC, COD_PED DESC LIMIT 1",
};

// The match is on a literal piece of the SQL, so rewording one of those queries makes the guard
// report it again.
bool justificada(const QString &sql)
{
    for (const char *trecho : kAmostrasJustificadas)
        if (sql.contains(QLatin1String(trecho)))
            return true;
    return false;
}

class PlanosEtiquetas : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, pricing::registerPricingSchema,
                                    sales::registerSalesSchema, registerLogisticsSchema,
                                    production::registerProductionSchema}};
    db::Database &db = t.db();

    PlanosEtiquetas()
    {
        // The company is kept in a static context shared by the whole process. The destructor
        // clears it so that it does not reach other tests.
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        // The prefix has a placeholder of its own for the number of rows, so that number must be
        // the first value bound in each insert.
        const QString numeros =
            u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "_s;
        // Products 1 to 4 get INC_ICM 'N', so the walk for a sample product has rows that do not
        // qualify.
        db.exec(numeros + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, CLASSE,"
                          " INC_ICM, TEXTO_AUX1) SELECT 1, I, 'PRODUTO', 1 + I % 20,"
                          " CASE WHEN I < 5 THEN 'N' ELSE 'S' END, 'A|B' FROM N"_s,
                {kProdutos});
        db.exec(numeros + u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, CIDADE)"
                          " SELECT 1, I, 'CLIENTE', 1 FROM N"_s,
                {kClientes});
        db.exec(numeros + u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SITUACAO,"
                          " VOLUME, DATA) SELECT 1, I, 1, 1 + I % ?, CASE WHEN I % 3 = 0 THEN 'F'"
                          " ELSE 'A' END, '2', ? FROM N"_s,
                {kPedidos, kClientes, QDateTime(QDate(2026, 3, 2), QTime(8, 0))});
        // Five items for each order: I = 6 gives order 2, item 1, with product 1 + 42 % 2000 = 43.
        db.exec(numeros + u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD,"
                          " CANCELADO) SELECT 1, 1 + (I - 1) / 5, 1 + (I - 1) % 5,"
                          " CAST(1 + (I * 7) % ? AS VARCHAR(25)), 1, 'N' FROM N"_s,
                {kPedidos * 5, kProdutos});
    }
    ~PlanosEtiquetas() override { db::TRyApplicationContext::ResetForTesting(); }

    // Runs the label calls under a recorder and returns their statements. The row counts expected
    // along the way show that the calls found data.
    std::vector<db::RecordedStatement> imprime()
    {
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        const db::RowSet peso = PRC_ERP_CONS_ETIQUETA_PESOITEM(db, 1, 50, 2, 1.5);
        EXPECT_EQ(peso.size(), 1);
        // The result is dropped, since only the statements it runs matter here.
        PRC_ERP_PCP_PESQ_INFO_LAYOUT(db, 1, 40);
        FiltroEtiquetaProduto filtro;
        filtro.codigos = {10, 11, 12};
        EXPECT_EQ(ProdutosEtiquetaPersonalizada(db, filtro).size(), 3);
        EXPECT_EQ(AmostraPreviewEtiqueta(db, 2).dados.size(), 1);
        AmostraPreviewEtiqueta(db, 4);
        // The recorder is local and the database outlives it, so it must be detached before the
        // function returns.
        db.setStatementRecorder(nullptr);
        return gravador.statements();
    }

    void esperaSemVarredura(const std::vector<db::RecordedStatement> &comandos)
    {
        // Too few statements would let the guard pass without checking the labels. ASSERT macros
        // need a function returning void, which `imprime` is not.
        ASSERT_GE(comandos.size(), 4u);
        for (const tarvo::testing::PlanScan &s : tarvo::testing::ScansOfBigTables(db, comandos))
            if (!justificada(s.sql))
                ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                          << s.planLine.toStdString() << ")\n  "
                          << tarvo::testing::OneLine(s.sql).toStdString();
    }
};

} // namespace

TEST_F(PlanosEtiquetas, TheLabelsReadTheirRowsByKeyWithAndWithoutStatistics)
{
    // The run without statistics must come first, because the statistics stay in the database once
    // updated and can change the plans chosen.
    esperaSemVarredura(imprime());
    db::updateStatistics(db);
    esperaSemVarredura(imprime());
}
