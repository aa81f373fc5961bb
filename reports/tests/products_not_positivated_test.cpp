// Products without movement: those not sold in the period by the filters, with their stock and
// replenishment; and per customer the products it bought before and not in the period.
#include "framework/report/page_dump.h"
#include "framework/testing/statement_plans.h"
#include "reports/products_not_positivated.h"
#include "reports/tests/vendas_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// Products 1 ARROZ (class 1, maker 1, stock 5), 2 FEIJAO (class 1, maker 2, stock 0), 3 SABAO
// (class 2, maker 1, stock 9, inactive). ALFA (10) bought ARROZ in January and March and
// FEIJAO in January; BETA (11) bought SABAO in February (a cancelled order in March). A March
// entry of 4 SABAO into branch 1.
struct NaoPositivados : ::testing::Test, reports::testing::VendasFixture {
    NaoPositivados()
    {
        // The three products differ in class, maker, stock and INC_ICM, so that each filter below
        // has a product to keep and one to drop. Stocks 0, 5 and 9 also fix the order of the rows.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, CLASSE, FABRICANTE,"
                " ESTOQUE, INC_ICM) VALUES (1, 1, 'ARROZ', 'KG', 1, 1, 5, 'S'),"
                " (1, 2, 'FEIJAO', 'KG', 1, 2, 0, 'S'), (1, 3, 'SABAO', 'UN', 2, 1, 9, 'N')"_s);
        // Every customer gets seller 5, so the customer report can be expected to name ANA and to
        // be empty for seller 7.
        db.exec(u"UPDATE TCLIENTES SET VENDEDOR = 5"_s);
        pedido({.codigo = 1, .data = dia(10, 1), .cliente = 10, .itens = 0});
        item(1, 1, 1, 2, 10);
        item(1, 2, 2, 4, 10);
        pedido({.codigo = 2, .data = dia(10), .cliente = 10, .itens = 0});
        item(2, 1, 1, 6, 30);
        pedido({.codigo = 3, .data = dia(10, 2), .cliente = 11, .itens = 0});
        item(3, 1, 3, 1, 5);
        // SABAO's sale in March is cancelled, so the product still counts as unsold in the period.
        pedido({.codigo = 4, .data = dia(12), .cliente = 11, .situacao = u"C"_s, .itens = 0});
        item(4, 1, 3, 1, 5);
        // The entry of 4 units on 5 March lies inside the period and is the source of the
        // replenishment expected for SABAO.
        db.exec(u"INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL, SEQ_MOVIMENTO,"
                " DT_MOVIMENTO, DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA, QTD_MOVTO, QTD_FISICO,"
                " QTD_FISCAL) VALUES (1, 3, 1, 1, ?, ?, 'E', 'N', 4, 4, 4)"_s,
                {dia(5), dia(5)});
    }
    // Static so that the lambda com, which captures nothing, can call it without a fixture object.
    static SP_ERP_CONSPRODNPOSITIV_Args args()
    {
        return {.PCOD_EMP = 1, .PDT_INI = QDate(2024, 3, 1), .PDT_FIM = QDate(2024, 3, 31)};
    }
    // Returns the product codes in row order, so the sort by stock is checked along with the
    // filters.
    QList<int> produtos(const SP_ERP_CONSPRODNPOSITIV_Args &a)
    {
        const db::RowSet r = SP_ERP_CONSPRODNPOSITIV(db, a);
        QList<int> out;
        for (qsizetype i = 0; i < r.size(); ++i)
            out << r.value(i, u"COD_PROD"_s).toInt();
        return out;
    }
};

} // namespace

