#include "sales/finalizacao_pedido.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/postgres_plan.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "receivables/tdm_crp.h"
#include "sales/sales_schema.h"
#include "sales/tdm_venda.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <algorithm>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

const QString semTotal =
    u"Não foi possível obter o total do pedido de venda. Este pedido não será finalizado."_s;

// Company 1, branch 1; customer 7 (a legal person in Campinas, CNPJ 12345678000190) of seller
// 3; movement type 1 sells and moves stock without receivables; condition 10 pays in one
// instalment 28 days after delivery. Products 100 and 101 hold 50 units each in branch 1.
// Order 500 of 10/12/2026, delivered 20/12/2026: item 1 ten of product 100 at 12,34, item 2
// five of product 101 at 2,00. User ANA SOUZA ("ANA"), clock 18/12/2026 10:30.
class Finalizacao : public ::testing::Test {
protected:
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    pricing::registerPricingSchema, receivables::registerReceivablesSchema,
                    payables::registerPayablesSchema, invoicing::registerInvoicingSchema,
                    commissions::registerCommissionsSchema, catalogue::registerCatalogueSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;

    Finalizacao()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"ANA SOUZA"_s;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        seed(db);
    }
    ~Finalizacao() override { db::TRyApplicationContext::ResetForTesting(); }

    static void seed(db::Database &db)
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 50, 'CAMPINAS', 'SP')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, RAZAO_SOCIAL, CNPJ, CIDADE,"
                " UF, DESCONTO) VALUES (1, 7, 'J', 'MERCADO SJ', '12345678000190', 50, 'SP', 0)"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 3, 'JOAO')"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, HAB_VENDA,"
                " HAB_ESTOQUE, HAB_FINANCEIRO) VALUES (1, 1, 'VENDA', 'S', 'S', 'S', 'N')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, PARCELAS, TIPO_VENCIMENTO)"
                " VALUES (1, 10, '28 DIAS', 1, 0)"_s);
        db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO)"
                " VALUES (1, 10, 1, 100, 28)"_s);
        db.exec(u"INSERT INTO VD_PARAMETRO (HAB_DATA_FATURAMENTO, ALTERA_DATA_FATURAMENTO)"
                " VALUES ('S', 'S')"_s);
        db.exec(u"INSERT INTO CR_PARAMETROS (HAB_DEF_VENC_PED) VALUES ('N')"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) VALUES (0, 'N')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE,"
                " EST_FISCAL) VALUES (1, 100, 'ARROZ', 'UN', 50, 50), (1, 101, 'FEIJAO', 'UN',"
                " 50, 50)"_s);
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL)"
                " VALUES (1, 1, 100, 50, 50), (1, 1, 101, 50, 50)"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND,"
                " COD_PAGTO, TIPO_MOVTO, SITUACAO, STATUS_PED, DATA, DT_ENTREGA, VLR_FRETE)"
                " VALUES (1, 500, 1, 7, 3, 10, 1, 'A', 'A', ?, ?, 15)"_s,
                {QDateTime(QDate(2026, 12, 10), QTime(0, 0)),
                 QDateTime(QDate(2026, 12, 20), QTime(0, 0))});
        item(db, 1, 100, 10, 12.34);
        item(db, 2, 101, 5, 2);
    }

    static void item(db::Database &db, int item, int product, double qtd, double unit)
    {
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, QTD_SOLIC,"
                " VR_UNIT, DESCONTO, VR_TOTAL, VR_CUSTO, CANCELADO) VALUES (1, 500, ?, ?, 'UN', ?,"
                " ?, ?, 0, ?, 5, 'N')"_s,
                {item, QString::number(product), qtd, qtd, unit, qtd * unit});
    }

    // A new company's first orders: 300 customers, `pedidos` orders of an item each, taxed by
    // treatment 5, never analysed.
    void empresaPequena(int pedidos = 300)
    {
        const QString n = u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N"
                          " WHERE X < ?) "_s;
        db.exec(n + u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, RAZAO_SOCIAL, CIDADE,"
                    " UF) SELECT 1, 1000 + X, 'J', 'CLIENTE', 50, 'SP' FROM N"_s,
                {300});
        db.exec(n + u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND,"
                    " COD_PAGTO, TIPO_MOVTO, SITUACAO, STATUS_PED) SELECT 1, 1000 + X, 1,"
                    " 1000 + X % 150, 3, 10, 1, 'F', 'F' FROM N"_s,
                {pedidos});
        db.exec(n + u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD,"
                    " VR_UNIT, VR_TOTAL, CANCELADO) SELECT 1, 1000 + X, 1, '100', 'UN', 1, 1, 1,"
                    " 'N' FROM N"_s,
                {pedidos});
        comTributos();
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO) VALUES"
                " (1, 1, '5102', 'VENDA')"_s);
        db.exec(u"INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL, DESCRICAO,"
                " ATIVO, TRIB_IPI) VALUES (1, 5, '5102', 'VENDA NO ESTADO', 'S', 'N')"_s);
    }

    // Instalments of the order's own: the due date is not recalculated.
    void parcelasProprias()
    {
        db.exec(u"UPDATE CR_PARAMETROS SET HAB_DEF_VENC_PED = 'S'"_s);
        db.exec(u"INSERT INTO PV_PEDIDO_PARCELAS (COD_EMP, COD_PED, PARCELA, DT_VENCTO) VALUES"
                " (1, 500, 1, ?)"_s,
                {QDateTime(QDate(2027, 1, 5), QTime(0, 0))});
    }

    QVariant value(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params);
    }
    double estoque(int product)
    {
        return value(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND COD_FIL = 1"
                     " AND COD_PROD = ?"_s,
                     {product})
            .toDouble();
    }
    int count(const QString &table) { return value(u"SELECT COUNT(*) FROM "_s + table).toInt(); }
    // Orders keep their items' taxes; the movement type takes treatment 5 inside the state.
    void comTributos()
    {
        db.exec(u"UPDATE VD_PARAMETRO SET EXIBE_TRIBUTOS_IMP_PED_VDA = 'S'"_s);
        db.exec(u"INSERT INTO NF_PARAMETROS (COD_EMP, ORIGEM_CFOP_NF) VALUES (1, 'M')"_s);
        db.exec(u"UPDATE TDIVISAO SET UF = 'SP'"_s);
        db.exec(u"UPDATE VD_TIPOMOVTO SET TIPO_FISC = 0, COD_TRAT_FISC_EST = 5,"
                " COD_TRAT_FISC_FORA = 6"_s);
    }
};

