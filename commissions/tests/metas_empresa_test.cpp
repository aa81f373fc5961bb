/*
 * Tests the company's monthly goal: the average invoicing it is weighed against, its split into
 * periods, and its saving, listing and deletion. The first test reads the seeded orders by month
 * and averages them; the second works on VD_METAEMPRESA in sequence, each step relying on the rows
 * left by the one before. Invalid input and duplicates come back as a refusal with a message,
 * while a user without rights gets an Error thrown.
 */
#include "commissions/metas_empresa.h"

#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "commissions/tdm_vendas_ger_metas.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::commissions;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// User 5 of company 1 holds "Metas da Empresa"; concluded orders of company 1 in January,
// February and March 2024 (30000,00, 45000,00 and 45000,00), one cancelled, one of company 2.
struct MetasEmpresa : ::testing::Test {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    registerCommissionsSchema}};
    db::Database &db = t.db();
    ContextoMeta ctx{1, 5, u"GERENTE"_s};

    MetasEmpresa()
    {
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Vendas', 5, 1, 'Metas da Empresa', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Vendas', 5, 1, 'S', 'S', 'S')"_s);
        // March has two concluded orders: 40000 + 5000 = 45000, with commissions of 400 + 50 =
        // 450. The cancelled 9999 or company 2's 7777 would show in those sums if let in.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, DATA, VR_PEDIDO, VR_CUSTO, VR_COMISSAO,"
                " SITUACAO) VALUES (1, 1, '2024-01-10 00:00:00', 30000, 20000, 300, 'F'),"
                " (1, 2, '2024-02-10 00:00:00', 45000, 30000, 450, 'F'),"
                " (1, 3, '2024-03-10 00:00:00', 40000, 30000, 400, 'F'),"
                " (1, 4, '2024-03-11 00:00:00', 5000, 3000, 50, 'F'),"
                " (1, 5, '2024-03-12 00:00:00', 9999, 0, 0, 'C'),"
                " (2, 6, '2024-03-12 00:00:00', 7777, 0, 0, 'F')"_s);
    }
};

} // namespace

TEST_F(MetasEmpresa, TheAverageInvoicingOfTheThreeMonthsBefore)
{
    const db::RowSet r = SP_ERP_VDCONSFATURAMENTOS(db, 1, 2024, 4);
    ASSERT_EQ(r.rows.size(), 3);
    EXPECT_EQ(r.value(0, u"MES"_s).toInt(), 1);
    EXPECT_DOUBLE_EQ(r.value(2, u"TOT_PEDIDO"_s).toDouble(), 45000.0);
    EXPECT_DOUBLE_EQ(r.value(2, u"TOT_COMISSAO"_s).toDouble(), 450.0);
    // (30000 + 45000 + 45000) / 3.
    EXPECT_DOUBLE_EQ(FaturamentoMedio(r), 40000.0);
    // January to March 2025 have no orders: there are no rows, and the average of none is 0 rather
    // than a division by zero.
    EXPECT_TRUE(SP_ERP_VDCONSFATURAMENTOS(db, 1, 2025, 4).rows.isEmpty());
    EXPECT_DOUBLE_EQ(FaturamentoMedio(SP_ERP_VDCONSFATURAMENTOS(db, 1, 2025, 4)), 0.0);
}

TEST_F(MetasEmpresa, TheGoalPerPeriodAndItsRefusals)
{
    EXPECT_DOUBLE_EQ(CalculaMetaPeriodo(90000.0, 3).valor, 30000.0);
    // With both values missing, the number of periods is reported first; a 0 counts as missing
    // too.
    EXPECT_EQ(CalculaMetaPeriodo({}, {}).recusa->mensagem,
              u"Número de períodos deve ser informado !"_s);
    EXPECT_EQ(CalculaMetaPeriodo(90000.0, 0).recusa->mensagem,
              u"Número de períodos deve ser informado !"_s);
    EXPECT_EQ(CalculaMetaPeriodo({}, 3).recusa->mensagem,
              u"Meta Mensal (R$) deve ser informada !"_s);

    MetaEmpresa m{4, 2024, 5.0, 90000.0, 3, 40000.0};
    EXPECT_FALSE(GravaMetaEmpresa(db, ctx, m, {}));
    EXPECT_EQ(GravaMetaEmpresa(db, ctx, m, {})->mensagem,
              u"Já existe meta cadastrada para este Mês e Ano."_s);
    // 90000 over 3 periods. The query has no WHERE, so it has to run before company 2's row is
    // inserted.
    EXPECT_DOUBLE_EQ(db.scalar(u"SELECT META_PERIODO FROM VD_METAEMPRESA"_s).toDouble(), 30000.0);
    db.exec(u"INSERT INTO VD_METAEMPRESA (COD_EMP, MES, ANO, META) VALUES (2, 4, 2024, 1)"_s);
    Tdm_VendasGerMetas dm(db);
    dm.Abre(1);
    EXPECT_EQ(dm.adodts_vd_metaempresa.RecordCount(), 1);
    // User 6 has no row in TUSUARIOS_MENU, so the save throws instead of returning a refusal.
    EXPECT_THROW(GravaMetaEmpresa(db, ContextoMeta{1, 6, u"X"_s}, m, std::pair{4, 2024}), Error);
    ExcluiMetaEmpresa(db, ctx, 4, 2024);
    // The row left is company 2's, of the same month and year, so the delete went by company as
    // well.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM VD_METAEMPRESA"_s).toInt(), 1);
}
