// The goals' reads over a month of orders under the statement-plan guard: the seller and maker
// reports, the processing for the handhelds and the company's invoicing read no big table
// whole, with or without statistics.

#include "commissions/metas_apuracao.h"
#include "commissions/metas_empresa.h"
#include "commissions/metas_relatorios.h"

#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::commissions;
using namespace Qt::StringLiterals;

namespace {

// Each order gets two items, so PV_PED_ITEM receives 6,000 rows for the company.
constexpr int kPedidos = 3000;
// Both the number of products and the modulus that spreads the items over them: 6,000 items use
// each product code 6 times.
constexpr int kProdutos = 1000;

// Seven sellers' goals of 03/2024 in branch 1 (seller and maker), 3,000 orders of the month
// over 1,000 products, two items each, and another company's rows in every big table.
class PlanosMetas : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    registerCommissionsSchema}};
    db::Database &db = t.db();

    PlanosMetas()
    {
        // Prefix that makes the numbers 1 to a bound limit, so one INSERT ... SELECT fills a whole
        // table. Its placeholder comes first in the text, so the limit must be the first bound
        // value, ahead of those of the INSERT itself.
        const QString n =
            u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "_s;
        db.exec(n + u"INSERT INTO VD_META_VENDEDOR (COD_EMP, COD_META, COD_DIV, COD_VEND,"
                    " MES_ANO, META_RS, META_QTD, DIAS_UTEIS) SELECT 1, I, 1, 20 + I, '03/2024',"
                    " 1000, 100, 22 FROM N"_s,
                {7});
        db.exec(n + u"INSERT INTO VD_META_VEND_TIPO_MOVTO (COD_EMP, COD_META, TIPO_MOVTO) SELECT"
                    " 1, I, 1 FROM N"_s,
                {7});
        db.exec(n + u"INSERT INTO VD_META_VENDFABRIC (COD_EMP, COD_META, COD_DIV, COD_VEND,"
                    " COD_FABRIC, TIPO_META, MES_ANO, META_RS, DIAS_UTEIS) SELECT 1, I, 1,"
                    " 20 + I, 9, 'G', '03/2024', 500, 22 FROM N"_s,
                {7});
        db.exec(n + u"INSERT INTO VD_META_VENDFABRIC_TIPO_MOVTO (COD_EMP, COD_META, TIPO_MOVTO)"
                    " SELECT 1, I, 1 FROM N"_s,
                {7});
        db.exec(n + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, FABRICANTE) SELECT"
                    " 1, 100 + I, 'PRODUTO', 9 FROM N"_s,
                {kProdutos});
        // I % 9 spreads the orders over sellers 20 to 28, so the seven with goals all have sales
        // and two sellers without a goal have some too. The type is 1, the one the goals count,
        // and no delivery date is set.
        db.exec(n + u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, DATA,"
                    " SITUACAO, VR_PEDIDO, TIPO_MOVTO) SELECT 1, 10000 + I, 1, I % 300, 20 + I % 9,"
                    " ?, 'F', 10, 1 FROM N"_s,
                {kPedidos, QDateTime(QDate(2024, 3, 15), QTime(8, 0))});
        // Integer division pairs the items: I = 1 and 2 both give order 10001, as items 2 and 1.
        // Two items of 5 match the order's total of 10. The product code is cast because this
        // column holds it as text.
        db.exec(n + u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL)"
                    " SELECT 1, 10000 + (I + 1) / 2, 1 + I % 2, CAST(100 + I % ? AS VARCHAR(25)),"
                    " 1, 5 FROM N"_s,
                {2 * kPedidos, kProdutos});
        tarvo::testing::FillAnotherCompany(db);
    }
};

} // namespace

