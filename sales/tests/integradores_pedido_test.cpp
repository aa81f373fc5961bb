/*
 * Makes sales orders in two steps: items are staged one call at a time in
 * INTEGRADORES_PEDIDO_ITEM, then the order call turns them into PV_PEDIDO and PV_PED_ITEM rows and
 * empties the staging table. Both calls answer code 1, or code 0 with a message when they refuse;
 * a missing tax set-up reaches the caller as an Error instead. Order numbers come from two
 * routines that draw on one counter. The tests also check how the customer is looked up in a large
 * table and that two connections never draw the same number.
 */
#include "sales/integradores_pedido.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "invoicing/invoicing_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/numeracao_pedido.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QSet>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <mutex>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::onTwoWorkstations;
using tarvo::testing::TestDatabase;

namespace {

// Customer 7 and products 100 to 102 of company 1, the server's clock at 18/12/2026 10:30.
class IntegradoresPedido : public ::testing::Test {
protected:
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    pricing::registerPricingSchema, receivables::registerReceivablesSchema,
                    invoicing::registerInvoicingSchema, catalogue::registerCatalogueSchema}};
    // Refers into t, so t has to be declared, and therefore built, before it.
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;

    IntegradoresPedido()
    {
        // The application context is static and outlives a test, so it is cleared before the
        // company is set and again in the destructor. Otherwise one test's company would carry
        // over into the next.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        // A fixed clock keeps the results independent of the day the tests run.
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        db.exec(
            u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL) VALUES (1, 7, 'CLIENTE')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES"
                " (1, 100, 'A'), (1, 101, 'B'), (1, 102, 'C')"_s);
    }

    ~IntegradoresPedido() override { db::TRyApplicationContext::ResetForTesting(); }

    // An order written before, by another path.
    void gravado(int order)
    {
        // Writes the row directly, without drawing a number, so the numbering has to take account
        // of orders it did not number itself.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, SITUACAO) VALUES (1, ?, 'A')"_s,
                {order});
    }

    // Stages one line of an order. The total is sent as 0 and the price list as null, so a total
    // found later in the order must have been worked out from quantity and unit price.
    PRC_INTEGRADORES_GET_PEDIDO_ITEM_Result item(int order, int item, int product, double qtd,
                                                 double unit, const QString &unid = u"UN"_s)
    {
        return PRC_INTEGRADORES_GET_PEDIDO_ITEM(db, {.PCOD_EMP = 1,
                                                     .PCOD_PED = order,
                                                     .PCOD_DIV = 1,
                                                     .PITEM = item,
                                                     .PCOD_PROD = product,
                                                     .PUNID = unid,
                                                     .PQTD = qtd,
                                                     .PVR_UNIT = unit,
                                                     .PVR_TOTAL = 0,
                                                     .PCOD_LSTPRC = QVariant(),
                                                     .PFATOR_QTD = 1,
                                                     .PFATOR_UND = u"UN"_s,
                                                     .PPE_QTD = 1,
                                                     .PPE_UND = u"UN"_s,
                                                     .PPESO_BRUTO = 0.5,
                                                     .PCOD_ORIGEM = 3});
    }

    // Asks for the order to be made from what is staged under its number. The value is sent as 0,
    // so the stored value must come from the items. Movement type 5 is the one the tax fixture
    // further down sets up.
    PRC_INTEGRADORES_GET_PEDIDO_Result pedido(int order, int customer = 7)
    {
        return PRC_INTEGRADORES_GET_PEDIDO(
            db, {.PCOD_EMP = 1,
                 .PCOD_DIV = 1,
                 .PCOD_PED = order,
                 .PORIGEMPEDIDO = 3,
                 .PCOD_CLI = customer,
                 .PCOD_LSTPRC = QVariant(),
                 .PCOD_PAGTO = 28,
                 .PCOD_ENDERECO = 1,
                 .PDT_ENTREGA = QDateTime(QDate(2026, 12, 21), QTime(0, 0)),
                 .PVR_PEDIDO = 0,
                 .PVLR_FRETE = 0,
                 .PCOD_VEND = 15,
                 .POBS = QString(),
                 .PTIPO_MOVTO = 5,
                 .PUSUARIO = u"ANA SOUZA"_s});
    }

    // Templates, because the item and order results are separate types that share these field
    // names.
    template <class Result> static int codigo(const Result &r) { return r.COD_RETORNO_OUTPUT; }
    template <class Result> static QString mensagem(const Result &r) { return r.RETORNO_OUTPUT; }
    int count(const QString &table)
    {
        // A table name cannot be a bound parameter, so it is joined into the text; callers pass
        // fixed names.
        return db.scalar(u"SELECT COUNT(*) FROM "_s + table).toInt();
    }
};

