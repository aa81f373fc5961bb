/*
 * Checks the search for purchase orders that a receipt's items can be linked to: which orders it
 * returns, what they carry, how the linked ones are validated and how the database reads them.
 * Each test builds its own PedidosAprovados world, adjusts rows or options, and then searches with
 * a filter that usually comes from doFornecedor. The current company lives in the process-wide
 * application context, which the world sets on construction and clears on destruction, so it must
 * exist before options are read or a search runs. The plan tests record the statements of real
 * searches and then examine those.
 */
#include "receipt/vinculo_pedido_compra.h"

#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/entrada/conferencia_compras_movimento.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace Qt::StringLiterals;

namespace {

// Supplier 10 of company 1 (CNPJ 12345678000190) with its orders in every situation, a second
// supplier of the same CNPJ root stored with punctuation, a supplier of another root, and
// company 2 with a supplier of the same code and CNPJ.
struct PedidosAprovados {
    // Must stay declared before db, which refers into it: members are initialised in the order of
    // their declaration.
    tarvo::testing::TestDatabase t{purchasing::registerPurchasingSchema};
    db::Database &db = t.db();

    // The orders are chosen to be told apart: 102 is in situation "N", 101 is "A" with its XML
    // generated, 103 lacks an authoriser, and no search here expects 107, which is "C". Order
    // 100's lines are inserted as 2, 1, 3, so that returning them by item number is a real check,
    // and the value of 96 on each order is independent of its lines.
    PedidosAprovados()
    {
        // The context outlives a single test, so anything left by an earlier one is cleared before
        // company 1 is set.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        // The CNPJ of supplier 11 matches the root 12345678 only once its punctuation is dropped.
        // Supplier 10 of company 2 repeats both code and CNPJ, so a search that ignored the
        // company would return order 106.
        for (const auto &[empresa, codigo, nome, cnpj] :
             QList<std::tuple<int, int, QString, QString>>{
                 {1, 10, u"FORNECEDOR A"_s, u"12345678000190"_s},
                 {1, 11, u"FORNECEDOR A FILIAL"_s, u"12.345.6780002"_s},
                 {1, 12, u"OUTRO FORNECEDOR"_s, u"98765432000100"_s},
                 {2, 10, u"FORNECEDOR DA EMPRESA 2"_s, u"12345678000190"_s}})
            db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, CNPJ) "
                    "VALUES (?, ?, ?, ?)"_s,
                    {empresa, codigo, nome, cnpj});
        // (company, order, supplier, situation, authoriser, XML generated, partial receipt)
        for (const auto &[empresa, pedido, fornecedor, situacao, autorizador, xml, parcial] :
             QList<std::tuple<int, int, int, QString, QVariant, QVariant, QString>>{
                 {1, 100, 10, u"P"_s, u"ANA"_s, QVariant(), u"N"_s},
                 {1, 101, 10, u"A"_s, QVariant(), u"S"_s, u"S"_s},
                 {1, 102, 10, u"N"_s, u"ANA"_s, QVariant(), u"S"_s},
                 {1, 103, 10, u"P"_s, QVariant(), QVariant(), u"S"_s},
                 {1, 104, 11, u"P"_s, QVariant(), QVariant(), u"S"_s},
                 {1, 105, 12, u"P"_s, u"ANA"_s, QVariant(), u"S"_s},
                 {1, 107, 10, u"C"_s, u"ANA"_s, QVariant(), u"S"_s},
                 {2, 106, 10, u"P"_s, u"ANA"_s, QVariant(), u"S"_s}})
            db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, COD_FORN, SITUACAO, AUTORIZADOR, "
                    "GERADO_XML, RECEBTO_PARCIAL, VALOR, DATA) VALUES (?, ?, ?, ?, ?, ?, ?, 96, ?)"_s,
                    {empresa, pedido, fornecedor, situacao, autorizador, xml, parcial,
                     QDateTime(QDate(2026, 12, 1), QTime(9, 0))});
        // (order, item, product as text, quantity, unit value, unit)
        for (const auto &[pedido, item, produto, qtd, valor, unid] :
             QList<std::tuple<int, int, QString, double, double, QString>>{
                 {100, 2, u"8"_s, 4, 12.5, u"CX"_s},
                 {100, 1, u"7"_s, 8, 10.1234567891, u"UN"_s},
                 {100, 3, u"007"_s, 1, 1, u"UN"_s},
                 {103, 1, u"7"_s, 3, 10, u"UN"_s},
                 {104, 1, u"9"_s, 1, 10, u"UN"_s},
                 {105, 1, u"7"_s, 1, 10, u"UN"_s},
                 {106, 1, u"7"_s, 1, 10, u"UN"_s}})
            db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, DESCRICAO, QTD, "
                    "VR_UNIT, VR_TOTAL, UNID, SITUACAO) VALUES (?, ?, ?, ?, 'ARROZ', ?, ?, ?, ?, "
                    "'ABE')"_s,
                    {pedido == 106 ? 2 : 1, pedido, item, produto, qtd, valor, qtd * valor, unid});
    }
    // Keeps company 1 from carrying over into tests that run later in the same process.
    ~PedidosAprovados() { db::TRyApplicationContext::ResetForTesting(); }

    // Returns the order numbers in the sequence of the search. A failed search also gives an empty
    // list, so the check on has_value is what keeps it from passing where no orders are expected.
    QList<int> numeros(const ParametrosAceiteCompras &p, const FiltroPedidosAprovados &f)
    {
        QList<int> achados;
        const std::optional<ListaPedidosCompra> lista = PesquisaPedidosAprovados(db, p, f);
        EXPECT_TRUE(lista.has_value());
        if (lista)
            for (const PedidoCompraLista &pedido : lista->tb_ped)
                achados << pedido.COD_PED;
        return achados;
    }
};

