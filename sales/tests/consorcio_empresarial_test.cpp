// The business consortium: its parameters per branch (a branch once, each treatment once, the
// treatments going with the row) and the supply order run (the products the destination's
// invoices sold, the order with plain-sum totals, the invoices linked once even by two desks).

#include "sales/parametros_consorcio.h"
#include "sales/pedido_suprimento_consorcio.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <atomic>
#include <thread>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Branch 1 supplies branch 2 for customer 40 (list L1, movement 9) counting treatment 5. Branch
// 2 invoiced in December: invoice 100 (10 of product 10 and 10 of product 20) and 101 (5 of
// product 10) under treatment 5, and 102 (3 of product 10) under treatment 9, not counted.
class ConsorcioTest : public ::testing::Test {
protected:
    // Declared before db, since members are built in declaration order and db binds to what t.db()
    // returns.
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    invoicing::registerInvoicingSchema, stock::registerStockSchema,
                    sales::registerSalesSchema, pricing::registerPricingSchema,
                    receivables::registerReceivablesSchema, payables::registerPayablesSchema,
                    inventory::registerInventorySchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;
    // The fields run company, origin branch, destination branch, first day, last day. The origin
    // supplies the goods and the destination's invoices are counted.
    const sales::FiltroSuprimento filtro{1, 1, 2, QDate(2026, 12, 1), QDate(2026, 12, 31)};

    ConsorcioTest()
    {
        // The context is reached through static calls and so outlives a single test. It is reset
        // first, so that the company and user set below do not mix with what an earlier test left.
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
        db.setFixedClock(QDateTime(QDate(2026, 12, 28), QTime(10, 30)));
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'FILIAL DOIS')"_s);
        // The purchase values of 1 and 0.5 give the costs expected later: 15 x 1 = 15 for product
        // 10 and 10 x 0.5 = 5 for product 20.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, VR_COMPRA, ESTOQUE,"
                " EST_FISCAL) VALUES (1, 10, 'ARROZ', 'UN', 1, 100, 100),"
                " (1, 20, 'FEIJAO', 'UN', 0.5, 100, 100)"_s);
        // Stock rows exist for the origin alone, because the run takes the goods from branch 1.
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL,"
                " QTD_EMPENHO) VALUES (1, 1, 10, 100, 100, 0), (1, 1, 20, 100, 100, 0)"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) VALUES (0, 'N')"_s);
        // These prices equal the ones the invoices were sold at: 100 / 10 = 10 and 50 / 10 = 5.
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA) VALUES"
                " (1, 'L1', 10, 10), (1, 'L1', 20, 5)"_s);
        // Seller 3 and payment term 28 are expected again on the order, which takes them from
        // customer 40. Customer 41 gets no address row below, which the refusal test relies on.
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, VENDEDOR, CPG) VALUES"
                " (1, 40, 'FILIAL DOIS LTDA', 3, 28), (1, 41, 'SEM ENDERECO', 3, 28)"_s);
        // The spaces around the number are deliberate test data: the order's address must hold it
        // trimmed, as '10'.
        db.exec(u"INSERT INTO TCLIENTES_ENDERECOS (COD_EMP, COD_CLI, COD_ENDERECO, ENDERECO,"
                " NUMERO, BAIRRO, CEP, UF, COD_CID, TIPO, PADRAO) VALUES"
                " (1, 40, 1, 'RUA UM', ' 10 ', 'CENTRO', '01000000', 'SP', 5, 'E', 'S')"_s);
        // Treatment 6 belongs to company 2, so a list of company 1's treatments must hold two
        // rows, not three.
        db.exec(u"INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL, DESCRICAO) VALUES"
                " (1, 5, '5102', 'VENDA'), (1, 9, '5910', 'BONIFICACAO'),"
                " (2, 6, '5102', 'OUTRA EMPRESA')"_s);
        // The invoices are dated 5 December, inside the period of filtro, so the treatment alone
        // decides which of them count.
        for (const auto &[lanc, nf, trat] :
             {std::tuple{100, 9100, 5}, std::tuple{101, 9101, 5}, std::tuple{102, 9102, 9}})
            db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, COD_CLI, DATA, VR_NF,"
                    " COD_TRAT_FISC) VALUES (1, 2, ?, ?, 77, ?, 100, ?)"_s,
                    {lanc, nf, QDateTime(QDate(2026, 12, 5), QTime(9, 0)), trat});
        // For product 10 the counted quantity is 10 + 5 = 15; counting invoice 102 too would give
        // 18.
        db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD,"
                " VR_TOTAL) VALUES (1, 2, 100, 1, '10', 10, 100), (1, 2, 100, 2, '20', 10, 50),"
                " (1, 2, 101, 1, '10', 5, 50), (1, 2, 102, 1, '10', 3, 30)"_s);
        // Id 0 marks a new row, whose key is given on saving. The rest is branch 1, customer 40,
        // list L1, movement 9 and the counted treatments.
        sales::ParametroConsorcio p{0, 1, 40, u"L1"_s, 9, {5}};
        sales::GravaParametroConsorcio(db, 1, p, u"ANA SOUZA"_s);
    }

    // Reads a single number. QVariant turns a null into 0, so an expected 0 proves something only
    // for a query such as COUNT, which always returns a row.
    int conta(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params).toInt();
    }
};

} // namespace