// The billing centre's side: its order row and items, one transaction per order.
struct Central {
    db::Database &db;
    Tdm_venda dm{db};
    receivables::Tdm_crp crp{db};
    db::Dataset pedido{&db, db::Dataset::Kind::Client};
    db::Dataset itens{&db, db::Dataset::Kind::Client};
    db::Dataset clientes{&db, db::Dataset::Kind::Client};
    db::Dataset condicao{&db, db::Dataset::Kind::Client};
    db::Dataset condicaoItens{&db, db::Dataset::Kind::Client};
    QString texto;

    explicit Central(db::Database &database, int order = 500) : db(database)
    {
        pedido.setSql(u"SELECT * FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s);
        pedido.setParams({order});
        pedido.Open();
        itens.setSql(
            u"SELECT * FROM PV_PED_ITEM WHERE COD_EMP = 1 AND COD_PED = ? ORDER BY ITEM"_s);
        itens.setParams({order});
        itens.Open();
    }

    bool finaliza(int modo = 1)
    {
        DadosFinalizacaoPedido dados{pedido, itens, nullptr, clientes, condicao, condicaoItens};
        db::Transaction tx(db);
        const bool ok = FinalizaPedidoVenda(dm, crp, dados, {}, modo, texto);
        if (ok)
            tx.commit();
        else
            tx.rollback();
        return ok;
    }
};

TEST_F(Finalizacao, AFinalisedOrderCarriesItsTotalsStatusStockAndAuditRow)
{
    Central c(db);
    ASSERT_TRUE(c.finaliza()) << c.texto.toStdString();

    QSqlQuery q =
        db.exec(u"SELECT VR_PEDIDO, VR_CUSTO, VR_DESC, STATUS_PED, USUARIO, DATA,"
                " DT_VECTO, VR_COMISSAO FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 500"_s);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 133.40);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 75.00);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 0);
    EXPECT_EQ(q.value(3).toString(), u"D"_s);
    EXPECT_EQ(q.value(4).toString(), u"ANA SOUZA"_s);
    EXPECT_EQ(db::toDate(q.value(5)), QDate(2026, 12, 18));
    EXPECT_EQ(db::toDate(q.value(6)), QDate(2027, 1, 17));
    EXPECT_EQ(c.pedido.FieldByName(u"USUARIO"_s).AsString(), u"ANA"_s);
    EXPECT_DOUBLE_EQ(c.pedido.FieldByName(u"VR_PEDIDO"_s).AsFloat(), 133.40);
    EXPECT_DOUBLE_EQ(estoque(100), 40);
    EXPECT_DOUBLE_EQ(estoque(101), 45);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM PV_PEDIDO_AUDITORIA WHERE COD_PED = 500 AND"
                    " ACAO = 'FINALIZADO'"_s)
                  .toInt(),
              1);
    EXPECT_DOUBLE_EQ(
        value(u"SELECT VR_VENDA FROM PV_ULTPRECO WHERE COD_CLI = 7 AND COD_PROD = 100"_s)
            .toDouble(),
        12.34);
    EXPECT_EQ(value(u"SELECT COD_FIL_EST_FISICO FROM PV_PED_ITEM WHERE COD_PED = 500 AND"
                    " ITEM = 2"_s)
                  .toInt(),
              1);
}

// A second finalisation keeps the first date when ALTERA_DATA_FATURAMENTO is 'N'.
TEST_F(Finalizacao, BillingDateOfASecondFinalisation)
{
    struct Case {
        const char *altera;
        QDate second;
    };
    for (const Case &k : {Case{"N", QDate(2026, 12, 18)}, Case{"S", QDate(2026, 12, 21)}}) {
        SCOPED_TRACE(k.altera);
        db.exec(u"UPDATE VD_PARAMETRO SET ALTERA_DATA_FATURAMENTO = ?"_s,
                {QString::fromLatin1(k.altera)});
        db.exec(u"DELETE FROM PV_PEDIDO_AUDITORIA"_s);
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        {
            Central c(db);
            ASSERT_TRUE(c.finaliza()) << c.texto.toStdString();
        }
        db.setFixedClock(QDateTime(QDate(2026, 12, 21), QTime(9, 0)));
        Central c(db);
        ASSERT_TRUE(c.finaliza()) << c.texto.toStdString();
        EXPECT_EQ(db::toDate(value(u"SELECT DATA FROM PV_PEDIDO WHERE COD_PED = 500"_s)), k.second);
    }
}

