// The entry's partner read by its whole key under the statement-plan guard: a company of 3,000
// suppliers of five cities and 3,000 customers of twenty sellers, never analysed and analysed.

#include "receipt/entrada/movimento_entrada.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "purchasing/purchasing_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace Qt::StringLiterals;

// By the company alone every index led by it ties with the key, and the suppliers' cities' or
// the customers' sellers' (one entry a city or seller, a level shallower) would be read whole:
// the supplier and the customer are read through their codes' indexes, in the first run's plan
// and the reused one.
TEST(PlanosParceiroMovimento, TheEntrysSupplierOrCustomerIsReadByItsKey)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    purchasing::registerPurchasingSchema}};
    db::Database &db = t.db();
    const QString n =
        u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 3000) "_s;
    db.exec(n + u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA, CIDADE, UF,"
                " CPG) SELECT 1, I, 'FORNECEDOR LTDA', 'FORNECEDOR', I % 5, 'MG', 3 FROM N"_s);
    db.exec(n + u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, VENDEDOR,"
                " UF) SELECT 1, I, 'CLIENTE LTDA', 'CLIENTE', I % 20, 'SP' FROM N"_s);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    const std::optional<FornCliXML> fornecedor = LeParceiroMovimento(db, 1, u'F', 1500);
    const std::optional<FornCliXML> cliente = LeParceiroMovimento(db, 1, u'C', 2500);
    db.setStatementRecorder(nullptr);
    ASSERT_TRUE(fornecedor);
    EXPECT_EQ(fornecedor->UF, u"MG"_s);
    ASSERT_TRUE(cliente);
    EXPECT_EQ(cliente->UF, u"SP"_s);
    const QStringList cadastros{u"TFORNECEDOR"_s, u"TCLIENTES"_s};
    ASSERT_EQ(gravador.statements().size(), 2u);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshFromAnyKey(db, gravador.statements(), cadastros),
        "partner");
    db::updateStatistics(db);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansOfBigTables(db, gravador.statements(), cadastros), "partner, analysed");
}