TEST_F(ConsorcioTest, ParametersKeepOneRowPerBranchAndEachTreatmentOnce)
{
    sales::ParametroConsorcio outra{0, 1, 40, u"L1"_s, 9, {5}};
    EXPECT_EQ(sales::ValidaParametroConsorcio(db, 1, outra).mensagem,
              u"Já existe cadastro de parâmetros para a filial indicada."_s);
    // Saving refuses the duplicate branch by itself, so the rule holds even for a caller that did
    // not validate first.
    EXPECT_THROW(sales::GravaParametroConsorcio(db, 1, outra, u"ANA"_s), Error);

    sales::ParametroConsorcio lida;
    ASSERT_TRUE(sales::LeParametroConsorcio(db, 1, 1, lida));
    // The saved set was {5}. The repeated 9 and the 0 must disappear, and the set must read back
    // in ascending order as {5, 9}.
    lida.tratamentos = {9, 5, 9, 0};
    EXPECT_TRUE(sales::ValidaParametroConsorcio(db, 1, lida).vazia()); // its own branch
    sales::GravaParametroConsorcio(db, 1, lida, u"ANA"_s);
    ASSERT_TRUE(sales::LeParametroConsorcio(db, 1, 1, lida));
    EXPECT_EQ(lida.tratamentos, (QList<int>{5, 9}));

    // A list holding just 0 counts as empty, so validation must refuse it.
    lida.tratamentos = {0};
    const invoicing::RecusaRegistro semTratamento = sales::ValidaParametroConsorcio(db, 1, lida);
    EXPECT_EQ(semTratamento.mensagem,
              u"Informe pelo menos um Tratamento Fiscal para a operação."_s);

    // The key continues after the highest of every company; the treatments go with the row.
    db.exec(u"INSERT INTO CE_PARAM_CONS_EMP (COD_EMP, COD_DIV, ID_PARAM) VALUES (2, 1, 50)"_s);
    // Branch 2 has no row yet, so id 0 inserts one instead of being refused as a duplicate.
    const int id = sales::GravaParametroConsorcio(db, 1, {0, 2, 40, u"L1"_s, 9, {5}}, u"ANA"_s);
    EXPECT_EQ(id, 51);
    sales::ExcluiParametroConsorcio(db, 1, id);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CE_PARAM_CONS_EMP_FISCAL WHERE ID_PARAM = 51"_s), 0);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CE_PARAM_CONS_EMP WHERE ID_PARAM = 51"_s), 0);
    // Only the company's treatments are offered.
    EXPECT_EQ(sales::TratamentosConsorcio(db, 1).size(), 2);
}

TEST_F(ConsorcioTest, TheSearchRefusesOneBranchBothWaysAndAnOriginWithoutParameters)
{
    QString lista;
    // Branch 2 has no parameters either, so both refusals would fit here. The expected text fixes
    // the order: equal branches are checked before the origin's parameters.
    EXPECT_EQ(sales::ValidaPesquisaSuprimento(db, {1, 2, 2, filtro.inicial, filtro.final}, lista),
              u"Filial de Origem e Destino devem ser diferentes."_s);
    EXPECT_EQ(sales::ValidaPesquisaSuprimento(db, {1, 2, 1, filtro.inicial, filtro.final}, lista),
              u"Parametrização deve ser criada para a filial de Origem. Cadastre para que seja "
              "possível o processamento."_s);
    // An empty text means accepted. The call also fills lista with the origin's price list, the
    // value ItensSuprimento takes next.
    EXPECT_TRUE(sales::ValidaPesquisaSuprimento(db, filtro, lista).isEmpty());
    EXPECT_EQ(lista, u"L1"_s);
}