TEST_F(Finalizacao, ItemsNettingZeroFailAndLeaveNothingWritten)
{
    parcelasProprias();
    db.exec(u"UPDATE PV_PED_ITEM SET VR_UNIT = 0, VR_TOTAL = 0"_s);

    Central c(db);
    DadosFinalizacaoPedido dados{c.pedido,   c.itens,    nullptr,
                                 c.clientes, c.condicao, c.condicaoItens};
    db::Transaction tx(db);
    EXPECT_FALSE(FinalizaPedidoVenda(c.dm, c.crp, dados, {}, 1, c.texto));
    EXPECT_EQ(c.texto, semTotal);
    // The item loop had moved the stock inside the transaction.
    EXPECT_DOUBLE_EQ(estoque(100), 40);
    EXPECT_GT(count(u"CE_LOTEVALIDADE"_s), 0);
    tx.rollback();

    EXPECT_DOUBLE_EQ(estoque(100), 50);
    EXPECT_DOUBLE_EQ(estoque(101), 50);
    EXPECT_EQ(count(u"CE_LOTEVALIDADE"_s), 0);
    EXPECT_EQ(count(u"PV_PED_ITEM_LOTVAL"_s), 0);
    EXPECT_EQ(count(u"CE_MOVIMENTO_ESTOQUE"_s), 0);
    EXPECT_EQ(count(u"PV_ULTPRECO"_s), 0);
    EXPECT_EQ(count(u"PV_PEDIDO_AUDITORIA"_s), 0);
    EXPECT_EQ(value(u"SELECT STATUS_PED FROM PV_PEDIDO WHERE COD_PED = 500"_s).toString(), u"A"_s);
    EXPECT_EQ(db::toDate(value(u"SELECT DATA FROM PV_PEDIDO WHERE COD_PED = 500"_s)),
              QDate(2026, 12, 10));
    EXPECT_TRUE(value(u"SELECT COD_FIL_EST_FISICO FROM PV_PED_ITEM WHERE ITEM = 1"_s).isNull());
}

TEST_F(Finalizacao, AFailureAfterTheStockExitsRollsStockAndBatchesBack)
{
    db.exec(u"INSERT INTO CE_LOTEVALIDADE (ID_LOTEVALIDADE, COD_EMP, COD_FIL, COD_PROD, NUM_LOTE,"
            " DT_VALIDADE, SLD_INICIAL, SAIDAS, SLD_FINAL) VALUES (1, 1, 1, 100, 77, ?, 30, 0,"
            " 30)"_s,
            {QDate(2027, 6, 1)});
    parcelasProprias();
    Central c(db);
    ProcedimentosFinalizacao procs;
    procs.atualizaPedido = [](db::Database &, const PRC_ERP_ATUALIZA_PV_PEDIDO_Args &) {
        throw Error(u"disco cheio"_s);
    };
    DadosFinalizacaoPedido dados{c.pedido,   c.itens,    nullptr,
                                 c.clientes, c.condicao, c.condicaoItens};
    {
        db::Transaction tx(db);
        EXPECT_FALSE(FinalizaPedidoVenda(c.dm, c.crp, dados, procs, 1, c.texto));
        EXPECT_TRUE(c.texto.startsWith(u"ERRO ao atualizar dados do pedido de venda. "
                                       "Msg.Original: "_s))
            << c.texto.toStdString();
        EXPECT_DOUBLE_EQ(
            value(u"SELECT SLD_FINAL FROM CE_LOTEVALIDADE WHERE ID_LOTEVALIDADE = 1"_s).toDouble(),
            20);
    }
    EXPECT_DOUBLE_EQ(estoque(100), 50);
    EXPECT_DOUBLE_EQ(
        value(u"SELECT SLD_FINAL FROM CE_LOTEVALIDADE WHERE ID_LOTEVALIDADE = 1"_s).toDouble(), 30);
    EXPECT_EQ(count(u"CE_LOTEVALIDADE"_s), 1);
    EXPECT_EQ(count(u"PV_PED_ITEM_LOTVAL"_s), 0);
}

TEST_F(Finalizacao, AnotherModeStopsAfterThePreparation)
{
    Central c(db);
    ASSERT_TRUE(c.finaliza(0)) << c.texto.toStdString();
    EXPECT_EQ(c.pedido.FieldByName(u"USUARIO"_s).AsString(), u"ANA"_s);
    EXPECT_EQ(c.pedido.FieldByName(u"DATA"_s).AsDate(), QDate(2026, 12, 18));
    EXPECT_EQ(c.pedido.FieldByName(u"DT_VECTO"_s).AsDate(), QDate(2027, 1, 17));
    EXPECT_DOUBLE_EQ(estoque(100), 50);
    EXPECT_EQ(value(u"SELECT STATUS_PED FROM PV_PEDIDO WHERE COD_PED = 500"_s).toString(), u"A"_s);
}

TEST_F(Finalizacao, AnOrderWhoseSellerIsMissingCannotBeOpened)
{
    db.exec(u"UPDATE PV_PEDIDO SET COD_VEND = 99"_s);
    Central c(db);
    EXPECT_FALSE(c.finaliza());
    EXPECT_EQ(c.texto, u"Não foi possível abrir dataset de pedidos!"_s);
}