// Takes the connection as an argument so that each workstation of the concurrency test can draw on
// its own.
int numeroWeb(db::Database &on)
{
    return SP_ERP_GETPROXNUMPEDVENDA_WEBPEDIDO(on, 1, 3).PPEDNUM;
}

int numeroVenda(db::Database &on)
{
    return SP_ERP_GETPROXNUMPEDVENDA(on, 1).PPEDNUM;
}

} // namespace

TEST_F(IntegradoresPedido, TheWebNumberIsTheSalesOrderCounter)
{
    gravado(41);
    // The numbers drawn are not written as orders. A routine that looked only at the highest
    // stored order, 41, would give 42 each time, so 43 and 44 show that both advance the same
    // counter.
    EXPECT_EQ(numeroWeb(db), 42);
    EXPECT_EQ(numeroVenda(db), 43);
    EXPECT_EQ(numeroWeb(db), 44);
}

// The order's value is the sum of quantity times the document's unit price, and its cost the
// sum of quantity times unit cost: 2,00 + 3,00 + 5,00 at 10 units each is 100,00, not 10,00.
TEST_F(IntegradoresPedido, TheOrderIsMadeFromTheStagedItems)
{
    ASSERT_EQ(codigo(item(50, 1, 100, 10, 2.00)), 1);
    ASSERT_EQ(codigo(item(50, 2, 101, 10, 3.00)), 1);
    ASSERT_EQ(codigo(item(50, 3, 102, 10, 5.00)), 1);
    ASSERT_EQ(codigo(item(50, 3, 102, 10, 5.00)), 1); // the same item again replaces it
    const auto r = pedido(50);
    ASSERT_EQ(codigo(r), 1) << mensagem(r).toStdString();
    EXPECT_EQ(r.COD_VENDA_OUTPUT, 50);

    QSqlQuery q = db.exec(u"SELECT VR_PEDIDO, VR_CUSTO, COD_CLI, COD_VEND, COD_PAGTO, TIPO_MOVTO,"
                          " SITUACAO, ORIGEM_PED, USUARIO, DT_ENTREGA FROM PV_PEDIDO"
                          " WHERE COD_EMP = 1 AND COD_PED = 50"_s);
    ASSERT_TRUE(q.next());
    // 10 × 2 + 10 × 3 + 10 × 5. Had the repeated item 3 been added instead of replaced, the value
    // would be 150 and there would be four items.
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 100.00);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 100.00);
    EXPECT_EQ(q.value(2).toInt(), 7);
    EXPECT_EQ(q.value(3).toInt(), 15);
    EXPECT_EQ(q.value(4).toInt(), 28);
    EXPECT_EQ(q.value(5).toInt(), 5);
    EXPECT_EQ(q.value(6).toString(), u"A"_s);
    EXPECT_EQ(q.value(7).toString(), u"3"_s);
    EXPECT_EQ(q.value(8).toString(), u"ANA SOUZA"_s);
    EXPECT_EQ(db::toDateTime(q.value(9)).date(), QDate(2026, 12, 21));
    EXPECT_EQ(count(u"PV_PED_ITEM"_s), 3);
    // 10 × 5.00, although the item was staged with a total of 0.
    EXPECT_DOUBLE_EQ(
        db.scalar(u"SELECT VR_TOTAL FROM PV_PED_ITEM WHERE COD_PED = 50 AND ITEM = 3"_s).toDouble(),
        50.00);
    // Making the order uses up its staged items, so they cannot end up in a second one.
    EXPECT_EQ(count(u"INTEGRADORES_PEDIDO_ITEM"_s), 0);
}