TEST_F(NaoPositivados, TheProductsNotSoldByTheFilters)
{
    using A = SP_ERP_CONSPRODNPOSITIV_Args;
    // Takes a fresh copy of the base arguments, lets the given function change it and returns it,
    // so a case states just what differs and cannot affect the next one.
    const auto com = [](auto muda) {
        A a = args();
        muda(a);
        return a;
    };
    // ARROZ was sold in March, so the base case leaves FEIJAO (stock 0) and SABAO (stock 9).
    // Filters then cut that pair: class 1 keeps FEIJAO, maker 1 keeps SABAO. For seller 7 nothing
    // was sold, so ARROZ returns between them with its stock of 5. PPROD_ESTOQUE "0" asks for
    // stock above zero and "1" for zero or less.
    const struct {
        const char *nome;
        A a;
        QList<int> esperados;
    } casos[] = {
        {"every product, stock ascending", args(), {2, 3}},
        {"descending", com([](A &a) { a.PORDENACAO = u"1"_s; }), {3, 2}},
        {"active only", com([](A &a) { a.PINC_NCM = u"S"_s; }), {2}},
        {"inactive only", com([](A &a) { a.PINC_NCM = u"N"_s; }), {3}},
        {"stock above zero", com([](A &a) { a.PPROD_ESTOQUE = u"0"_s; }), {3}},
        {"zero or less", com([](A &a) { a.PPROD_ESTOQUE = u"1"_s; }), {2}},
        {"class 1", com([](A &a) { a.PCOD_CLASSE = 1; }), {2}},
        {"maker 1", com([](A &a) { a.PCOD_FABRIC = 1; }), {3}},
        {"another seller sold nothing", com([](A &a) { a.PCOD_VEND = 7; }), {2, 1, 3}},
        {"January sold ARROZ and FEIJAO",
         com([](A &a) {
             // Both dates move to January, when order 1 sold ARROZ and FEIJAO, so SABAO alone is
             // left.
             a.PDT_INI = QDate(2024, 1, 1);
             a.PDT_FIM = QDate(2024, 1, 31);
         }),
         {3}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(produtos(c.a), c.esperados) << c.nome;
    // Ascending stock puts SABAO at index 1, after FEIJAO.
    const db::RowSet r = SP_ERP_CONSPRODNPOSITIV(db, args());
    EXPECT_DOUBLE_EQ(r.value(1, u"TOT_REPO_PERIODO"_s).toDouble(), 4.0);
    EXPECT_EQ(r.value(1, u"COD_PROD_EXIBE"_s).toString(), u"3"_s);
    const QString dump = report::dumpPages(DesenhaProdutosNaoPositivados(
        r, {{u"Produtos   : Todos"_s}, QDateTime(QDate(2024, 3, 25), QTime(9, 30))}));
    // The prefix and the line end make the whole drawn text match, so "4,000" is not found inside
    // a longer number. Here 4,000 is SABAO's replenishment and 9,000 its stock.
    for (const QString &t :
         {u" :: Produtos Sem Movimentação (Não Positivados) ::"_s, u"Produtos   : Todos"_s,
          u"4,000"_s, u"9,000"_s, u"Total de Registros: 2"_s})
        EXPECT_TRUE(dump.contains(u"text "_s + t + u"\n"_s)) << t.toStdString() << "\n"
                                                             << dump.toStdString();
}

TEST_F(NaoPositivados, PerCustomerTheProductsItStoppedBuying)
{
    // No seller or product is set, so the base call covers both customers.
    SP_ERP_CONSPRODUTOSEMMOVIMENTACAOPORCLIENTE_Args a{
        .PCOD_EMP = 1, .PDT_INI = QDate(2024, 3, 1), .PDT_FIM = QDate(2024, 3, 31)};
    // Joins customer, product and average quantity into one string per row, so a mismatch shows
    // the whole row. FEIJAO was bought once, 4 units, hence an average of 4.
    const auto linhas = [&](const SP_ERP_CONSPRODUTOSEMMOVIMENTACAOPORCLIENTE_Args &x) {
        const db::RowSet r = SP_ERP_CONSPRODUTOSEMMOVIMENTACAOPORCLIENTE(db, x);
        QStringList out;
        for (qsizetype i = 0; i < r.size(); ++i)
            out << r.value(i, u"NOME_FANTASIA"_s).toString() + u" "_s +
                       r.value(i, u"DESCRICAO"_s).toString() + u" "_s +
                       r.value(i, u"MED_COMPRA_QTD"_s).toString();
        return out;
    };
    EXPECT_EQ(linhas(a), (QStringList{u"ALFA FEIJAO 4"_s, u"BETA SABAO 1"_s}))
        << "ALFA bought ARROZ in March; BETA's March order is cancelled";
    // Narrowed to SABAO, which leaves BETA's row; the same arguments feed the product layout at
    // the end.
    auto um = a;
    um.PCOD_PROD = 3;
    EXPECT_EQ(linhas(um), QStringList{u"BETA SABAO 1"_s});
    auto outro = a;
    outro.PCOD_VEND = 7;
    EXPECT_TRUE(linhas(outro).isEmpty());
    const db::RowSet r = SP_ERP_CONSPRODUTOSEMMOVIMENTACAOPORCLIENTE(db, a);
    // ALFA's last purchase of FEIJAO was order 1, before the period. Its order in March held ARROZ
    // alone and must not move this date.
    EXPECT_EQ(r.value(0, u"ULT_COMPRA_DT"_s).toDate(), QDate(2024, 1, 10));
    EXPECT_EQ(r.value(0, u"NOME_VEND"_s).toString(), u"ANA"_s);
    const CabecalhoNaoPositivados cab{{u"Filial    : 000-TODAS"_s},
                                      QDateTime(QDate(2024, 3, 25), QTime(9, 30))};
    // With false the rows are grouped under seller and customer. The result has two rows, yet the
    // expected count is 1, because the records are counted per customer.
    const QString porCliente = report::dumpPages(DesenhaNaoPositivadosPorCliente(r, false, cab));
    for (const QString &t : {u"Vendedor: 5-ANA"_s, u"Cliente : 10  ALFA-ALFA LTDA"_s, u"2-FEIJAO"_s,
                             u"Total de Registros: 1"_s, u"4,000"_s})
        EXPECT_TRUE(porCliente.contains(u"text "_s + t + u"\n"_s)) << t.toStdString() << "\n"
                                                                   << porCliente.toStdString();
    // With true the layout lists the customers of a product, so the total counts customers instead
    // of records.
    const QString produto = report::dumpPages(DesenhaNaoPositivadosPorCliente(
        SP_ERP_CONSPRODUTOSEMMOVIMENTACAOPORCLIENTE(db, um), true, cab));
    EXPECT_TRUE(produto.contains(u"text 11-BETA LTDA\n"_s)) << produto.toStdString();
    EXPECT_TRUE(produto.contains(u"text Total de Clientes: 1\n"_s));
}

// Years of orders and 50,000 products: keyed reads and one read of the company's products,
// none per row.
TEST_F(NaoPositivados, ReadsNoBigTablePerRow)
{
    // Collects copies of the statements from both routines, because each recorder ends with its
    // turn of the loop.
    std::vector<db::RecordedStatement> lidos;
    const std::function<void()> rotinas[] = {
        [&] { SP_ERP_CONSPRODNPOSITIV(db, args()); },
        [&] {
            SP_ERP_CONSPRODUTOSEMMOVIMENTACAOPORCLIENTE(
                db, {.PCOD_EMP = 1, .PDT_INI = QDate(2024, 3, 1), .PDT_FIM = QDate(2024, 3, 31)});
        }};
    for (const auto &rotina : rotinas) {
        // A new recorder per routine keeps the run counts of the two apart.
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        rotina();
        db.setStatementRecorder(nullptr);
        for (const db::RecordedStatement &s : gravador.statements()) {
            // A statement issued once per product or customer would show more than one run. This
            // check comes before the early return below, so it applies on whichever database the
            // tests use.
            EXPECT_EQ(s.runs, 1) << s.sql.toStdString();
            lidos.push_back(s);
        }
    }
    if (!tarvo::testing::TestDatabase::onPostgres())
        return; // the products and customers are the company's by nature
    for (const tarvo::testing::PlanScan &s : tarvo::testing::ScansPerRowWhenFresh(db, lidos))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " per row ("
                      << s.planLine.toStdString() << ")";
}