// A small company never analysed, its customers each with an order: the order is opened by its
// key, in the first run's plan and in the one the server reuses, not looked for among each
// customer's orders.
TEST_F(Finalizacao, TheReusedPlanOfASmallCompanyOpensTheOrderByItsKey)
{
    empresaPequena();
    // The tax lines with a size to plan by: another company's, as in a shared database.
    tarvo::testing::FillAnotherCompany(db, {u"CE_PRODUTOS_TRIB"_s});
    Central c(db);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    ASSERT_TRUE(c.finaliza()) << c.texto.toStdString();
    db.setStatementRecorder(nullptr);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM PV_PED_ITEM_IMPOSTO WHERE COD_PED = 500"_s).toInt(), 2);
    // The order's reads go by its key and its customer's; its items by the order's key.
    std::vector<db::RecordedStatement> doPedido;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u"FROM PV_PEDIDO "_s))
            doPedido.push_back(st);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansPerRowWhenFresh(db, doPedido, tarvo::testing::PlanRuns::AlsoGeneric));
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(db, gravador.statements(),
                                                tarvo::testing::LargeTables(),
                                                tarvo::testing::PlanRuns::AlsoGeneric));
}

// The same company grown to 2,000 orders, never analysed and analysed: the finalisation's
// reads and writes of the order by its key go by the key in the plans the server reuses too.
// By the company and the order every index led by the company looks as cheap as the key's own,
// and from about 2,000 orders a shallower one is taken, bounded by the company alone.
TEST_F(Finalizacao, TheReusedPlanOfACompanyWithThousandsOfOrdersWritesTheOrderByItsKey)
{
    empresaPequena(2000);
    Central c(db);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    ASSERT_TRUE(c.finaliza()) << c.texto.toStdString();
    db.setStatementRecorder(nullptr);
    QSqlQuery q = db.exec(u"SELECT VR_PEDIDO, STATUS_PED FROM PV_PEDIDO WHERE COD_EMP = 1 AND"
                          " COD_PED = 500"_s);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 133.40);
    EXPECT_EQ(q.value(1).toString(), u"D"_s);
    std::vector<db::RecordedStatement> doPedido;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u" PV_PEDIDO "_s))
            doPedido.push_back(st);
    ASSERT_GE(doPedido.size(), 5u);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(db, doPedido, tarvo::testing::LargeTables(),
                                                tarvo::testing::PlanRuns::AlsoGeneric),
        "order by its key, never analysed");
    const QStringList chaves{u"pv_pedido_pkey"_s, u"pv_pedido_ped"_s};
    tarvo::testing::ReportScans(
        tarvo::testing::ReadsOfRecordedNotThroughIndexes(db, doPedido, u"pv_pedido"_s, chaves),
        "order by its key through another index, never analysed");
    db::updateStatistics(db);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansOfBigTables(db, doPedido, tarvo::testing::PlanRuns::AlsoGeneric),
        "order by its key, analysed");
    tarvo::testing::ReportScans(
        tarvo::testing::ReadsOfRecordedNotThroughIndexes(db, doPedido, u"pv_pedido"_s, chaves),
        "order by its key through another index, analysed");
}

// The same small company, the order's customer a small company in Minas Gerais under a decree's
// law with an incentive for each product: the finalisation's decree read takes the customer by
// its key, in the first run's plan and in the reused one, not among the company's customers for
// each incentive.
TEST_F(Finalizacao, TheDecreeReadOfASmallCompanyTakesTheCustomerByItsKey)
{
    empresaPequena();
    db.exec(u"UPDATE TDIVISAO SET UF = 'MG'"_s);
    db.exec(u"UPDATE TCLIENTES SET UF = 'MG', EPP_ME = 'S' WHERE COD_EMP = 1"_s);
    db.exec(u"INSERT INTO NF_LEIS_FISCAIS (COD_EMP, COD_LEI, DECRETO, ATIVO) VALUES"
            " (1, 1, '46.728', 'S')"_s);
    db.exec(u"INSERT INTO TCLIENTES_LEIS (COD_EMP, COD_CLI, COD_LEI) SELECT COD_EMP, COD_CLI, 1"
            " FROM TCLIENTES"_s);
    db.exec(u"INSERT INTO NF_INCENTIVO_FISCAL_PROD (COD_EMP, COD_DIV, COD_PROD, COD_TRAT_FISC,"
            " ATIVO, COD_LEI) VALUES (1, 1, 100, 5, 'S', 1), (1, 1, 101, 5, 'S', 1)"_s);
    Central c(db);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    ASSERT_TRUE(c.finaliza()) << c.texto.toStdString();
    db.setStatementRecorder(nullptr);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM PV_PED_ITEM_IMPOSTO WHERE COD_PED = 500"_s).toInt(), 2);
    const std::vector<db::RecordedStatement> lidos = gravador.statements();
    ASSERT_TRUE(std::any_of(lidos.begin(), lidos.end(), [](const db::RecordedStatement &st) {
        return st.sql.contains(u"TCLIENTES_LEIS"_s);
    }));
    tarvo::testing::ReportScans(tarvo::testing::ScansPerRowWhenFresh(
        db, lidos, tarvo::testing::LargeTables() + QStringList{u"TCLIENTES_LEIS"_s},
        tarvo::testing::PlanRuns::AlsoGeneric));
}

// Another workstation cancels the order after the billing centre read it: the cancellation
// stands.
TEST_F(Finalizacao, ACancellationCommittedMeanwhileKeepsItsStatus)
{
    Central c(db);
    ASSERT_EQ(c.pedido.FieldByName(u"STATUS_PED"_s).AsString(), u"A"_s);
    {
        auto other = t.openAnother(u"cancelamento"_s);
        db::Transaction tx(*other);
        other->exec(u"UPDATE PV_PEDIDO SET STATUS_PED = 'C' WHERE COD_EMP = 1 AND COD_PED = 500"_s);
        tx.commit();
    }
    ASSERT_TRUE(c.finaliza()) << c.texto.toStdString();
    auto other = t.openAnother(u"leitura"_s);
    EXPECT_EQ(other->scalar(u"SELECT STATUS_PED FROM PV_PEDIDO WHERE COD_PED = 500"_s).toString(),
              u"C"_s);
    EXPECT_DOUBLE_EQ(
        other->scalar(u"SELECT VR_PEDIDO FROM PV_PEDIDO WHERE COD_PED = 500"_s).toDouble(), 133.40);
}