// The company's customers grown to 3,000 of twenty sellers: the order's customer is read by its
// whole key through the code's index never analysed, in the first run's plan and the reused one,
// and analysed. By the company alone every index led by it ties with the key, and the sellers'
// (one entry a seller, a level shallower) would be read whole.
TEST_F(IntegradoresPedido, TheOrdersCustomerIsReadByItsKey)
{
    // Adds customers 101 to 3100, 150 for each seller value from 0 to 19. Customer 1500, ordered
    // for below, is one of them.
    db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 3000)"
            " INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, VENDEDOR) SELECT 1, 100 + I,"
            " 'CLIENTE', I % 20 FROM N"_s);
    ASSERT_EQ(codigo(item(50, 1, 100, 10, 2.00)), 1);
    db::StatementRecorder gravador;
    // Attached after the staging, so only the statements of the order call are recorded. It is
    // detached before the first assertion because a failed ASSERT leaves the test at once, and the
    // database would keep a pointer to a destroyed recorder.
    db.setStatementRecorder(&gravador);
    const auto r = pedido(50, 1500);
    db.setStatementRecorder(nullptr);
    ASSERT_EQ(codigo(r), 1) << mensagem(r).toStdString();
    std::vector<db::RecordedStatement> doCliente;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u"FROM TCLIENTES"_s))
            doCliente.push_back(st);
    // With no statement to look at, the scan checks below would pass without having tested
    // anything.
    ASSERT_FALSE(doCliente.empty());
    // Must come before updateStatistics, since this check is about the plans chosen while the
    // tables have no statistics.
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshFromAnyKey(db, doCliente, {u"TCLIENTES"_s}), "customer");
    db::updateStatistics(db);
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, doCliente, {u"TCLIENTES"_s}),
                                "customer, analysed");
}

TEST_F(IntegradoresPedido, RefusalsAnswerZeroAndWriteNothing)
{
    // Each case spoils one value of an otherwise valid item, so the message tells which check
    // refused it. Product 0 gets the same answer as an unknown one.
    const struct {
        const char *nome;
        int product;
        double qtd;
        QString unid;
        QString motivo;
    } itens[] = {
        {"unknown product", 999, 1, u"UN"_s, u"Produto não cadastrado no sistema."_s},
        {"no product", 0, 1, u"UN"_s, u"Produto não cadastrado no sistema."_s},
        {"blank unit", 100, 1, u" "_s, u"Unidade do produto não informada."_s},
        {"no quantity", 100, 0, u"UN"_s, u"Quantidade do produto deve ser maior que zero."_s},
    };
    for (const auto &c : itens) {
        SCOPED_TRACE(c.nome);
        const auto r = item(60, 1, c.product, c.qtd, 1, c.unid);
        EXPECT_EQ(codigo(r), 0);
        EXPECT_EQ(mensagem(r), c.motivo);
    }
    // Nothing was staged by the refused calls, which is also what makes the next order call answer
    // that it has no items.
    EXPECT_EQ(count(u"INTEGRADORES_PEDIDO_ITEM"_s), 0);

    EXPECT_EQ(mensagem(pedido(60)), u"Pedido sem itens."_s);
    // From here each step removes the cause of the previous refusal: a valid item is staged, then
    // customer 99 is refused, then the known customer meets a number already in use.
    ASSERT_EQ(codigo(item(60, 1, 100, 1, 1)), 1);
    EXPECT_EQ(mensagem(pedido(60, 99)), u"Cliente não cadastrado no sistema."_s);
    gravado(60);
    const auto usado = pedido(60);
    EXPECT_EQ(codigo(usado), 0);
    EXPECT_EQ(mensagem(usado), u"Número de pedido já utilizado."_s);
    // The staged item stays out of the order tables through all the refusals.
    EXPECT_EQ(count(u"PV_PED_ITEM"_s), 0);
}

