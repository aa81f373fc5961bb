// Sales positivation: the active customers of the sellers, positivated by an order of the
// period with an item of the listed manufacturers and class; per customer, seller, activity and
// city, and the seven layouts' groups.
#include "framework/report/page_dump.h"
#include "framework/testing/statement_plans.h"
#include "reports/sales_positivation.h"
#include "reports/tests/vendas_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// ANA (5): ALFA (10, SANTOS, activity 1 MERCADO) bought twice in March (products of maker 1
// and 2), BETA (11, ARARAS, MERCADO) nothing; BRUNO (7): GAMA (12, SANTOS, activity 2 BAR)
// bought a maker-2 product, DELTA (13) is inactive. Company 2's order of its customer 10.
struct PositivacaoVendas : ::testing::Test, reports::testing::VendasFixture {
    // The base classes are constructed before this body runs, so the UPDATEs can rely on customers
    // 10 to 13 already being stored. The expected strings of all the tests below are worked out
    // from these few rows, so changing one row changes several tests.
    PositivacaoVendas()
    {
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES (1, 1, 'SANTOS'),"
                " (1, 2, 'ARARAS')"_s);
        db.exec(u"INSERT INTO TATIVIDADES (COD_EMP, COD_ATIV, DESCRICAO) VALUES"
                " (1, 1, 'MERCADO'), (1, 2, 'BAR')"_s);
        db.exec(
            u"UPDATE TCLIENTES SET VENDEDOR = 5, CIDADE = 1, ATIVIDADE = 1 WHERE COD_CLI = 10"_s);
        db.exec(
            u"UPDATE TCLIENTES SET VENDEDOR = 5, CIDADE = 2, ATIVIDADE = 1 WHERE COD_CLI = 11"_s);
        db.exec(
            u"UPDATE TCLIENTES SET VENDEDOR = 7, CIDADE = 1, ATIVIDADE = 2 WHERE COD_CLI = 12"_s);
        // DELTA belongs to BRUNO but is inactive, which is why BRUNO counts one active customer in
        // the per-seller case and not two.
        db.exec(u"UPDATE TCLIENTES SET VENDEDOR = 7, ATIVO = 'N' WHERE COD_CLI = 13"_s);
        // Product 1 is class 1, maker 1 and weighs 5; product 2 is class 2, maker 2 and weighs 1.
        // Class and maker differ between the two, so either filter alone separates ALFA's orders.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, CLASSE, FABRICANTE,"
                " PESO_LIQ) VALUES (1, 1, 'ARROZ', 1, 1, 5), (1, 2, 'CERVEJA', 2, 2, 1)"_s);
        // With itens = 0 the order's only item is the one added by item(). Here that is 2 units of
        // product 1 for 20, weighing 2 × 5 = 10; order 2 adds 3 units of product 2 for 9, weighing
        // 3. ALFA therefore totals 29 in value and 13 in weight.
        pedido({.codigo = 1, .data = dia(5), .cliente = 10, .itens = 0});
        item(1, 1, 1, 2, 20);
        pedido({.codigo = 2, .data = dia(6), .cliente = 10, .itens = 0});
        item(2, 1, 2, 3, 9);
        pedido({.codigo = 3, .data = dia(7), .vendedor = 7, .cliente = 12, .itens = 0});
        item(3, 1, 2, 1, 3);
        // An order in situation C does not positivate: BETA has one in the period and is still
        // expected with 0 orders.
        pedido({.codigo = 4, .data = dia(8), .cliente = 11, .situacao = u"C"_s, .itens = 0});
        item(4, 1, 1, 1, 10);
        // Same customer code, other company: if the company were left out of a join, ALFA's 2
        // orders would become 3.
        pedido({.codigo = 5, .data = dia(8), .cliente = 10, .empresa = 2});
    }
    // Sets the company and the period only. With everything else at its default, the routine gives
    // one row per positivated customer.
    static SP_ERP_POSITIVACAO_VENDAS_Args args()
    {
        return {.PCOD_EMP = 1, .PDT_INI = QDate(2024, 3, 1), .PDT_FINAL = QDate(2024, 3, 31)};
    }
    // Joins the named columns of each row with a space. An empty value still takes its place, so a
    // per-seller row, which has no customer, reads "ANA  2 1 2 29 13" with two spaces.
    static QStringList linhas(const db::RowSet &r, const QStringList &colunas)
    {
        QStringList out;
        for (qsizetype i = 0; i < r.size(); ++i) {
            QStringList l;
            for (const QString &c : colunas)
                l << r.value(i, c).toString();
            out << l.join(u' ');
        }
        return out;
    }
};