// --- The item loop and the item values, without the order-level services.

struct ItemCase {
    const char *name;
    double fator;
    int casas;
    double vrUnit;
    double desconto;
    double descontoCliente;
    double percIntDual;
    double esperado;
};

TEST_F(Finalizacao, ItemDiscountFromTheOrderWideFactor)
{
    const ItemCase cases[] = {
        {"5% of 12,34 at four decimals", 0.05, 4, 12.34, 0, 0, 0, 0.617},
        {"5% of 12,34 at two decimals", 0.05, 2, 12.34, 0, 0, 0, 0.62},
        {"no factor drops an unbacked discount", 0, 0, 12.34, 1.5, 0, 0, 0},
        {"the customer's discount backs it", 0, 0, 12.34, 1.5, 3, 0, 1.5},
        {"the dual discount backs it", 0, 0, 12.34, 1.5, 0, 2, 1.5},
    };
    Tdm_venda dm(db);
    for (const ItemCase &k : cases) {
        SCOPED_TRACE(k.name);
        db.exec(u"UPDATE TCLIENTES SET DESCONTO = ?"_s, {k.descontoCliente});
        db.exec(u"UPDATE PV_PED_ITEM SET VR_UNIT = ?, DESCONTO = ?, PERC_DESCONTO_INTDUAL = ?,"
                " VR_TOTAL = ? WHERE ITEM = 1"_s,
                {k.vrUnit, k.desconto, k.percIntDual, k.vrUnit * 10});
        Central c(db);
        c.clientes.setSql(u"SELECT * FROM TCLIENTES WHERE COD_CLI = 7"_s);
        c.clientes.Open();
        c.itens.First();
        c.itens.Edit();
        TotaisPedido totais;
        QString texto;
        ASSERT_TRUE(CalculaValoresItemPedido(dm, c.pedido, c.itens, c.clientes, {}, k.fator,
                                             k.casas, totais, texto));
        EXPECT_DOUBLE_EQ(c.itens.FieldByName(u"DESCONTO"_s).AsFloat(), k.esperado);
        EXPECT_DOUBLE_EQ(totais.desconto, ArredondaValor(k.esperado * 10, 4));
        EXPECT_DOUBLE_EQ(totais.valor, ArredondaValor(k.vrUnit * 10 - k.esperado * 10, 4));
    }
}

TEST_F(Finalizacao, DiscountBandPercentageOverAZeroPriceIsZero)
{
    // With the discount rule on and no commission of its own, a zero list or unit price gives
    // a 0 % discount: no band, no discount commission.
    ParametrosFinalizacaoItens param;
    param.comissaoDesconto = true;
    Tdm_venda dm(db);
    for (int tipo : {0, 1}) {
        SCOPED_TRACE(tipo);
        param.tipoDescontoComissao = tipo;
        db.exec(u"UPDATE PV_PED_ITEM SET VR_UNIT = 0, VR_VENDA_ORIG = 0, DESCONTO = 0.5,"
                " PERC_DESCONTO_INTDUAL = 1, COMISSAO = 0, VR_TOTAL = 0 WHERE ITEM = 1"_s);
        Central c(db);
        c.itens.First();
        c.itens.Edit();
        TotaisPedido totais;
        QString texto;
        ASSERT_TRUE(
            CalculaValoresItemPedido(dm, c.pedido, c.itens, c.clientes, param, 0, 0, totais, texto))
            << texto.toStdString();
        EXPECT_DOUBLE_EQ(c.itens.FieldByName(u"COMISSAODIFVDRDESC"_s).AsFloat(), 0);
        EXPECT_DOUBLE_EQ(totais.comissao, 0);
    }
}

TEST_F(Finalizacao, ItemStatusByToleratedShortfall)
{
    struct Case {
        double qtd;
        const char *cancelado;
        const char *status;
    };
    const Case cases[] = {{9.5, "N", "A"}, {9.4, "N", "B"}, {10, "S", "B"}, {10, "N", "A"}};
    Tdm_venda dm(db);
    for (const Case &k : cases) {
        SCOPED_TRACE(k.qtd);
        db::Transaction tx(db);
        db.exec(u"UPDATE PV_PED_ITEM SET QTD = ?, QTD_SOLIC = 10, PERC_TOLERANCIA_FC = 5,"
                " CANCELADO = ? WHERE ITEM = 1"_s,
                {k.qtd, QString::fromLatin1(k.cancelado)});
        Central c(db);
        c.clientes.setSql(u"SELECT * FROM TCLIENTES WHERE COD_CLI = 7"_s);
        c.clientes.Open();
        TipoMovimentoPedido movto;
        movto.HAB_VENDA = u"S"_s;
        movto.HAB_ESTOQUE = u"S"_s;
        QString status;
        TotaisPedido totais;
        ASSERT_TRUE(FinalizaItensPedidoVenda(dm, c.pedido, c.itens, c.clientes, nullptr, 0, 0,
                                             movto, status, {}, totais, c.texto))
            << c.texto.toStdString();
        EXPECT_EQ(status, QString::fromLatin1(k.status));
        // A cancelled item is neither moved nor priced.
        const bool cancelado = QLatin1String(k.cancelado) == "S"_L1;
        EXPECT_DOUBLE_EQ(estoque(100), cancelado ? 50 : 50 - k.qtd);
        EXPECT_EQ(count(u"PV_ULTPRECO"_s), cancelado ? 1 : 2);
        EXPECT_EQ(c.itens.RecNo(), 1);
    }
}