// Two workstations draw by both routines and write their orders: the order key would refuse a
// number drawn twice, and none is.
TEST_F(IntegradoresPedido, TwoConnectionsDrawingByBothRoutinesNeverShareANumber)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    constexpr int perConnection = 30;
    std::mutex lock;
    QList<int> drawn;
    // Each workstation changes routine at every turn, so draws by one routine meet draws by the
    // other, as well as draws by the same one.
    onTwoWorkstations(t, u"integrador"_s, [&](int workstation, db::Database &on) {
        for (int i = 0; i < perConnection; ++i) {
            // Drawing and writing share one transaction. PostgreSQL holds a row lock until the
            // transaction ends, so the other workstation waits for the commit before it can take
            // the next number.
            db::Transaction save(on);
            const int number = (workstation + i) % 2 ? numeroWeb(on) : numeroVenda(on);
            on.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, SITUACAO) VALUES (1, ?, 'A')"_s,
                    {number});
            save.commit();
            // The list is shared by both workstations. The mutex is taken after the commit, so
            // neither waits for it while still holding database locks.
            const std::lock_guard<std::mutex> guard(lock);
            drawn.append(number);
        }
    });
    // 2 × 30 draws must give 60 different numbers; a repeated one would make the set smaller.
    EXPECT_EQ(QSet<int>(drawn.begin(), drawn.end()).size(), 2 * perConnection);
    EXPECT_EQ(count(u"PV_PEDIDO"_s), 2 * perConnection);
}

namespace {

// With the order save writing item taxes, the order made from staged items gets them too.
class IntegradoresPedidoTributos : public IntegradoresPedido {
protected:
    // Runs after the base constructor, so customer 7 exists when its state is set to SP, the same
    // as the division's. Movement type 5 names fiscal treatment 5 for sales inside and outside the
    // state, but that treatment is not stored here, so the test can begin with it absent.
    IntegradoresPedidoTributos()
    {
        db.exec(u"INSERT INTO VD_PARAMETRO (EXIBE_TRIBUTOS_IMP_PED_VDA) VALUES ('S')"_s);
        db.exec(u"INSERT INTO NF_PARAMETROS (COD_EMP, ORIGEM_CFOP_NF) VALUES (1, 'M')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF) VALUES"
                " (1, 1, 'MATRIZ', 'SP')"_s);
        db.exec(u"UPDATE TCLIENTES SET UF = 'SP'"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, ATIVO, HAB_VENDA,"
                " TIPO_FISC, COD_TRAT_FISC_EST, COD_TRAT_FISC_FORA) VALUES"
                " (1, 5, 'VENDA', 'S', 'S', 'S', 0, 5, 5)"_s);
    }
};

} // namespace

TEST_F(IntegradoresPedidoTributos, EachItemGetsItsTaxRowLikeTheOrderSave)
{
    ASSERT_EQ(codigo(item(70, 1, 100, 10, 2.00)), 1);
    ASSERT_EQ(codigo(item(70, 2, 101, 5, 3.00)), 1);
    // Treatment 5 has no row yet: the failure reaches the caller, whose transaction rolls back.
    {
        // Leaving the block without a commit rolls back whatever the order call wrote before it
        // threw. This t hides the fixture's member of the same name.
        db::Transaction t(db);
        EXPECT_THROW(pedido(70), Error);
    }
    // The order header is gone too, so number 70 is still free for the second attempt.
    EXPECT_EQ(count(u"PV_PEDIDO"_s), 0);

    db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO) VALUES"
            " (1, 1, '5102', 'VENDA')"_s);
    db.exec(u"INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL, DESCRICAO, ATIVO,"
            " TRIB_IPI) VALUES (1, 5, '5102', 'VENDA NO ESTADO', 'S', 'N')"_s);
    // The first two items were staged before the transaction that rolled back. Staging the same
    // item numbers again replaces them, so the order still gets two items.
    ASSERT_EQ(codigo(item(70, 1, 100, 10, 2.00)), 1);
    ASSERT_EQ(codigo(item(70, 2, 101, 5, 3.00)), 1);
    const auto r = pedido(70);
    ASSERT_EQ(codigo(r), 1) << mensagem(r).toStdString();
    // One tax row for each of the two items, with the CFOP taken from the fiscal treatment stored
    // above.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM_IMPOSTO WHERE COD_PED = 70 AND"
                        " CFOP = '5102'"_s)
                  .toInt(),
              2);
}
