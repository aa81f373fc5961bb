// The conferences of an order and of a load under the statement-plan guard: each reading takes
// its order by its number, with a company of thousands of orders never analysed and analysed.

#include "barcode/expedicao/conferencia_carregamento.h"
#include "barcode/expedicao/conferencia_pedido.h"
#include "expedicao_fixture.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;
using tarvo::testing::ExpedicaoFixture;

namespace {

const ConferenteCarga kAna{1, 5, u"ANA"_s};

// The readings of an order's weights, of its open load and of the invoiced load, and the
// order's conference status, read and written by the order's number in the first run's plan
// and in the reused one: by the company and the order every index led by the company costs
// alike on a database never analysed, and from about 2,000 orders the shallowest, led by the
// company and the invoice time, is taken and walks the company's orders for each reading.
TEST(PlanosConferenciaExpedicao, EachReadingTakesItsOrderByItsNumber)
{
    ExpedicaoFixture f;
    const QString n =
        u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 3000) "_s;
    f.db.exec(n + u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SITUACAO)"
                  " SELECT 1, I, 1, 40, 'F' FROM N"_s);
    f.db.exec(n + u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD)"
                  " SELECT 1, I, 1, '1400', 'UN', 1 FROM N"_s);
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    LeituraCargaAberta aberta;
    aberta.pedido = 9001;
    aberta.item = 1;
    aberta.codProd = u"1306"_s;
    aberta.quantidade = 1;
    aberta.leitura = u"7891234567895"_s;
    EXPECT_EQ(GravaLeituraCargaAberta(f.db, kAna, aberta), QString());
    EXPECT_EQ(PRC_ERP_CB_ITEMPEDLOTE(f.db, 1, 78, 9002).size(), 1);
    EXPECT_EQ(
        GravaLeituraCargaFaturada(f.db, kAna, {78, 9002, u"1306"_s, 6.5, u"17891234567892"_s}),
        QString());
    EXPECT_EQ(GravaPesagemItemPedido(f.db, kAna, 9001, 2, u"1400"_s, 1, u"7891234567802"_s, 1),
              u"true"_s);
    PRC_WS_CB_SetStatusPedido(f.db, 1, 9001, u"B"_s);
    f.db.setStatementRecorder(nullptr);
    EXPECT_DOUBLE_EQ(f.conferido(9001, 1), 1);
    EXPECT_DOUBLE_EQ(f.conferido(9002, 1), 6.5);
    EXPECT_EQ(f.valor(u"SELECT STATUS_CONF_CODEBAR FROM PV_PEDIDO WHERE COD_EMP = 1 AND"
                      " COD_PED = 9001"_s)
                  .toString(),
              u"B"_s);
    std::vector<db::RecordedStatement> doPedido;
    QStringList vistos;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u"PV_PEDIDO "_s) && st.sql.contains(u"COD_PED = ?"_s) &&
            !vistos.contains(st.sql)) {
            vistos << st.sql;
            doPedido.push_back(st);
        }
    ASSERT_GE(doPedido.size(), 5u);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(f.db, doPedido, tarvo::testing::LargeTables(),
                                                tarvo::testing::PlanRuns::AlsoGeneric),
        "order by its number, never analysed");
    db::updateStatistics(f.db);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansOfBigTables(f.db, doPedido, tarvo::testing::LargeTables(),
                                         tarvo::testing::PlanRuns::AlsoGeneric),
        "order by its number, analysed");
}

} // namespace