// The order of the names fixes the order of the figures in the expected strings: active,
// positivated, orders, value, weight.
const QStringList kColunas{
    u"NOME"_s,        u"CLIENTE"_s,  u"QTD_CLI_ATIVOS"_s, u"QTD_CLI_POSITIVADOS"_s,
    u"QTD_PEDIDOS"_s, u"VR_TOTAL"_s, u"PESO_LIQUIDO"_s};

} // namespace

TEST_F(PositivacaoVendas, PerCustomerAndPerSeller)
{
    using A = SP_ERP_POSITIVACAO_VENDAS_Args;
    // Each case starts from a fresh copy of args(), so a change made for one case does not reach
    // the next. The lambda captures nothing, which works because args() is static.
    const auto com = [](auto muda) {
        A a = args();
        muda(a);
        return a;
    };
    const struct {
        const char *nome;
        A a;
        QStringList esperadas;
    } casos[] = {
        {"positivated customers", args(), {u"ANA ALFA 1 1 2 29 13"_s, u"BRUNO GAMA 1 1 1 3 1"_s}},
        {"not positivated", com([](A &a) { a.PPOSITIVADOS = 1; }), {u"ANA BETA 1 0 0 0 0"_s}},
        {"maker 1 only", com([](A &a) { a.PCOD_FABRIC = u"(1)"_s; }), {u"ANA ALFA 1 1 1 20 10"_s}},
        {"class 2, both",
         com([](A &a) {
             a.PCLASSE = 2;
             // PPOSITIVADOS unset lists the positivated, 1 the others and 2 both. With class 2
             // only ALFA's second order counts, giving 1 order, 9 and 3, while BETA appears with
             // zeros.
             a.PPOSITIVADOS = 2;
         }),
         {u"ANA ALFA 1 1 1 9 3"_s, u"ANA BETA 1 0 0 0 0"_s, u"BRUNO GAMA 1 1 1 3 1"_s}},
        {"one seller", com([](A &a) { a.PCOD_VEND = u"(7)"_s; }), {u"BRUNO GAMA 1 1 1 3 1"_s}},
        {"per seller",
         com([](A &a) {
             // One row per seller: ANA has two active customers, ALFA and BETA, of which only ALFA
             // bought.
             a.PTIPO = 1;
             a.PPOSITIVADOS = 2;
         }),
         {u"ANA  2 1 2 29 13"_s, u"BRUNO  1 1 1 3 1"_s}},
        {"corporate names",
         com([](A &a) {
             a.PTIPO_NOME = 1;
             a.PCOD_VEND = u"(7)"_s;
         }),
         {u"BRUNO GAMA LTDA 1 1 1 3 1"_s}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(linhas(SP_ERP_POSITIVACAO_VENDAS(db, c.a), kColunas), c.esperadas) << c.nome;
}

TEST_F(PositivacaoVendas, PerActivityAndPerCity)
{
    PRC_ERP_POSITIVACAO_VENDAS_ATIVIDADE_Args at{.PCOD_EMP = 1,
                                                 .PDT_INI = QDate(2024, 3, 1),
                                                 .PDT_FINAL = QDate(2024, 3, 31),
                                                 .PPOSITIVADOS = 2};
    const QStringList cols{u"DESCRICAO"_s, u"QTD_CLI_ATIVOS"_s, u"QTD_CLI_POSITIVADOS"_s,
                           u"QTD_PEDIDOS"_s};
    EXPECT_EQ(linhas(PRC_ERP_POSITIVACAO_VENDAS_ATIVIDADE(db, at), cols),
              (QStringList{u"BAR 1 1 1"_s, u"MERCADO 2 1 2"_s}));
    // Restricting to activity 2 leaves BAR and drops MERCADO.
    at.PATIVIDADE = 2;
    EXPECT_EQ(linhas(PRC_ERP_POSITIVACAO_VENDAS_ATIVIDADE(db, at), cols),
              QStringList{u"BAR 1 1 1"_s});

    SP_ERP_POSITIVACAO_VENDAS_SINTII_Args s{.PCOD_EMP = 1,
                                            .PDT_INI = QDate(2024, 3, 1),
                                            .PDT_FINAL = QDate(2024, 3, 31),
                                            .PPOSITIVADOS = 2};
    const QStringList c2{u"NOME_VEND"_s, u"CID_DESCRICAO"_s, u"NOME_CLI"_s, u"QTD_PEDS"_s};
    // Read once without a city filter and kept, because the layouts below are drawn from these
    // same rows.
    const db::RowSet todas = SP_ERP_POSITIVACAO_VENDAS_SINTII(db, s);
    EXPECT_EQ(linhas(todas, c2), (QStringList{u"ANA ARARAS BETA 0"_s, u"ANA SANTOS ALFA 2"_s,
                                              u"BRUNO SANTOS GAMA 1"_s}));
    // City 1 is SANTOS, so BETA of ARARAS drops out.
    s.PCOD_CIDADE = 1;
    EXPECT_EQ(linhas(SP_ERP_POSITIVACAO_VENDAS_SINTII(db, s), c2),
              (QStringList{u"ANA SANTOS ALFA 2"_s, u"BRUNO SANTOS GAMA 1"_s}));

    const CabecalhoPositivacaoVendas cab{u"Tipo: Sintético II - Vendedor"_s,
                                         {u"Filial: 000-TODAS"_s},
                                         QDateTime(QDate(2024, 3, 25), QTime(9, 30))};
    const struct {
        LayoutPositivacao layout;
        QStringList textos;
    } layouts[] = {
        {LayoutPositivacao::SintIIVendedor,
         {u"Vendedor: ANA"_s, u"ARARAS"_s, u"SANTOS"_s, u"Total"_s, u"Total Geral"_s}},
        {LayoutPositivacao::SintIIVendedorCidade,
         {u"Cidade: ARARAS"_s, u"Cidade: SANTOS"_s, u"BRUNO"_s, u"Total"_s}},
        {LayoutPositivacao::SintIICidade,
         {u"Vendedor: ANA"_s, u"Cidade: SANTOS"_s, u"10-ALFA"_s, u"13,000"_s}},
    };
    for (const auto &l : layouts) {
        db::RowSet rows = todas;
        // This layout groups by city while the rows arrive by seller, so they are sorted first;
        // otherwise SANTOS would be split between sellers. The stable sort keeps the seller order
        // within a city. The key is taken by position, column 5, so a column inserted before it in
        // the result would change what is sorted on.
        if (l.layout == LayoutPositivacao::SintIIVendedorCidade)
            std::stable_sort(rows.rows.begin(), rows.rows.end(),
                             [](const QVariantList &x, const QVariantList &y) {
                                 return x[5].toString() < y[5].toString();
                             });
        const QString dump = report::dumpPages(DesenhaPositivacao(rows, l.layout, cab));
        // The closing line break makes the match end with the text: "Total" is not satisfied by
        // "Total Geral".
        for (const QString &t : l.textos)
            EXPECT_TRUE(dump.contains(u"text "_s + t + u"\n"_s)) << t.toStdString() << "\n"
                                                                 << dump.toStdString();
        // Weight comes before value in every Sintético II layout.
        const bool porVendedor = l.layout != LayoutPositivacao::SintIICidade;
        const QString peso = porVendedor ? u"text Peso Líquido\n"_s : u"text Peso Líq.\n"_s;
        // Has to stop the test when the heading is missing: indexOf would return -1, which is
        // below any found position, and the order check after it would pass.
        ASSERT_TRUE(dump.contains(peso)) << dump.toStdString();
        EXPECT_LT(dump.indexOf(peso), dump.indexOf(u"text Valor\n"_s)) << dump.toStdString();
    }
}

// Years of orders: the period along the date index, the items and products by keyed lists.
TEST_F(PositivacaoVendas, ReadsNoBigTablePerRow)
{
    // Codes start at 20 to stay clear of the constructor's 1 to 5. Even codes go to company 1, and
    // some fall in March: order 26 is dated 27 March, for customer 12.
    for (int i = 20; i < 60; ++i)
        pedido({.codigo = i,
                .data = dia(1 + i % 28, 1 + i % 12),
                .cliente = 10 + i % 3,
                .empresa = 1 + i % 2});
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    SP_ERP_POSITIVACAO_VENDAS(db, args());
    // The recorder is a local while db belongs to the fixture and outlives it, so it is detached
    // before the test ends. Detaching here also keeps later statements out of the list.
    db.setStatementRecorder(nullptr);
    // Four statements, each run once, whatever the number of customers: a lookup made inside a
    // loop over the rows would show up as more runs or more statements.
    ASSERT_EQ(gravador.statements().size(), 4u);
    for (const db::RecordedStatement &s : gravador.statements())
        EXPECT_EQ(s.runs, 1) << s.sql.toStdString();
    // The plan check applies to PostgreSQL only; on another database the test ends with the counts
    // above.
    if (!tarvo::testing::TestDatabase::onPostgres())
        return; // the customers are the company's by nature; see the customer list's guard
    for (const tarvo::testing::PlanScan &s :
         tarvo::testing::ScansPerRowWhenFresh(db, gravador.statements()))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " per row ("
                      << s.planLine.toStdString() << ")";
}
