// The stock labels of chosen products under the statement-plan guard: the label products and
// the shelf labels' data read the products by key, with and without the database's statistics.

#include "logistics/regras/etiquetas_estoque.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "logistics/etiqueta_gondola.h"
#include "logistics/logistics_schema.h"
#include "pricing/pricing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

constexpr int kProdutos = 2000;

class PlanosEtiquetasEstoque : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, pricing::registerPricingSchema,
                                    sales::registerSalesSchema, registerLogisticsSchema}};
    db::Database &db = t.db();

    PlanosEtiquetasEstoque()
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO, IMP_ETIQ) VALUES"
                " (1, 1, 'FRIOS', 'S')"_s);
        db.exec(u"INSERT INTO CE_MARCAS (COD_EMP, COD_MARCAS, DESCRICAO) VALUES (1, 1, 'M')"_s);
        db.exec(u"INSERT INTO CE_GRUPOS (COD_EMP, COD_GRUPO, DESCRICAO) VALUES (1, 1, 'G')"_s);
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES"
                " (1, 1, 'F')"_s);
        db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?)"
                " INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, CLASSE, MARCA, GRUPO,"
                " FABRICANTE, INC_ICM, VR_VENDA) SELECT 1, I, 'PRODUTO', 1, 1, 1, 1, 'S', 10"
                " FROM N"_s,
                {kProdutos});
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA)"
                " VALUES (1, 'L1', 10, 9)"_s);
    }
    ~PlanosEtiquetasEstoque() override { db::TRyApplicationContext::ResetForTesting(); }

    std::vector<db::RecordedStatement> imprime()
    {
        const FiltroEtiquetaProduto escolhidos =
            FiltroSelecaoEtiquetas(true, FiltroEtiquetas::Produto, {10, 11, 12});
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        EXPECT_EQ(ProdutosEtiquetas(db, escolhidos, u"L1"_s).size(), 3);
        const db::RowSet gondola =
            PRC_ERP_CONS_ETIQUETA_GONDOLA(db, {.PCOD_EMP = 1,
                                               .PCOD_PROD = 0,
                                               .PCOD_LSTPRC = u"L1"_s,
                                               .PTIPO = 0,
                                               .PFILTRO_POR = 0,
                                               .PFILTRO_CODIGOS = u"(10,11,12)"_s,
                                               .PFILTRO_ORDEM = 1});
        EXPECT_EQ(gondola.size(), 3);
        db.setStatementRecorder(nullptr);
        return gravador.statements();
    }

    void esperaSemVarredura(const std::vector<db::RecordedStatement> &comandos)
    {
        ASSERT_GE(comandos.size(), 2u);
        tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, comandos));
    }
};

} // namespace

TEST_F(PlanosEtiquetasEstoque, ChosenProductsAreReadByKeyWithAndWithoutStatistics)
{
    esperaSemVarredura(imprime());
    db::updateStatistics(db);
    esperaSemVarredura(imprime());
}