// Names the supplier by code and by CNPJ, so the company's option decides which of them counts.
// The default CNPJ is punctuated while supplier 10's is stored as bare digits, which makes the
// search compare the two forms.
FiltroPedidosAprovados doFornecedor(const QString &cnpj = u"12.345.678/0001-90"_s)
{
    FiltroPedidosAprovados f;
    f.fornecedor = 10;
    f.cnpj = cnpj;
    return f;
}

// One search and the orders it must find. The options are "S" or "N" as in the parameters, and 0
// in a number means that the search is not narrowed by it.
struct CasoBusca {
    const char *nome;
    // "S" widens the search from the supplier's code to the suppliers with the same CNPJ root: 104
    // of supplier 11 joins, 105 of supplier 12 does not. With an empty CNPJ there is no root and
    // the code is used again.
    const char *mesmaBase;
    // "S" takes precedence over emProcesso: with both on, only 101 is found, the order in
    // situation "A" with its XML generated.
    const char *estoqueCd;
    // "S" alone adds order 102, in situation "N", but then asks for an authoriser, which drops
    // 103: the result goes from 100 and 103 to 100 and 102.
    const char *emProcesso;
    const char *cnpj;
    // An order qualifies when one of its lines has this product. Product 7 is also on 105 and 106,
    // which stay out for their supplier and their company.
    int produto;
    int pedido;
    // The typed item and the product must meet on the same line: item 2 of order 100 is product 8
    // and is found, while item 1 is product 7, so asking for product 8 there finds nothing.
    int item;
    // Compared as a list, so the sequence of the orders counts as well as their numbers.
    QList<int> esperados;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CasoBusca; without it a failing case would be printed as raw bytes.
void PrintTo(const CasoBusca &c, std::ostream *os)
{
    *os << c.nome;
}

class BuscaPedidosAprovados : public ::testing::TestWithParam<CasoBusca> {};

TEST_P(BuscaPedidosAprovados, OrdersOfTheSupplierInTheirSituations)
{
    const CasoBusca &c = GetParam();
    PedidosAprovados f;
    // Options not set below keep the defaults of the structure, so a case varies only the three
    // under test.
    ParametrosAceiteCompras p;
    p.PERM_FORN_MESMA_BASE_CNPJ = QString::fromLatin1(c.mesmaBase);
    p.EXIBE_ESTOQUE_CD = QString::fromLatin1(c.estoqueCd);
    p.CONSIDERA_PED_EMPROCESSO = QString::fromLatin1(c.emProcesso);
    FiltroPedidosAprovados filtro = doFornecedor(QString::fromLatin1(c.cnpj));
    filtro.produto = c.produto;
    filtro.pedido = c.pedido;
    filtro.item = c.item;
    EXPECT_EQ(f.numeros(p, filtro), c.esperados);
}

// The last argument turns each case's name into part of the test's name, so the names must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    VinculoPedidoCompra, BuscaPedidosAprovados,
    ::testing::Values(
        CasoBusca{"Aprovados", "N", "N", "N", "12.345.678/0001-90", 0, 0, 0, {100, 103}},
        CasoBusca{"MesmaBaseDeCnpjSoDigitos", "S", "N", "N", "12.345.678/0001-90", 0, 0, 0,
                  {100, 103, 104}},
        CasoBusca{"MesmaBaseSemCnpjPeloCodigo", "S", "N", "N", "", 0, 0, 0, {100, 103}},
        CasoBusca{"EstoqueCdGeradoXml", "N", "S", "S", "", 0, 0, 0, {101}},
        CasoBusca{"EmProcessoComAutorizador", "N", "N", "S", "", 0, 0, 0, {100, 102}},
        CasoBusca{"DoProdutoDoItem", "N", "N", "N", "", 7, 0, 0, {100, 103}},
        CasoBusca{"DoOutroProduto", "S", "N", "N", "12345678000190", 9, 0, 0, {104}},
        CasoBusca{"PedidoEItemDigitados", "N", "N", "N", "", 8, 100, 2, {100}},
        CasoBusca{"ItemDigitadoDeOutroProduto", "N", "N", "N", "", 8, 100, 1, {}}),
    [](const ::testing::TestParamInfo<CasoBusca> &info) { return std::string(info.param.nome); });

