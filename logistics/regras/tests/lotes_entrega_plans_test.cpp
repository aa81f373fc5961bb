// The batch searches under the statement-plan guard: with a company of many orders, most of
// them finalised or in batches, the searches read no big table whole, before and after the
// database's statistics are gathered.

#include "logistics/regras/lotes_entrega.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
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

constexpr int kPedidos = 3000;
constexpr int kClientes = 300;
constexpr int kVendedores = 31;
constexpr int kDias = 47;

// 3,000 orders of 300 customers, each with two items, spread over 31 sellers (each customer's
// own) and 47 days as a company's are; one in ten open, the others finalised, every fifth in
// batch 5.
class PlanosLotesEntrega : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    registerLogisticsSchema}};
    db::Database &db = t.db();

    PlanosLotesEntrega()
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        const QString n =
            u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "_s;
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES (1, 10, 'CAMPINAS')"_s);
        db.exec(n + u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) SELECT 1, I, 'RUI'"
                    " FROM N"_s,
                {kVendedores});
        db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, SITUACAO) VALUES (1, 5, '0')"_s);
        db.exec(n + u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, VENDEDOR, CIDADE,"
                    " ITNCOD) SELECT 1, I, 'CLIENTE', 1 + I % ?, 10, 1 + I % 5 FROM N"_s,
                {kClientes, kVendedores});
        db.exec(n + u"INSERT INTO TCLIENTES_ENDERECOS (COD_EMP, COD_CLI, COD_ENDERECO)"
                    " SELECT 1, I, 1 FROM N"_s,
                {kClientes});
        db.exec(n + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, PESO_BRUTO, PESO_CUBADO)"
                    " SELECT 1, I, 1, 2 FROM N"_s,
                {500});
        db.exec(n + u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, DATA,"
                    " SITUACAO, COD_ENDERECO, COD_LOTE, SEQ_ENTREGA) SELECT 1, I, 1,"
                    " 1 + I % ?, 1 + (1 + I % ?) % ?, ?, CASE WHEN I % 10 = 0 THEN 'A' ELSE"
                    " 'F' END, 1, CASE WHEN I % 5 = 1 THEN 5 END, CASE WHEN I % 5 = 1 THEN I END"
                    " FROM N"_s,
                {kPedidos, kClientes, kClientes, kVendedores,
                 QDateTime(QDate(2026, 12, 1), QTime(9, 0))});
        for (int dia = 0; dia < kDias; ++dia)
            db.exec(u"UPDATE PV_PEDIDO SET DATA = ? WHERE COD_PED % ? = ?"_s,
                    {QDateTime(QDate(2026, 12, 1).addDays(-dia), QTime(9, 0)), kDias, dia});
        db.exec(u"INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, CIDADE)"
                " SELECT COD_EMP, COD_PED, 10 FROM PV_PEDIDO"_s);
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, CANCELADO)"
                " SELECT COD_EMP, COD_PED, 1, CAST(1 + COD_PED % 500 AS VARCHAR(25)), 2, 'N'"
                " FROM PV_PEDIDO"_s);
    }
    ~PlanosLotesEntrega() override { db::TRyApplicationContext::ResetForTesting(); }

    std::vector<db::RecordedStatement> pesquisa()
    {
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        const db::RowSet abertos = ConsultaPedidosAbertosSemLote(db, {}, 3);
        const db::RowSet doDia = ConsultaPedidosAbertosSemLote(db, QDate(2026, 12, 1), {});
        const db::RowSet paraLote = ConsultaPedidosParaLote(db, {});
        const db::RowSet doLote = ConsultaPedidosDoLote(db, 5);
        const TotaisLote totais = ConsultaTotaisLote(db, 5);
        db.setStatementRecorder(nullptr);
        EXPECT_FALSE(abertos.isEmpty());
        EXPECT_FALSE(doDia.isEmpty());
        EXPECT_EQ(paraLote.size(), kPedidos / 10);
        EXPECT_EQ(doLote.size(), kPedidos / 5);
        EXPECT_DOUBLE_EQ(totais.pesoBruto, 2.0 * kPedidos / 5);
        return gravador.statements();
    }

    void esperaSemVarredura(const std::vector<db::RecordedStatement> &comandos)
    {
        ASSERT_GE(comandos.size(), 5u);
        tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, comandos));
    }
};

} // namespace

TEST_F(PlanosLotesEntrega, TheBatchSearchesReadByKeyWithAndWithoutStatistics)
{
    esperaSemVarredura(pesquisa());
    db::updateStatistics(db);
    esperaSemVarredura(pesquisa());
}

// A company never analysed, as PostgreSQL plans a prepared statement once for every later run:
// the open orders of a seller or of a day go by that seller's or day's index, not through the
// status index as every open order of the company.
TEST_F(PlanosLotesEntrega, TheReusedPlansOfANewCompanyGoByTheSellerAndTheDay)
{
    tarvo::testing::ReportScans(tarvo::testing::ScansWhenFresh(db, pesquisa()), "when fresh");
}

