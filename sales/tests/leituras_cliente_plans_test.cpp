// The sales routines that read one customer by its whole key, under the statement-plan guard:
// a company of 3,000 customers of twenty sellers, never analysed and analysed.

#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "pricing/pricing_schema.h"
#include "sales/comissao_item.h"
#include "sales/pedido_pdv.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

// By the company alone every index led by it ties with the key, and the sellers' (one entry a
// seller, a level shallower) would be read whole: the register's default customer and the
// customer's class for the seller's margin commission are read through the code's index, in the
// first run's plan and the reused one.
TEST(LeiturasClientePlanos, TheRegistersDefaultCustomerAndTheCommissionsClassByTheKey)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, registerSalesSchema,
                                    pricing::registerPricingSchema,
                                    commissions::registerCommissionsSchema}};
    db::Database &db = t.db();
    db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
    db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 3000)"
            " INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, VENDEDOR, COD_CLASS,"
            " CLIGERCR, CLIGERVDA) SELECT 1, I, 'CLIENTE', I % 20, 'A', 'S', 'N' FROM N"_s);
    db.exec(u"INSERT INTO PV_CAIXAS (COD_EMP, COD_CAIXA, DESCRICAO, CLI_PDR) VALUES"
            " (1, 8, 'CAIXA 8', 1500)"_s);
    db.exec(u"INSERT INTO VD_COMISSAO_MARGEMLUCRO (COD_EMP, CODIGO, COD_VEND, ATIVO, DT_INI_VIG,"
            " DT_FIM_VIG) VALUES (1, 1, 7, 'S', ?, ?)"_s,
            {QDateTime(QDate(2026, 12, 1), QTime()), QDateTime(QDate(2026, 12, 31), QTime())});
    db.exec(u"INSERT INTO VD_COMISSAO_MARGEMLUCRO_FAIXAS (COD_EMP, CODIGO, CLASSIF_CLIENTE,"
            " PERC_INICIAL, PERC_FINAL, PERC_COMISSAO) VALUES (1, 1, 'A', 0, 100, 2.5)"_s);

    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    QString marcador = u"ENTRADA"_s;
    RetornaClientePadraoCaixa(db, 1, 8, marcador);
    const db::RowSet comissao = PRC_ERP_GET_COMISSAO_FAIXA_MARGEMLUCRO(db, 1, 7, 2900, 20.0);
    db.setStatementRecorder(nullptr);
    EXPECT_EQ(CodClientePadraoCaixa, 1500);
    EXPECT_EQ(marcador, u"SEMGERVDA"_s);
    ASSERT_EQ(comissao.size(), 1);
    EXPECT_DOUBLE_EQ(comissao.value(0, u"PERC_COMISSAO"_s).toDouble(), 2.5);

    std::vector<db::RecordedStatement> doCliente;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u"FROM TCLIENTES"_s))
            doCliente.push_back(st);
    ASSERT_EQ(doCliente.size(), 2u);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshFromAnyKey(db, doCliente, {u"TCLIENTES"_s}), "customer");
    db::updateStatistics(db);
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, doCliente, {u"TCLIENTES"_s}),
                                "customer, analysed");
}