TEST(VinculoPedidoCompra, ListedOrdersCarryEveryLineUnticked)
{
    PedidosAprovados f;
    FiltroPedidosAprovados filtro = doFornecedor();
    filtro.produto = 8;
    const std::optional<ListaPedidosCompra> lista =
        PesquisaPedidosAprovados(f.db, ParametrosAceiteCompras{}, filtro);
    ASSERT_TRUE(lista);
    ASSERT_EQ(lista->tb_ped.size(), 1);
    const PedidoCompraLista &p = lista->tb_ped.first();
    EXPECT_EQ(p.SELECIONA, u"N"_s);
    EXPECT_EQ(p.RAZAO_SOCIAL, u"FORNECEDOR A"_s);
    EXPECT_EQ(p.AUTORIZADOR, u"ANA"_s);
    // This is the value stored on the order; its lines would add up to about 131.99.
    EXPECT_DOUBLE_EQ(p.VALOR, 96);
    EXPECT_EQ(p.DATA, QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    // The lines come back by item number, not as 2, 1, 3, the sequence in which they were
    // inserted.
    const QList<ItemPedidoCompraLista> linhas = lista->linhasDoPedido(1, 100);
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas[0].ITEM, 1);
    EXPECT_EQ(linhas[0].COD_PROD, 7);
    EXPECT_DOUBLE_EQ(linhas[0].QTD, 8);
    // The tolerance is fine enough to notice a unit price cut to fewer than ten decimals.
    EXPECT_NEAR(linhas[0].VR_UNIT, 10.1234567891, 1e-10);
    EXPECT_EQ(linhas[0].UNID, u"UN"_s);
    EXPECT_EQ(linhas[1].COD_PROD, 8);
    EXPECT_EQ(linhas[1].UNID, u"CX"_s);
    EXPECT_EQ(linhas[2].COD_PROD, 0); // "007" is no product code, as in SQL
}

