// Products linked to a customer and handheld orders per seller: the lists, the baskets and their
// components, the totals drawn, and the handheld orders counted per seller.
#include "framework/app/app_schema.h"
#include "framework/report/page_dump.h"
#include "framework/testing/statement_plans.h"
#include "pricing/pricing_schema.h"
#include "reports/handheld_orders.h"
#include "reports/linked_products.h"
#include "reports/tests/vendas_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// Baskets 500 (2 ARROZ at 5,00, 1 FEIJAO at 7,00) and 501 (3 SABAO at 2,00); customer 10 (ALFA)
// is linked to both and to ARROZ itself, customer 11 (BETA) to 500; company 2's customer 12 to
// 500 as well.
struct CestasCliente : ::testing::Test, reports::testing::VendasFixture {
    // The base builds the schema before this body runs, so the inserts below already find their
    // tables.
    CestasCliente()
        : VendasFixture({app::registerAppSchema, commercial::registerCommercialSchema,
                         stock::registerStockSchema, sales::registerSalesSchema,
                         purchasing::registerPurchasingSchema, pricing::registerPricingSchema,
                         reports::registerReportsSchema})
    {
        // Baskets 500 and 501 are entered as plain products, just like their components; only the
        // rows of CE_ARVOREPRODUTOS make them baskets.
        for (const auto &[codigo, nome] :
             {std::pair(1, "ARROZ"), std::pair(2, "FEIJAO"), std::pair(3, "SABAO"),
              std::pair(500, "CESTA BASICA"), std::pair(501, "CESTA LIMPEZA")})
            produto(codigo, QString::fromLatin1(nome), 1);
        // Each row is a basket, a component, its quantity and the value of one unit: basket 500
        // comes to 2 x 5 + 1 x 7 = 17 and basket 501 to 3 x 2 = 6, the totals looked for in the
        // drawing.
        db.exec(u"INSERT INTO CE_ARVOREPRODUTOS (COD_EMP, COD_PROD, COD_COMPONENTE,"
                " QTD_COMPONENTE, VR_VENDA) VALUES (1, 500, 1, 2, 5), (1, 500, 2, 1, 7),"
                " (1, 501, 3, 3, 2)"_s);
        db.exec(u"INSERT INTO VD_CLIENTEXPRODUTO (COD_EMP, COD_CLI, COD_PROD) VALUES"
                " (1, 10, 500), (1, 10, 501), (1, 10, 1), (1, 11, 500), (2, 12, 500)"_s);
    }
};

QStringList textos(const app::LookupItems &itens)
{
    return app::itemTexts(itens);
}

} // namespace

TEST_F(CestasCliente, TheCustomersBasketsAndTheirComponents)
{
    // ALFA has two basket links but is listed once, and customer 12 is left out because its link
    // belongs to company 2.
    EXPECT_EQ(textos(ClientesComCesta(db, 1)), (QStringList{u"ALFA"_s, u"BETA"_s}));
    EXPECT_EQ(textos(CestasDoCliente(db, 1, 10)),
              (QStringList{u"CESTA BASICA"_s, u"CESTA LIMPEZA"_s}))
        << "ARROZ has no components";
    EXPECT_TRUE(CestasDoCliente(db, 1, 12).isEmpty()) << "another company's link";

    // Basket 0 asks for every basket of the customer: two components of 500 and one of 501 make
    // the three rows.
    const db::RowSet todas = ConsultaCestaCliente(db, 1, 10, 0);
    ASSERT_EQ(todas.size(), 3);
    EXPECT_EQ(todas.value(0, u"CESTA_DESCRICAO"_s).toString(), u"CESTA BASICA"_s);
    EXPECT_EQ(todas.value(0, u"COD_PROD_EXIBE"_s).toString(), u"1"_s);
    // The row carries quantity times unit value, 2 x 5 = 10, and not the 5 stored for the
    // component.
    EXPECT_DOUBLE_EQ(todas.value(0, u"VR_VENDA"_s).toDouble(), 10.0);
    EXPECT_EQ(todas.value(2, u"DESCRICAO"_s).toString(), u"SABAO"_s);
    EXPECT_EQ(ConsultaCestaCliente(db, 1, 10, 501).size(), 1);
    EXPECT_TRUE(ConsultaCestaCliente(db, 1, 12, 0).isEmpty());

    // The flag decides whether the value of each component is drawn; the issue time is fixed so
    // that the pages do not depend on the clock.
    const auto dump = [&](bool valores) {
        return report::dumpPages(DesenhaProdutosVinculados(
            todas, {u"ALFA"_s, valores, QDateTime(QDate(2024, 3, 25), QTime(9, 30))}));
    };
    const QString semValores = dump(false);
    // Each text is matched from its "text " prefix to the line end, so 6,00 cannot be found inside
    // a longer figure such as 16,00.
    for (const QString &t :
         {u"[ Produtos Vinculados ao Cliente ]"_s, u"Cliente: ALFA"_s, u"500  CESTA BASICA"_s,
          u"501  CESTA LIMPEZA"_s, u"2,000"_s, u"Total:"_s, u"17,00"_s, u"6,00"_s})
        EXPECT_TRUE(semValores.contains(u"text "_s + t + u"\n"_s)) << t.toStdString() << "\n"
                                                                   << semValores.toStdString();
    // 10,00 is the ARROZ line alone and equals neither basket total; the SABAO line would prove
    // nothing, its 6,00 being also the total of basket 501.
    EXPECT_FALSE(semValores.contains(u"text 10,00\n"_s)) << "the detailed value hidden";
    EXPECT_TRUE(dump(true).contains(u"text 10,00\n"_s));
}