TEST_F(PlanosMetas, TheGoalReadsTakeTheOrdersByTheirKeys)
{
    // The checks at the end cover just the statements recorded between the two
    // setStatementRecorder calls, so a new read must run in between to be guarded. The row counts
    // show that the reads had goals to work on.
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    // Both values of PDATA run, so the statements of either date choice are recorded; each returns
    // one row per seller goal.
    for (const int data : {0, 1}) {
        SP_ERP_CONS_META_VENDEDOR_Params p;
        p.PCOD_EMP = 1;
        p.PDT_INICIAL = QDate(2024, 3, 1);
        p.PDT_FINAL = QDate(2024, 3, 31);
        p.PMETA = 1;
        p.PDATA = data;
        p.PDIAS_CORRIDOS = 10;
        EXPECT_EQ(SP_ERP_CONS_META_VENDEDOR(db, p).rows.size(), 7);
    }
    EXPECT_EQ(SP_PDA_PROCESSA_META_VENDEDOR(db, 1, 0, u"03/2024"_s, 0, 10, QDate(2024, 3, 1),
                                            QDate(2024, 3, 31)),
              7);
    EXPECT_EQ(PRC_PDA_PROCESSA_META_VENDEDOR_FABRIC(db, 1, 0, u"03/2024"_s, 0, 0, u"000"_s, 10,
                                                    QDate(2024, 3, 1), QDate(2024, 3, 31)),
              7);
    // Of the three months before April 2024, only March has orders.
    EXPECT_EQ(SP_ERP_VDCONSFATURAMENTOS(db, 1, 2024, 4).rows.size(), 1);
    RelatorioMetaMensalParams r;
    r.PCOD_EMP = 1;
    r.PDT_INI = QDate(2024, 3, 1);
    r.PDT_FIM = QDate(2024, 3, 31);
    EXPECT_EQ(PRC_ERP_REL_METAMENSAL_FABRIC(db, r).rows.size(), 7);
    // The fixture's maker goals are all general ('G'), so the report by merchandise has nothing to
    // list; it is run for its statements, this time by delivery date.
    r.PDATA = 0;
    EXPECT_TRUE(PRC_ERP_REL_METAMENSAL_FABRIC_MERC(db, r).rows.isEmpty());
    // Detached before the checks, so that their own queries aren't recorded, and before gravador
    // goes out of scope, since db belongs to the fixture and outlives it.
    db.setStatementRecorder(nullptr);
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, gravador.statements()));
    tarvo::testing::ReportScans(tarvo::testing::ScansWhenFresh(db, gravador.statements()));
}

// The processing's grouped reads of a month of orders by maker and merchandise, and by class.
TEST_F(PlanosMetas, TheHandheldProcessingByMerchandiseAndClassTakesTheOrdersByTheirKeys)
{
    // Puts the company's products in merchandise 4 and class 3, the ones the goals below are set
    // for; otherwise no sale would count towards them.
    db.exec(u"UPDATE CE_PRODUTOS SET GRUPO = 4, CLASSE = 3 WHERE COD_EMP = 1"_s);
    // Goal 8 follows the fixture's 1 to 7. Seller 21 already has a general goal for maker 9, so
    // the two differ by merchandise and TIPO_META.
    db.exec(u"INSERT INTO VD_META_VENDFABRIC (COD_EMP, COD_META, COD_DIV, COD_VEND, COD_FABRIC,"
            " COD_MERC, TIPO_META, MES_ANO, META_RS, DIAS_UTEIS) VALUES"
            " (1, 8, 1, 21, 9, 4, 'M', '03/2024', 100, 22)"_s);
    db.exec(u"INSERT INTO VD_META_VENDCLASSE (COD_EMP, COD_META, COD_DIV, COD_VEND, COD_CLASSE,"
            " TIPO_META, MES_ANO, META_RS, DIAS_UTEIS) VALUES"
            " (1, 1, 1, 21, 3, 'G', '03/2024', 100, 22)"_s);
    db.exec(u"INSERT INTO VD_META_VENDFABRIC_TIPO_MOVTO (COD_EMP, COD_META, TIPO_MOVTO) VALUES"
            " (1, 8, 1)"_s);
    db.exec(u"INSERT INTO VD_META_VENDCLASSE_TIPO_MOVTO (COD_EMP, COD_META, TIPO_MOVTO) VALUES"
            " (1, 1, 1)"_s);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    // Filtering by maker 9 and merchandise 4 leaves goal 8 alone out of the eight.
    EXPECT_EQ(PRC_PDA_PROCESSA_META_VENDEDOR_FABRIC(db, 1, 0, u"03/2024"_s, 0, 9, u"4"_s, 10,
                                                    QDate(2024, 3, 1), QDate(2024, 3, 31)),
              1);
    EXPECT_EQ(PRC_PDA_PROCESSA_META_VENDEDOR_CLASSE(db, 1, 0, u"03/2024"_s, 0, 0, QString(), 10,
                                                    QDate(2024, 3, 1), QDate(2024, 3, 31)),
              1);
    db.setStatementRecorder(nullptr);
    // The minimum fails if even one processed row accumulated no sales. An empty table fails as
    // well, since MIN gives NULL, which reads as 0.
    EXPECT_GT(db.scalar(u"SELECT MIN(ACUMVMES) FROM VD_META_PDA WHERE COD_EMP = 1"_s).toDouble(),
              0.0);
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, gravador.statements()));
    tarvo::testing::ReportScans(tarvo::testing::ScansWhenFresh(db, gravador.statements()));
}