TEST_F(ConsorcioTest, ListsTheProductsOfTheCountedInvoices)
{
    const QList<sales::ItemSuprimento> itens = sales::ItensSuprimento(db, filtro, u"L1"_s);
    // Stops the test here on a wrong size, since the lines below index the list.
    ASSERT_EQ(itens.size(), 2);
    EXPECT_EQ(itens[0].COD_PROD, 10);
    EXPECT_DOUBLE_EQ(itens[0].QTD, 15); // invoice 102's treatment is not counted
    EXPECT_EQ(itens[0].QTD_NFS, 2);
    EXPECT_DOUBLE_EQ(itens[0].VR_UNIT, 10);
    // 15 units at 10. The cost below is likewise for the whole quantity, 15 x 1, not for one unit.
    EXPECT_DOUBLE_EQ(itens[0].VR_TOTAL, 150);
    EXPECT_DOUBLE_EQ(itens[0].VR_COMPRA, 15);
    EXPECT_EQ(itens[0].UNID, u"UN"_s);
    const QList<sales::LancamentoSuprimento> notas = sales::LancamentosSuprimento(db, filtro, 10);
    ASSERT_EQ(notas.size(), 2);
    EXPECT_EQ(notas[0].NF, 9100);
    // The value is that of product 10 alone: the items of invoice 100 add up to 150, of which 100
    // is this product's.
    EXPECT_DOUBLE_EQ(notas[0].VR_ITEM, 100);
    EXPECT_EQ(notas[1].COD_LANC, 101);
}

TEST_F(ConsorcioTest, TheRunWritesTheOrderWithPlainSumsAndLinksTheInvoices)
{
    QList<sales::ItemSuprimento> itens = sales::ItensSuprimento(db, filtro, u"L1"_s);
    ASSERT_EQ(itens.size(), 2);
    // The first item's amounts are changed from 15 and 150 to show that the order adds up what the
    // list carries. The cost becomes 10 + 5 = 15 and the total 100 + 50 = 150; worked out again
    // from quantities and prices they would be 20 and 200.
    itens[0].VR_COMPRA = 10;
    itens[0].VR_TOTAL = 100;
    itens[1].VR_COMPRA = 5;
    itens[1].VR_TOTAL = 50;
    const sales::ResultadoSuprimento r = sales::ProcessaPedidoSuprimento(db, filtro, itens);
    ASSERT_TRUE(r.erro.isEmpty()) << r.erro.toStdString();
    QSqlQuery p = db.exec(u"SELECT VR_CUSTO, VR_PEDIDO, SITUACAO, COD_DIV, COD_CLI, COD_PAGTO,"
                          " COD_VEND, TIPO_MOVTO, OBS FROM PV_PEDIDO WHERE COD_PED = ?"_s,
                          {r.pedido});
    ASSERT_TRUE(p.next());
    EXPECT_DOUBLE_EQ(p.value(0).toDouble(), 15.00);
    EXPECT_DOUBLE_EQ(p.value(1).toDouble(), 150.00);
    EXPECT_EQ(p.value(2).toString(), u"F"_s);
    // The order belongs to the origin branch. Customer 40 and movement 9 come from the parameters,
    // while the term and the seller come from the customer's row.
    EXPECT_EQ(p.value(3).toInt(), 1);
    EXPECT_EQ(p.value(4).toInt(), 40);
    EXPECT_EQ(p.value(5).toInt(), 28);
    EXPECT_EQ(p.value(6).toInt(), 3);
    EXPECT_EQ(p.value(7).toInt(), 9);
    EXPECT_EQ(p.value(8).toString(),
              u"PERIODO: 01/12/26 A 31/12/26. GERADO PELO PROCESSO CONSORCIO EMPRESARIAL."_s);
    // One row was read and the query is still open; it is closed before more statements run on the
    // same connection.
    p.finish();
    QSqlQuery i = db.exec(u"SELECT ITEM, COD_PROD, QTD FROM PV_PED_ITEM WHERE COD_PED = ?"
                          " ORDER BY ITEM"_s,
                          {r.pedido});
    ASSERT_TRUE(i.next());
    EXPECT_EQ(i.value(0).toInt(), 1);
    // The product code is compared as trimmed text, so padding in the column does not matter.
    EXPECT_EQ(i.value(1).toString().trimmed(), u"10"_s);
    ASSERT_TRUE(i.next());
    EXPECT_EQ(i.value(0).toInt(), 2);
    EXPECT_FALSE(i.next());
    // One link for each invoice, not for each item: invoices 100 and 101 have three item lines
    // between them but give two links.
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PV_PEDIDO_SUPR WHERE COD_PED = ?"_s, {r.pedido}), 2);
    EXPECT_EQ(db.scalar(u"SELECT NUMERO FROM PV_PEDIDO_ENDERECO WHERE COD_PED = ?"_s, {r.pedido})
                  .toString(),
              u"10"_s);
    // 100 - 15 = 85: the stock falls by the quantity, which the changed amounts above left alone.
    EXPECT_DOUBLE_EQ(db.scalar(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_FIL = 1 AND"
                               " COD_PROD = 10"_s)
                         .toDouble(),
                     85);

    // The linked invoices are offered no more; a stale list is refused whole.
    EXPECT_TRUE(sales::ItensSuprimento(db, filtro, u"L1"_s).isEmpty());
    // The same list is passed again, as a desk would whose screen was loaded before the first run.
    const sales::ResultadoSuprimento again = sales::ProcessaPedidoSuprimento(db, filtro, itens);
    EXPECT_EQ(again.pedido, 0);
    EXPECT_TRUE(again.erro.contains(u"vinculados a outro pedido de suprimento"_s))
        << again.erro.toStdString();
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PV_PEDIDO"_s), 1);
}