TEST_F(Finalizacao, MovementTypeWithoutStockMovesNothingButUpdatesTheItems)
{
    Tdm_venda dm(db);
    Central c(db);
    TipoMovimentoPedido movto;
    movto.HAB_VENDA = u"S"_s;
    movto.HAB_ESTOQUE = u"N"_s;
    QString status;
    TotaisPedido totais;
    db::Transaction tx(db);
    ASSERT_TRUE(FinalizaItensPedidoVenda(dm, c.pedido, c.itens, c.clientes, nullptr, 0.05, 4, movto,
                                         status, {}, totais, c.texto))
        << c.texto.toStdString();
    EXPECT_DOUBLE_EQ(estoque(100), 50);
    EXPECT_EQ(count(u"CE_MOVIMENTO_ESTOQUE"_s), 0);
    EXPECT_DOUBLE_EQ(
        value(u"SELECT DESCONTO FROM PV_PED_ITEM WHERE COD_PED = 500 AND ITEM = 1"_s).toDouble(),
        0.617);
    EXPECT_DOUBLE_EQ(totais.desconto, 6.67);
    EXPECT_DOUBLE_EQ(totais.valor, 126.73);
    EXPECT_DOUBLE_EQ(totais.custo, 75);
}

TEST_F(Finalizacao, OrderWideDiscountFactor)
{
    struct Case {
        const char *name;
        double perc;
        int tipo;
        const char *pessoa;
        const char *tipoCnpj;
        double indice;
        double fator;
        int casas;
    };
    const Case cases[] = {
        {"5 % of type 0 whatever the contract", 5, 0, "J", "B", 0, 0.05, 4},
        {"the root contract covers the branch", 0, 0, "J", "B", 0, 0.08, 2},
        {"the full-CNPJ contract", 5, 1, "J", "C", 0, 0.08, 2},
        {"a natural person takes no contract", 0, 0, "F", "B", 0, 0, 0},
        {"the condition's index when nothing else", 0, 0, "F", "B", 3, 0.03, 4},
        {"the contract before the index", 0, 0, "J", "B", 3, 0.08, 2},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        db::Transaction tx(db);
        db.exec(u"INSERT INTO VD_CONTRATOCOMERCIAL (COD_EMP, COD_CONTRATO, TIPO_CNPJ, CNPJ_BASE,"
                " CNPJ_COMPLETO, PERC_DESCONTO, DT_INICIAL_VIGENCIA, DT_FINAL_VIGENCIA,"
                " TIPO_INSTRUCAO_DESCONTO, CASAS_DECIMAIS) VALUES (1, 1, ?, '12345678', ?, 8, ?,"
                " ?, '2', 2)"_s,
                {QString::fromLatin1(k.tipoCnpj),
                 QLatin1String(k.tipoCnpj) == "B"_L1 ? u"12345678000271"_s : u"12345678000190"_s,
                 QDate(2026, 12, 1), QDate(2026, 12, 31)});
        db.exec(u"UPDATE TCLIENTES SET PESSOA_FJ = ?"_s, {QString::fromLatin1(k.pessoa)});
        db.exec(u"UPDATE TCPG SET INDICE_CORRECAO_IMP_PED_VENDA = ?"_s, {k.indice});
        db.exec(u"UPDATE PV_PEDIDO SET PERC_DESC_TOTAL = ?, TIPO_PERC_DESC_TOTAL = ?"_s,
                {k.perc, k.tipo});
        Central c(db);
        c.clientes.setSql(u"SELECT * FROM TCLIENTES WHERE COD_CLI = 7"_s);
        c.clientes.Open();
        c.condicao.setSql(u"SELECT * FROM TCPG WHERE COD_PAGTO = 10"_s);
        c.condicao.Open();
        TipoMovimentoPedido movto;
        movto.HAB_VENDA = u"S"_s;
        double fator = -1;
        int casas = -1;
        ASSERT_TRUE(RetornaDescontoTotalPedido(db, c.pedido, c.clientes, movto, c.condicao, fator,
                                               casas, c.texto))
            << c.texto.toStdString();
        EXPECT_DOUBLE_EQ(fator, k.fator);
        EXPECT_EQ(casas, k.casas);
    }
}

} // namespace