// The details the lookup shows come with each order.
TEST(VinculoPedidoCompra, ListedOrdersCarryTheirBuyerSellerNoteAndAuthorisation)
{
    PedidosAprovados f;
    // The company is needed in the condition, since company 2 has a supplier 10 too.
    f.db.exec(u"UPDATE TFORNECEDOR SET FANTASIA = 'CEREAIS A' WHERE COD_EMP = 1 AND"
              " COD_FORN = 10"_s);
    // Only order 100 gets these details; order 103, also listed, stays without them for the last
    // check of this test.
    f.db.exec(u"UPDATE CC_PEDIDO SET COD_COMPRADOR = 4, OBS = 'DOCA 2', VENDEDOR = 'CARLOS',"
              " DT_HORA_AUT = ? WHERE COD_PED = 100"_s,
              {QDateTime(QDate(2026, 12, 2), QTime(14, 30))});
    const std::optional<ListaPedidosCompra> lista =
        PesquisaPedidosAprovados(f.db, ParametrosAceiteCompras{}, doFornecedor());
    ASSERT_TRUE(lista);
    ASSERT_EQ(lista->tb_ped.size(), 2);
    const PedidoCompraLista &p = lista->tb_ped.first();
    EXPECT_EQ(p.FANTASIA, u"CEREAIS A"_s);
    EXPECT_EQ(p.COD_COMPRADOR, 4);
    EXPECT_EQ(p.OBS, u"DOCA 2"_s);
    EXPECT_EQ(p.VENDEDOR, u"CARLOS"_s);
    EXPECT_EQ(p.DT_HORA_AUT, QDateTime(QDate(2026, 12, 2), QTime(14, 30)));
    // An order with no authorisation time reads as an invalid date, not as some default moment.
    EXPECT_FALSE(lista->tb_ped[1].DT_HORA_AUT.isValid());
}

// A keyed stock entry links approved orders only, whatever the goods receipt's options; the
// CNPJ root still widens the suppliers.
TEST(VinculoPedidoCompra, AStockEntrySearchesApprovedOrdersOnly)
{
    PedidosAprovados f;
    // Switches on the three options that would change the receipt's search, to show which of them
    // reach the stock entry's.
    f.db.exec(u"INSERT INTO CC_PARAMETROS (COD_EMP, PERM_FORN_MESMA_BASE_CNPJ,"
              " CONSIDERA_PED_EMPROCESSO, EXIBE_ESTOQUE_CD) VALUES (1, 'S', 'S', 'S')"_s);
    // The contrast: with these options the receipt's search finds only order 101.
    EXPECT_EQ(f.numeros(LeParametrosAceiteCompras(f.db), doFornecedor()), QList<int>{101});
    // No options are passed in, yet 104 of supplier 11 is found, so this search reads the CNPJ
    // root option itself and leaves the other two without effect.
    const std::optional<ListaPedidosCompra> lista =
        PesquisaPedidosMovimento(f.db, doFornecedor());
    ASSERT_TRUE(lista);
    QList<int> numeros;
    for (const PedidoCompraLista &p : lista->tb_ped)
        numeros << p.COD_PED;
    EXPECT_EQ(numeros, (QList<int>{100, 103, 104}));
}