TEST_F(ConsorcioTest, ACustomerWithoutAStandardDeliveryAddressLeavesNoOrder)
{
    // The fixture saved a single parameter row, so no WHERE is needed. Customer 41 exists but has
    // no address, so the run gets past the parameters and fails on the delivery address.
    db.exec(u"UPDATE CE_PARAM_CONS_EMP SET COD_CLI = 41"_s);
    const sales::ResultadoSuprimento r =
        sales::ProcessaPedidoSuprimento(db, filtro, sales::ItensSuprimento(db, filtro, u"L1"_s));
    EXPECT_EQ(r.pedido, 0);
    EXPECT_EQ(r.erro, u"Não foi possível localizar nenhum endereço padrão de entrega do cliente!\r"
                      "Código do cliente: 41"_s);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PV_PEDIDO"_s), 0);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PV_PEDIDO_SUPR"_s), 0);
    // The counts above run on the same connection and would also see uncommitted rows, so they
    // show the work was undone. This line shows that the failed run did not leave its transaction
    // open for later statements.
    EXPECT_FALSE(db.inTransaction());
}

// User 1 holds the right in company 2 alone, so the same user must be refused in company 1 and
// accepted in company 2.
TEST_F(ConsorcioTest, TheInvoicingQuestionNeedsTheRightInTheCompany)
{
    db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO) VALUES"
            " ('Nota Fiscal', 1, 6, 'Geração Automática')"_s);
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
            " ALTERAR, EXCLUIR) VALUES (2, 1, 'Nota Fiscal', 1, 6, 'S', 'S', 'S')"_s);
    EXPECT_FALSE(sales::DireitoGeracaoAutomatica(db, 1, 1));
    EXPECT_TRUE(sales::DireitoGeracaoAutomatica(db, 2, 1));
}

TEST_F(ConsorcioTest, TwoDesksRunningOnePairAndPeriodNeverLinkAnInvoiceTwice)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    // The list is read once, before either thread starts, so both desks ask for invoices that were
    // still free when listed.
    const QList<sales::ItemSuprimento> itens = sales::ItensSuprimento(db, filtro, u"L1"_s);
    const db::ConnectionSettings settings = t.settings();
    std::atomic<int> pedidos{0};
    std::atomic<int> recusas{0};
    // Each desk opens its own connection, so the two runs are separate transactions. The list and
    // settings are shared but just read, and the counters are atomic. An exception leaving a
    // thread would end the whole program, so the losing desk has to get its refusal as a result,
    // not as a throw.
    const auto desk = [&] {
        auto conexao = db::Database::open(settings, u"consorcio"_s);
        const sales::ResultadoSuprimento r =
            sales::ProcessaPedidoSuprimento(*conexao, filtro, itens);
        if (r.pedido > 0)
            ++pedidos;
        else
            ++recusas;
    };
    std::thread a(desk);
    std::thread b(desk);
    // Both threads must end before the counters are read and before the locals they hold by
    // reference go away.
    a.join();
    b.join();
    EXPECT_EQ(pedidos.load(), 1);
    EXPECT_EQ(recusas.load(), 1);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PV_PEDIDO"_s), 1);
    // Two links, one for each counted invoice; four would mean that both desks had linked them.
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PV_PEDIDO_SUPR"_s), 2);
}