// The orders moved in and out of a batch one by one, read and written by their numbers on a
// company never analysed, in the first run's plan and in the reused one, and analysed: by the
// company and the order every index led by the company costs alike, and the shallowest, led by
// the company and the invoice time, would walk the company's orders for each order moved.
TEST_F(PlanosLotesEntrega, TheOrdersMovedOneByOneAreTakenByTheirNumbers)
{
    const AutorMovimentoLote autor{u"COMPOSIÇÃO AUTOMÁTICA I"_s, u"ANA"_s};
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    const int posicao = AdicionaPedidoLote(db, 5, 10, autor);
    const bool retirado = RemovePedidoLote(db, 5, 10, autor);
    EXPECT_THROW(AdicionaPedidoLote(db, 5, 1, autor), Error); // already in the batch
    AdicionaPedidoLote(db, 5, 20, autor);
    const bool subiu = MovePedidoNoLote(db, 5, 20, -1);
    DesfazComposicao(db, 5, {20}, autor);
    db.setStatementRecorder(nullptr);
    EXPECT_GT(posicao, 0);
    EXPECT_TRUE(retirado);
    EXPECT_TRUE(subiu);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE COD_LOTE = 5"_s).toInt(),
              kPedidos / 5);
    // One of each statement: the batch's renumbering runs one per order.
    std::vector<db::RecordedStatement> doPedido;
    QStringList vistos;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u"PV_PEDIDO "_s) && st.sql.contains(u"COD_PED = ?"_s) &&
            !vistos.contains(st.sql)) {
            vistos << st.sql;
            doPedido.push_back(st);
        }
    ASSERT_GE(doPedido.size(), 6u);
    tarvo::testing::ReportScansFreshRestoredThenAnalysed(db, doPedido, {u"PV_PEDIDO"_s},
                                                         "order by its number");
}

// The company's customers grown to 3,000, each order's customer read by its code never
// analysed, in the first run's plan and the reused one, and analysed: by the company alone the
// sellers' and itineraries' indexes (one entry a seller or itinerary, shallower than the key's)
// tie with the key, and one of them would walk the seller's or the company's customers for
// each order.
TEST_F(PlanosLotesEntrega, EachOrdersCustomerIsReadByItsCodeNeverAnalysed)
{
    db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 2700)"
            " INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, VENDEDOR, CIDADE, ITNCOD)"
            " SELECT 1, ? + I, 'CLIENTE', 1 + I % ?, 10, 1 + I % 5 FROM N"_s,
            {kClientes, kVendedores});
    std::vector<db::RecordedStatement> comandos = pesquisa();
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    const db::RowSet composicao = ConsultaPedidosComposicaoII(db, 5);
    db.setStatementRecorder(nullptr);
    EXPECT_EQ(composicao.size(), kPedidos / 5);
    for (const db::RecordedStatement &st : gravador.statements())
        comandos.push_back(st);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshFromAnyKey(db, comandos, {u"TCLIENTES"_s}), "customers");
    db::updateStatistics(db);
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, comandos, {u"TCLIENTES"_s}),
                                "customers, analysed");
}

// The open orders in no batch of every form (all, a seller's, a day's), never analysed, as a
// restored database plans them (each table's size known, no statistics) and analysed: at real
// size most of the company's orders never go into a batch, so neither the index of the orders
// in no batch nor the seller's customers may lead; the open orders come first, then each one's
// customer by its code.
TEST_F(PlanosLotesEntrega, TheOpenOrdersInNoBatchComeFirstNeverAnalysedRestoredAndAnalysed)
{
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    const db::RowSet todos = ConsultaPedidosAbertosSemLote(db, {}, {});
    const db::RowSet doVendedor = ConsultaPedidosAbertosSemLote(db, {}, 3);
    const db::RowSet doDia = ConsultaPedidosAbertosSemLote(db, QDate(2026, 12, 1), {});
    db.setStatementRecorder(nullptr);
    // One in ten orders open, none of them in the batch, each with its customer's seller.
    EXPECT_EQ(todos.size(), kPedidos / 10);
    EXPECT_FALSE(doVendedor.isEmpty());
    EXPECT_FALSE(doDia.isEmpty());
    const std::vector<db::RecordedStatement> comandos = gravador.statements();
    tarvo::testing::ReportScans(tarvo::testing::ScansWhenFresh(db, comandos), "never analysed");
    tarvo::testing::ReportScans(tarvo::testing::ScansWhenRestored(db, comandos), "as restored");
    db::updateStatistics(db);
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, comandos), "analysed");
}

// Composition II of batch 5 on itinerary 2 (the customers of every open order), the company's
// customers grown to 3,000: the open orders in no batch are read first and each one's customer
// by its code never analysed, in the first run's plan and the reused one, and analysed. By the
// company alone the sellers' and itineraries' indexes tie with the customer's key, and one of
// them would walk the company's customers for each order.
TEST_F(PlanosLotesEntrega, CompositionTwoReadsEachOrdersCustomerByItsCode)
{
    db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 2700)"
            " INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, VENDEDOR, CIDADE, ITNCOD)"
            " SELECT 1, ? + I, 'CLIENTE', 1 + I % ?, 10, 1 + I % 5 FROM N"_s,
            {kClientes, kVendedores});
    db.exec(u"UPDATE VD_LOTE_CADPED SET ITN_COD = 2 WHERE COD_EMP = 1 AND COD_LOTE = 5"_s);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    const QList<int> colocados =
        ComposicaoAutomaticaII(db, 5, {u"COMPOSIÇÃO AUTOMÁTICA II"_s, u"ANA"_s});
    db.setStatementRecorder(nullptr);
    // Every open order's customer is of itinerary 2.
    EXPECT_EQ(colocados.size(), kPedidos / 10);
    std::vector<db::RecordedStatement> clientes;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u"TCLIENTES"_s))
            clientes.push_back(st);
    ASSERT_FALSE(clientes.empty());
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshFromAnyKey(db, clientes, {u"TCLIENTES"_s}), "customers");
    db::updateStatistics(db);
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, clientes, {u"TCLIENTES"_s}),
                                "customers, analysed");
}
