// The volume labels printed by hand under the statement-plan guard: the order is read and
// written by its number with a company of thousands of orders, never analysed and analysed.

#include "logistics/regras/etiquetas_volume_pedido.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

// 3,000 orders of 300 customers in one city; user 5 "ANA" prints. By the company and the order
// every index led by the company costs alike on a database never analysed, and from about 2,000
// orders the shallowest, led by the company and the invoice time, is taken and walks the
// company's orders for each label typed.
TEST(PlanosEtiquetasVolumePedido, TheTypedOrderIsTakenByItsNumber)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    registerLogisticsSchema}};
    db::Database &db = t.db();
    db::TRyApplicationContextCompanyData company;
    company.companyCode = 1;
    db::TRyApplicationContext::SetCompanyData(company);
    db::TRyApplicationContextUserData user;
    user.companyCode = 1;
    user.userCode = 5;
    user.nickname = u"ANA"_s;
    db::TRyApplicationContext::SetUserData(user);
    const QString n =
        u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "_s;
    db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO,"
            " CFG_PATHPRINTER_ETIQUETA) VALUES (1, 5, 'ANA SOUZA', 'ANA', 'ZEBRA')"_s);
    db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES (1, 10, 'CAMPINAS')"_s);
    db.exec(n + u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, CIDADE) SELECT 1, I,"
                " 'CLIENTE', 10 FROM N"_s,
            {300});
    db.exec(n + u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, SITUACAO, VOLUME) SELECT 1,"
                " I, 1 + I % 300, 'F', '1' FROM N"_s,
            {3000});
    int impressas = 0;
    const sales::SaidaEtiqueta saida = [&](const report::Document &, const QString &) {
        ++impressas;
    };
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    const ResultadoEtiquetaVolume r =
        ImprimeEtiquetasVolumeDigitadas(db, {u"40"_s, u"2"_s, u"007-JOAO"_s}, saida);
    db.setStatementRecorder(nullptr);
    EXPECT_TRUE(r.mensagens.isEmpty());
    EXPECT_EQ(impressas, 2);
    EXPECT_EQ(
        db.scalar(u"SELECT VOLUME FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 40"_s).toString(),
        u"2"_s);
    std::vector<db::RecordedStatement> doPedido;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u"PV_PEDIDO "_s))
            doPedido.push_back(st);
    ASSERT_EQ(doPedido.size(), 2u);
    tarvo::testing::ReportScansFreshRestoredThenAnalysed(db, doPedido, {u"PV_PEDIDO"_s},
                                                         "order by its number");
    db::TRyApplicationContext::ResetForTesting();
}

} // namespace