// Six orders, of which 1, 2 and 3 count for company 1: order 4 has no handheld id, order 5 is in
// situation C and order 6 belongs to company 2.
struct PedidosPda : ::testing::Test, reports::testing::VendasFixture {
    PedidosPda()
    {
        // Marks an order that already exists, so it must follow the insert. It matches on the
        // number alone, so the numbers may not repeat between companies.
        const auto pda = [&](int codigo, const QString &id) {
            db.exec(u"UPDATE PV_PEDIDO SET ID_PDA = ? WHERE COD_PED = ?"_s, {id, codigo});
        };
        pedido({.codigo = 1, .data = dia(10)});
        pda(1, u"P1"_s);
        // At 18:00 on the last day of the period: an end date compared as midnight would lose this
        // order and leave ANA with 1.
        pedido({.codigo = 2, .data = dia(11, 3, QTime(18, 0))});
        pda(2, u"P1"_s);
        // The only order of seller 7 and of movement type 2, so both the seller and the type
        // filter can be seen to work.
        pedido({.codigo = 3, .data = dia(11), .vendedor = 7, .tipoMovto = 2});
        pda(3, u"P2"_s);
        pedido({.codigo = 4, .data = dia(11)}); // keyed at the office
        pedido({.codigo = 5, .data = dia(11), .situacao = u"C"_s});
        pda(5, u"P1"_s);
        pedido({.codigo = 6, .data = dia(11), .empresa = 2});
        pda(6, u"P1"_s);
    }
    // Gives "name count" for each row in the order returned, so the comparisons also fix the order
    // of the sellers.
    QStringList linhas(const SP_ERP_CONS_VENDAS_POR_VENDEDOR_PDA_Args &a)
    {
        const db::RowSet r = SP_ERP_CONS_VENDAS_POR_VENDEDOR_PDA(db, a);
        QStringList out;
        for (qsizetype i = 0; i < r.size(); ++i)
            out << r.value(i, u"NOME"_s).toString() + u" "_s + r.value(i, u"QTD_PED"_s).toString();
        return out;
    }
};

TEST_F(PedidosPda, TheHandheldOrdersOfEachSeller)
{
    using A = SP_ERP_CONS_VENDAS_POR_VENDEDOR_PDA_Args;
    // Seller and movement type stay at their defaults, which the first case expects to mean no
    // filter.
    const A base{.PCOD_EMP = 1, .PDT_INI = QDate(2024, 3, 10), .PDT_FIM = QDate(2024, 3, 11)};
    const struct {
        const char *nome;
        A a;
        QStringList esperadas;
    } casos[] = {
        {"every seller and type", base, {u"ANA 2"_s, u"BRUNO 1"_s}},
        {"one seller",
         [&] {
             A a = base;
             a.PCOD_VEND = 7;
             return a;
         }(),
         {u"BRUNO 1"_s}},
        {"one type",
         [&] {
             A a = base;
             a.PTIPO_MOVTO = 1;
             return a;
         }(),
         {u"ANA 2"_s}},
        {"equal dates",
         [&] {
             // Both ends on 11 March: order 1 of the 10th drops out and order 2 stays, so ANA
             // falls from 2 to 1.
             A a = base;
             a.PDT_INI = a.PDT_FIM;
             return a;
         }(),
         {u"ANA 1"_s, u"BRUNO 1"_s}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(linhas(c.a), c.esperadas) << c.nome;

    const QString dump = report::dumpPages(DesenhaPedidosPdaPorVendedor(
        SP_ERP_CONS_VENDAS_POR_VENDEDOR_PDA(db, base),
        {u"000-TODOS"_s, u"10/03/2024"_s, u"11/03/2024"_s, u"000-TODOS"_s,
         QDateTime(QDate(2024, 3, 25), QTime(9, 30))}));
    for (const QString &t :
         {u"Acompanhamento de Pedidos PDA por Vendedor"_s, u"Período: 10/03/2024 à 11/03/2024"_s,
          u"Tipo de Movimento: 000-TODOS"_s, u"Total de Pedidos: 3"_s})
        EXPECT_TRUE(dump.contains(u"text "_s + t + u"\n"_s)) << t.toStdString() << "\n"
                                                             << dump.toStdString();
}

// Years of orders: the period read along the date index, never every order of the company.
TEST_F(PedidosPda, ReadsThePeriodThroughTheDateIndex)
{
    // Numbers start at 20 to keep clear of the fixture's orders; days, months and the two
    // companies alternate, order 20 falling on 21 September in company 1.
    for (int i = 20; i < 60; ++i)
        pedido({.codigo = i, .data = dia(1 + i % 28, 1 + i % 12), .empresa = 1 + i % 2});
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    // Every filter is filled in, and the rows are ignored: only the recorded statements matter
    // here.
    SP_ERP_CONS_VENDAS_POR_VENDEDOR_PDA(db, {.PCOD_EMP = 1,
                                             .PCOD_VEND = 5,
                                             .PDT_INI = QDate(2024, 3, 10),
                                             .PDT_FIM = QDate(2024, 3, 11),
                                             .PTIPO_MOVTO = 1});
    // The connection outlives the local recorder, so it is detached before the test ends, and
    // before the plan check uses the same connection.
    db.setStatementRecorder(nullptr);
    for (const tarvo::testing::PlanScan &s :
         tarvo::testing::ScansOfBigTables(db, gravador.statements()))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole (" << s.planLine.toStdString()
                      << ")";
}