TEST_F(Finalizacao, ChosenBatchesAreLoweredAndTheOthersSpread)
{
    db.exec(u"INSERT INTO CE_LOTEVALIDADE (ID_LOTEVALIDADE, COD_EMP, COD_FIL, COD_PROD, NUM_LOTE,"
            " DT_VALIDADE, SLD_INICIAL, SAIDAS, SLD_FINAL) VALUES (1, 1, 1, 100, 77, ?, 30, 0,"
            " 30), (2, 1, 1, 101, 78, ?, 30, 0, 30)"_s,
            {QDate(2027, 6, 1), QDate(2027, 6, 1)});
    db::Dataset lotes(&db, db::Dataset::Kind::Client);
    lotes.addFieldDef(u"ITEM"_s, db::FieldType::Integer);
    lotes.addFieldDef(u"NUM_LOTE"_s, db::FieldType::Integer);
    lotes.addFieldDef(u"QTD"_s, db::FieldType::Float);
    lotes.CreateDataSet();
    lotes.Append();
    lotes.FieldByName(u"ITEM"_s).SetValue(1);
    lotes.FieldByName(u"NUM_LOTE"_s).SetValue(1);
    lotes.FieldByName(u"QTD"_s).SetValue(4.0);
    lotes.Post();

    Tdm_venda dm(db);
    Central c(db);
    TipoMovimentoPedido movto;
    movto.HAB_ESTOQUE = u"S"_s;
    QString status;
    TotaisPedido totais;
    db::Transaction tx(db);
    ASSERT_TRUE(FinalizaItensPedidoVenda(dm, c.pedido, c.itens, c.clientes, &lotes, 0, 0, movto,
                                         status, {}, totais, c.texto))
        << c.texto.toStdString();
    const auto saldo = [&](int id) {
        return value(u"SELECT SLD_FINAL FROM CE_LOTEVALIDADE WHERE ID_LOTEVALIDADE = ?"_s, {id})
            .toDouble();
    };
    // Item 1 takes the chosen 4 from its batch; item 2 has none chosen and spreads its 5.
    EXPECT_DOUBLE_EQ(saldo(1), 26);
    EXPECT_DOUBLE_EQ(saldo(2), 25);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM PV_PED_ITEM_LOTVAL WHERE COD_PROD = 100"_s).toInt(), 0);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM PV_PED_ITEM_LOTVAL WHERE COD_PROD = 101"_s).toInt(), 1);
}

// A new company's order of 40 items, never analysed: products 201 to 240 hold 50 units in
// branch 1 and the even ones a lot of 3 (their items of 4 end on a new negative lot). The
// items' stock exits and their spread over the lots are written in a few statements for the
// order, not one (or several) per item, with the same balances, history and links, and those
// statements read the stock rows by their keys.
TEST_F(Finalizacao, AnOrdersStockExitsAndLotsAreWrittenInAFewStatements)
{
    const QString n = u"WITH RECURSIVE N (X) AS (SELECT 201 UNION ALL SELECT X + 1 FROM N"
                      " WHERE X < 240) "_s;
    db.exec(n + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE,"
                " EST_FISCAL) SELECT 1, X, 'PRODUTO', 'UN', 50, 50 FROM N"_s);
    db.exec(n + u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL,"
                " QTD_EMPENHO, SEQ_MOVIMENTO) SELECT 1, 1, X, 50, 50, 0, 0 FROM N"_s);
    db.exec(n + u"INSERT INTO CE_LOTEVALIDADE (ID_LOTEVALIDADE, COD_EMP, COD_FIL, COD_PROD,"
                " NUM_LOTE, DT_VALIDADE, SLD_INICIAL, SAIDAS, SLD_FINAL) SELECT X, 1, 1, X, X,"
                " ?, 3, 0, 3 FROM N WHERE X % 2 = 0"_s,
            {QDate(2027, 6, 1)});
    db.exec(u"DELETE FROM PV_PED_ITEM WHERE COD_PED = 500"_s);
    for (int i = 1; i <= 40; ++i)
        item(db, i, 200 + i, 4, 1);

    Tdm_venda dm(db);
    Central c(db);
    TipoMovimentoPedido movto;
    movto.HAB_ESTOQUE = u"S"_s;
    QString status;
    TotaisPedido totais;
    db::StatementRecorder gravador;
    {
        db::Transaction tx(db);
        db.setStatementRecorder(&gravador);
        const bool ok = FinalizaItensPedidoVenda(dm, c.pedido, c.itens, c.clientes, nullptr, 0,
                                                 0, movto, status, {}, totais, c.texto);
        db.setStatementRecorder(nullptr);
        ASSERT_TRUE(ok) << c.texto.toStdString();
        tx.commit();
    }
    EXPECT_DOUBLE_EQ(estoque(201), 46);
    EXPECT_DOUBLE_EQ(estoque(240), 46);
    EXPECT_DOUBLE_EQ(value(u"SELECT ESTOQUE FROM CE_PRODUTOS WHERE COD_EMP = 1 AND"
                           " COD_PROD = 222"_s)
                         .toDouble(),
                     46);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE WHERE COD_EMP = 1 AND"
                    " TIPO_MOVTO = 'S' AND QTD_FISICO = -4 AND SEQ_MOVIMENTO = 1 AND"
                    " USUARIO = 'ANA' AND HISTORICO = 'Faturamento pelo pedido de venda 500"
                    " filial 1'"_s)
                  .toInt(),
              40);
    // Each even product's lot taken whole and 1 booked on its new negative lot; the odd ones'
    // 4 on theirs: 20 + 40 links, 40 negative lots.
    EXPECT_EQ(count(u"PV_PED_ITEM_LOTVAL"_s), 60);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM CE_LOTEVALIDADE WHERE SLD_INICIAL <= 0"_s).toInt(), 40);
    EXPECT_DOUBLE_EQ(value(u"SELECT SUM(SLD_FINAL) FROM CE_LOTEVALIDADE"_s).toDouble(), -100);
    const QStringList estoqueELotes{u"CE_ESTOQUEFILIAL"_s, u"CE_MOVIMENTO_ESTOQUE"_s,
                                    u"CE_LOTEVALIDADE"_s, u"PV_PED_ITEM_LOTVAL"_s};
    std::vector<db::RecordedStatement> doEstoque;
    for (const db::RecordedStatement &st : gravador.statements())
        if (std::any_of(estoqueELotes.cbegin(), estoqueELotes.cend(),
                        [&](const QString &t) { return st.sql.contains(t); }) ||
            st.sql.contains(u"UPDATE CE_PRODUTOS"_s))
            doEstoque.push_back(st);
    for (const db::RecordedStatement &st : tarvo::testing::StatementsRunPerRow(doEstoque, 10))
        ADD_FAILURE() << "run " << st.runs
                      << " times: " << tarvo::testing::OneLine(st.sql).toStdString();
    tarvo::testing::ReportScans(
        tarvo::testing::ScansPerRowWhenFresh(db, doEstoque, tarvo::testing::PlanRuns::AlsoGeneric));
}