// Company 2's row has different values in each column, so reading the wrong company would show.
// The check is then run twice on one link, before and after the order allows partial receipt.
TEST(VinculoPedidoCompra, CheckReadsTheCompanysParametersAndPartialReceiptRule)
{
    PedidosAprovados f;
    f.db.exec(u"INSERT INTO CC_PARAMETROS (COD_EMP, PERC_ACEITE_QTD, PERC_ACEITE_VLR, "
              "DIVERGENCIA_COMPRAS_RECEBTO, TIPO_VALOR) VALUES (1, 5, 5, 1, 2), (2, 50, 50, 0, 0)"_s);
    const ParametrosAceiteCompras p = LeParametrosAceiteCompras(f.db);
    EXPECT_DOUBLE_EQ(p.PERC_ACEITE_QTD, 5);
    EXPECT_EQ(p.DIVERGENCIA_COMPRAS_RECEBTO, 1);
    EXPECT_EQ(p.TIPO_VALOR, 2);
    EXPECT_EQ(p.ACEITA_VLR_INF_PERC_ACEITE, u"N"_s); // null reads as the default

    const std::optional<ListaPedidosCompra> lista =
        PesquisaPedidosAprovados(f.db, p, doFornecedor());
    ASSERT_TRUE(lista);
    ItemNFeVinculo item;
    item.ITEM = 1;
    item.posicao = 1;
    item.ProdutoVinc = 7;
    item.UnidProdCad = u"UN"_s;
    item.QtdVinc = 8;
    item.VrUnitVinc = 10.1234567891;
    item.Produto = u"ARROZ NFE"_s;
    VinculoPedidosCompra v;
    ListaPedidosCompra escolha = *lista;
    // The search returns its orders unticked, so the choice is made on a copy. Order 103 also has
    // product 7 but is not ticked and must not be linked.
    escolha.seleciona(100);
    v.VinculaPedidosCompra(escolha, {item}, u"Total"_s);
    // One linked line: order 100's other lines match no item of the document.
    ASSERT_EQ(v.cdsPedCompra.size(), 1);
    // Order 100 refuses partial receipt and its line of product 8 is not in the document.
    ResultadoValidaCompras r = v.ValidaCompras(f.db, {item});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagem, u"Pedido de compra nº100 sem permissão para recebimento parcial de "
                          "itens!\nImpossível continuar!"_s);
    // The refusal concerns the order as a whole; the matched line keeps its good result.
    EXPECT_EQ(v.cdsPedCompra[0].OBS, u"Vinculado OK"_s);

    f.db.exec(u"UPDATE CC_PEDIDO SET RECEBTO_PARCIAL = 'S' WHERE COD_PED = 100"_s);
    // The same link, not rebuilt after the UPDATE, now passes, so the check takes the partial
    // receipt permission from the database and not from the list searched earlier.
    r = v.ValidaCompras(f.db, {item});
    EXPECT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_TRUE(v.validado());
    EXPECT_EQ(v.cdsPedidosVinculados[0].CONF_RECEBTOPARCIAL, u"S"_s);
}

// A failed search returns an empty optional, which differs from a list without orders, and tells
// the user itself through one error box.
TEST(VinculoPedidoCompra, SearchFailureShownWithTheDriversText)
{
    PedidosAprovados f;
    tarvo::testing::ScriptedMessages boxes;
    // Closed only after the world has been filled, so that the search is what fails.
    f.db.close();
    EXPECT_FALSE(PesquisaPedidosAprovados(f.db, ParametrosAceiteCompras{}, doFornecedor()));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(u"Erro ao pesquisar pedido de compra! Msg Org: "_s))
        << boxes.last().text.toStdString();
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
}

// Under the statement-plan guard, with another company's rows and 300 more approved orders of
// the supplier: the search, with and without a product, and the read of 300 linked orders read
// the orders by the supplier or their keys and their lines by the orders', never the company's
// lines whole or once per order, also on a database never analysed.
TEST(VinculoPedidoCompra, HundredsOfOrdersAreReadByKey)
{
    PedidosAprovados f;
    tarvo::testing::FillAnotherCompany(f.db);
    QList<PedidoVinculado> vinculados;
    {
        // One transaction for the 600 inserts spares a commit for each statement.
        db::Transaction tx(f.db);
        for (int numero = 1001; numero <= 1300; ++numero) {
            f.db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, COD_FORN, SITUACAO, VALOR, DATA)"
                      " VALUES (1, ?, 10, 'P', 10, ?)"_s,
                      {numero, QDateTime(QDate(2026, 12, 2), QTime(9, 0))});
            f.db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, DESCRICAO, QTD,"
                      " VR_UNIT, VR_TOTAL, UNID, SITUACAO) VALUES (1, ?, 1, '7', 'ARROZ', 1, 10,"
                      " 10, 'UN', 'ABE')"_s,
                      {numero});
            vinculados.append({1, numero, u"N"_s});
        }
        tx.commit();
    }
    // Examines the recorded statements in three ways, on the database as it stands and on fresh
    // ones, and reports each whole read as a failure without stopping, so one run shows all of
    // them.
    const auto guarda = [&](const std::vector<db::RecordedStatement> &lidos) {
        for (const auto &scans : {tarvo::testing::ScansOfBigTables(f.db, lidos),
                                  tarvo::testing::ScansPerRowWhenFresh(f.db, lidos),
                                  tarvo::testing::ScansWhenFresh(f.db, lidos)})
            for (const tarvo::testing::PlanScan &s : scans)
                ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                              << s.planLine.toStdString() << ")\n  "
                              << tarvo::testing::OneLine(s.sql, 4000).toStdString();
    };
    for (const int produto : {0, 7}) {
        SCOPED_TRACE(produto);
        FiltroPedidosAprovados filtro = doFornecedor();
        filtro.produto = produto;
        db::StatementRecorder gravador;
        // Attached around the search alone, so that the guard sees no statement of the setup, and
        // detached before the recorder goes out of scope, since the database holds a pointer to
        // it.
        f.db.setStatementRecorder(&gravador);
        const std::optional<ListaPedidosCompra> lista =
            PesquisaPedidosAprovados(f.db, ParametrosAceiteCompras{}, filtro);
        f.db.setStatementRecorder(nullptr);
        ASSERT_TRUE(lista);
        // The 300 new orders plus 100 and 103, with 300 + 3 + 1 lines. Both older orders have
        // product 7, so the counts are the same with and without the product.
        EXPECT_EQ(lista->tb_ped.size(), 302);
        EXPECT_EQ(lista->tb_ped_it.size(), 304);
        guarda(gravador.statements());
    }
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    const PedidosLidos lidos = LePedidosVinculados(f.db, vinculados);
    f.db.setStatementRecorder(nullptr);
    EXPECT_EQ(lidos.size(), 300);
    // The result is looked up by order number, and each order brings its own single line.
    EXPECT_EQ(lidos.value(1200).linhas.size(), 1);
    guarda(gravador.statements());
}

} // namespace

