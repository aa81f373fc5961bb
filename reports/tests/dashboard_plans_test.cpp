// The statement-plan guard of the production and cost dashboards: the month's production
// records are read along their date index, the appropriated costs along their key.
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "production/production_schema.h"
#include "reports/dashboard_custo.h"
#include "reports/dashboard_pcp.h"
#include "reports/tests/vendas_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {
// Runs the production and cost dashboard routines against a seeded database while recording their
// SQL, then has the recorded statements checked for scans of big tables. The fixture passes its
// own schema list, production included, to the shared sales fixture, and the test fills the
// production and cost tables before recording starts. The order matters: seed, attach the
// recorder, call the routines, detach, then examine the plans. The figures returned are ignored;
// only the way the tables are read counts.
struct PlanosDash : ::testing::Test, reports::testing::VendasFixture {
    PlanosDash()
        : VendasFixture({app::registerAppSchema, commercial::registerCommercialSchema,
                         stock::registerStockSchema, sales::registerSalesSchema,
                         purchasing::registerPurchasingSchema, reports::registerReportsSchema,
                         production::registerProductionSchema})
    {
    }
};
} // namespace

TEST_F(PlanosDash, TheDashboardsReadThroughIndexes)
{
    produto(1, u"MACARRAO"_s, 1);
    // The remainders keep days within 1 to 28 and months within 1 to 12, so each date exists,
    // February included: i = 40 gives day 13 of month 5. Each record gets one item under the same
    // COD_APONT.
    for (int i = 1; i <= 40; ++i) {
        db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO (COD_EMP, COD_DIV, COD_APONT, DT_HR_APONT,"
                " COD_PLANO_PROD) VALUES (1, 1, ?, ?, 1)"_s,
                {i, dia(1 + i % 28, 1 + i % 12)});
        db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO_ITENS (COD_EMP, COD_DIV, COD_APONT,"
                " COD_PROD, QTD_PROD_LIQ, QTD_PERDA) VALUES (1, 1, ?, 1, 10, 1)"_s,
                {i});
    }
    // MES_ANO is text, so the month is padded to two digits: m = 3 must give "03/2024", the month
    // asked for below.
    for (int m = 1; m <= 12; ++m)
        db.exec(u"INSERT INTO CT_CUSTO_APROP_DOC (COD_EMP, COD_DIV, COD_PROD, MES_ANO) VALUES"
                " (1, 1, 1, ?)"_s,
                {u"%1/2024"_s.arg(m, 2, 10, QLatin1Char('0'))});
    db::StatementRecorder gravador;
    // Attached only after the inserts, so the list holds the statements of the routines and not
    // the seeding.
    db.setStatementRecorder(&gravador);
    PRC_ERP_DASH_PCP_SMALLBOX(db, 1, 1);
    PRC_ERP_DASH_PCP_LINE_1(db, 1);
    PRC_ERP_DASH_PCP_DONUT_1(db, 1);
    PRC_ERP_DASH_PCP_BARSTACKED_1(db, 1);
    PRC_ERP_DASH_PCP_BAR_1(db, 1);
    // Both forms of the branch argument are run with each scope, since a filter on one branch and
    // a read of all branches can be planned differently.
    for (const int filial : {1, 0}) { // 0: every branch
        for (const EscopoCusto e : {EscopoCusto::Produto, EscopoCusto::Classe, EscopoCusto::Total})
            PRC_ERP_DASH_CUSTO_DONUT(db, 1, filial, u"03/2024"_s, e, true, 1);
        PRC_ERP_DASH_CUSTO_ANUAL(db, 1, filial, u"03/2024"_s, u"A"_s);
    }
    // Detached before the plans are asked for, so the check's own statements cannot join the list
    // it walks, and the database keeps no pointer to a local object.
    db.setStatementRecorder(nullptr);
    // The three tables seeded here are added to the general list, so a scan of one of them is
    // reported as well.
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(
        db, gravador.statements(),
        tarvo::testing::LargeTables() + QStringList{u"PCP_APONTAMENTO_PRODUCAO"_s,
                                                    u"PCP_APONTAMENTO_PRODUCAO_ITENS"_s,
                                                    u"CT_CUSTO_APROP_DOC"_s}));
}