// Item 3 names product 999, which the company lacks: the exits posted together fail, and the
// message names that item's product as its own exit did; nothing stays written.
TEST_F(Finalizacao, AProductTheCompanyLacksIsNamedByItsItemsExit)
{
    item(db, 3, 999, 1, 1);
    Tdm_venda dm(db);
    Central c(db);
    TipoMovimentoPedido movto;
    movto.HAB_ESTOQUE = u"S"_s;
    QString status;
    TotaisPedido totais;
    {
        db::Transaction tx(db);
        EXPECT_FALSE(FinalizaItensPedidoVenda(dm, c.pedido, c.itens, c.clientes, nullptr, 0, 0,
                                              movto, status, {}, totais, c.texto));
        tx.rollback();
    }
    EXPECT_EQ(c.texto, u"ERRO ao realizar baixa de estoque para o produto de código 999."
                       " Msg.Original: Produto 999 não encontrado na empresa 1."_s);
    EXPECT_DOUBLE_EQ(estoque(100), 50);
    EXPECT_EQ(count(u"CE_MOVIMENTO_ESTOQUE"_s), 0);
}

TEST_F(Finalizacao, OrderLevelEffectsFollowTheMovementTypeAndTheOrder)
{
    struct Case {
        const char *name;
        bool b2b;
        const char *financeiro;
        double percDesc;
        double vrPedido;
        double vrDesc;
        int receber;
        int pagar;
    };
    const Case cases[] = {
        {"a plain sale", false, "N", 0, 133.40, 0, 0, 0},
        {"a B2B order adds its freight", true, "N", 0, 148.40, 0, 0, 0},
        {"receivables when the type creates them", false, "S", 0, 133.40, 0, 1, 0},
        {"a discount books a payable", false, "N", 5, 126.73, 6.67, 0, 1},
    };
    db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, DESPESAS_EXTRAS) VALUES (1, 900)"_s);
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        db::Transaction tx(db);
        if (k.b2b)
            db.exec(u"INSERT INTO PV_PEDIDO_B2B (COD_EMP, COD_PED) VALUES (1, 500)"_s);
        db.exec(u"UPDATE VD_TIPOMOVTO SET HAB_FINANCEIRO = ?"_s,
                {QString::fromLatin1(k.financeiro)});
        db.exec(u"UPDATE PV_PEDIDO SET PERC_DESC_TOTAL = ?, TIPO_PERC_DESC_TOTAL = 0"_s,
                {k.percDesc});
        Central c(db);
        ASSERT_TRUE(c.finaliza()) << c.texto.toStdString();
        EXPECT_DOUBLE_EQ(value(u"SELECT VR_PEDIDO FROM PV_PEDIDO WHERE COD_PED = 500"_s).toDouble(),
                         k.vrPedido);
        EXPECT_DOUBLE_EQ(value(u"SELECT VR_DESC FROM PV_PEDIDO WHERE COD_PED = 500"_s).toDouble(),
                         k.vrDesc);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM CR_TITULO WHERE COD_EMP = 1"_s).toInt() > 0,
                  k.receber > 0);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM CP_TITULOS WHERE COD_EMP = 1 AND COD_FORN = 900"
                        " AND TIPO_TITULO = 'PV'"_s)
                      .toInt(),
                  k.pagar);
    }
}

// The order's treatment has no row: the item's taxes are refused, and the finalisation stops
// at the first item and rolls back.
TEST_F(Finalizacao, AFinalisationThatMustRewriteTaxesRollsBack)
{
    comTributos();
    db.exec(u"INSERT INTO PV_PED_ITEM_IMPOSTO (COD_EMP, COD_PED, ITEM, COD_PROD, CFOP) VALUES"
            " (1, 500, 1, 100, '5102')"_s);
    Central c(db);
    EXPECT_FALSE(c.finaliza());
    EXPECT_TRUE(c.texto.startsWith(
        u"ERRO ao inserir tributos para o produto de código 100. Msg.Original: "_s))
        << c.texto.toStdString();
    EXPECT_EQ(count(u"PV_PED_ITEM_IMPOSTO"_s), 1);
    EXPECT_EQ(count(u"PV_ULTPRECO"_s), 0);
    EXPECT_DOUBLE_EQ(estoque(100), 50);
}

// With its treatment in place the finalisation rewrites every item's taxes in its transaction.
TEST_F(Finalizacao, AFinalisationRewritesTheTaxesOfEveryItem)
{
    comTributos();
    db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO) VALUES"
            " (1, 1, '5102', 'VENDA')"_s);
    db.exec(u"INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL, DESCRICAO, ATIVO,"
            " TRIB_IPI) VALUES (1, 5, '5102', 'VENDA NO ESTADO', 'S', 'N')"_s);
    db.exec(u"INSERT INTO PV_PED_ITEM_IMPOSTO (COD_EMP, COD_PED, ITEM, COD_PROD, CFOP) VALUES"
            " (1, 500, 1, 100, '9999')"_s);
    Central c(db);
    ASSERT_TRUE(c.finaliza()) << c.texto.toStdString();
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM PV_PED_ITEM_IMPOSTO WHERE COD_PED = 500"
                    " AND CFOP = '5102' AND CST_IPI = 'XX'"_s)
                  .toInt(),
              2);
}