// A company of 3,000 suppliers of five cities and 300 approved orders of supplier 10: the
// search by the supplier's code and by its CNPJ's root reads each order's supplier by its code,
// never analysed, in the first run's plan and the reused one, and analysed. By the company
// alone every index of the register led by it ties with the key, and the cities' (a level
// shallower) was read whole for each order.
TEST(VinculoPedidoCompra, EachOrdersSupplierIsReadByItsCode)
{
    PedidosAprovados f;
    // Starts at 13 because codes 10 to 12 are taken. These suppliers have another CNPJ root, so
    // they enlarge the register without joining the search by root.
    f.db.exec(u"WITH RECURSIVE N(I) AS (SELECT 13 UNION ALL SELECT I + 1 FROM N WHERE I < 3000)"
              " INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA, CIDADE, CNPJ)"
              " SELECT 1, I, 'FORNECEDOR LTDA', 'FORNECEDOR', I % 5, '55666777000100' FROM N"_s);
    // The first suppliers were inserted without a city; this spreads them over the same five.
    f.db.exec(u"UPDATE TFORNECEDOR SET CIDADE = COD_FORN % 5 WHERE CIDADE IS NULL"_s);
    f.db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1001 UNION ALL SELECT I + 1 FROM N WHERE I < 1300)"
              " INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, COD_FORN, SITUACAO, VALOR, DATA)"
              " SELECT 1, I, 10, 'P', 10, ? FROM N"_s,
              {QDateTime(QDate(2026, 12, 2), QTime(9, 0))});
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    for (const char *mesmaBase : {"N", "S"}) {
        ParametrosAceiteCompras p;
        p.PERM_FORN_MESMA_BASE_CNPJ = QString::fromLatin1(mesmaBase);
        const std::optional<ListaPedidosCompra> lista =
            PesquisaPedidosAprovados(f.db, p, doFornecedor());
        ASSERT_TRUE(lista);
        // The search by root adds order 104 of supplier 11 to the 302 found by the code.
        EXPECT_EQ(lista->tb_ped.size(), mesmaBase[0] == 'S' ? 303 : 302) << mesmaBase;
    }
    f.db.setStatementRecorder(nullptr);
    std::vector<db::RecordedStatement> pedidos;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u"TFORNECEDOR"_s))
            pedidos.push_back(st);
    // One statement per search reads the register; the others recorded are not this test's
    // concern.
    ASSERT_EQ(pedidos.size(), 2u);
    const QStringList fornecedores{u"TFORNECEDOR"_s};
    // Has to run before the statistics are updated, while the database is still one that was never
    // analysed.
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshFromAnyKey(f.db, pedidos, fornecedores), "supplier");
    db::updateStatistics(f.db);
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(f.db, pedidos, fornecedores),
                                "supplier, analysed");
}
