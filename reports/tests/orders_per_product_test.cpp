// The orders holding a product: the open and committed ones still to be invoiced with their
// exact quantity total, and the period's orders grouped by product.
#include "framework/report/page_dump.h"
#include "reports/orders_per_product.h"
#include "reports/tests/vendas_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// Loads six orders into a fixture database and checks two queries over them, together with the
// total and the printed report built from their rows. The constructor writes orders 1 to 5 alike
// except for situation and dates, so a filter on either shows up directly as a set of order
// numbers. Order 6 carries the exceptions: another movement type, a cancelled item and a
// fractional quantity. Tests reduce a result to its order numbers through pedidos and compare them
// in row order, then read single cells or the page dump for labels and totals.
struct PedidosPorProduto : ::testing::Test, reports::testing::VendasFixture {
    PedidosPorProduto()
    {
        produto(1, u"AGUA"_s, 1);
        produto(7, u"ARROZ"_s, 1);
        // Orders 1..5 in situations A, S, P, F, C, each with product 7 (2 units) and 1.
        const QStringList situacoes{u"A"_s, u"S"_s, u"P"_s, u"F"_s, u"C"_s};
        // Order i is delivered on day i + 10, so orders 2, 3 and 4 fall on the 12th to the 14th,
        // the range used by the delivery date case.
        for (int i = 1; i <= 5; ++i) {
            pedido({.codigo = i, .data = dia(i), .situacao = situacoes[i - 1], .itens = 0,
                    .entrega = dia(i + 10)});
            item(i, 1, 7, 2, 20);
            item(i, 2, 1, 1, 5);
        }
        // Order 6: open, a bonus, its product 7 item cancelled but one live.
        pedido({.codigo = 6, .data = dia(6), .tipoMovto = 2, .situacao = u"A"_s, .itens = 0});
        // These 9 units are cancelled below; if they were counted, the totals of product 7 would
        // be 9 too high.
        item(6, 1, 7, 9, 90);
        item(6, 2, 7, 1.5, 15);
        db.exec(u"UPDATE PV_PED_ITEM SET CANCELADO = 'S' WHERE COD_PED = 6 AND ITEM = 1"_s);
        // Has no WHERE, so it must run after the last item is inserted, and it needs nonzero
        // quantities. Order 6 gets 15 / 1.5 = 10, the same unit price as 20 / 2 in the others.
        db.exec(u"UPDATE PV_PED_ITEM SET VR_UNIT = VR_TOTAL / QTD"_s);
    }
    // Keeps row order and duplicates, so a comparison checks the sorting and the number of rows as
    // well as which orders came.
    QList<int> pedidos(const db::RowSet &r)
    {
        QList<int> out;
        for (qsizetype i = 0; i < r.size(); ++i)
            out << r.value(i, u"COD_PED"_s).toInt();
        return out;
    }
};

} // namespace

TEST_F(PedidosPorProduto, OpenOrdersOfTheProductByCommitmentAndMovementType)
{
    struct Caso {
        QString hab, empenho;
        int tipo;
        QList<int> esperados;
    };
    // With both flags 'S' just the situations S and P remain, orders 2 and 3. The other pairs also
    // admit the open orders 1 and 6. Type 0 does not filter, while type 2 leaves the bonus order.
    // Orders 4 (F) and 5 (C) are expected in none of the cases.
    const QList<Caso> casos{{u"S"_s, u"S"_s, 0, {2, 3}},
                            {u"S"_s, u"N"_s, 0, {1, 2, 3, 6}},
                            {u"N"_s, u"S"_s, 0, {1, 2, 3, 6}},
                            {u"N"_s, u"N"_s, 2, {6}}};
    // The product code is passed with blanks around it and must still match product 7.
    for (const Caso &c : casos) {
        const db::RowSet r = SP_ERP_CONSPEDIDOSABERTOSPORCOD_PROD(
            db, {.PCOD_EMP = 1, .PCOD_PROD = u" 7 "_s, .PHAB_EMPENHO = c.hab,
                 .PEMPENHO = c.empenho, .PTIPO_MOVTO = c.tipo});
        EXPECT_EQ(pedidos(r), c.esperados) << c.hab.toStdString() << c.empenho.toStdString();
    }
    // The rows come as orders 1, 2, 3 and 6, so index 3 below is the bonus order.
    const db::RowSet r = SP_ERP_CONSPEDIDOSABERTOSPORCOD_PROD(
        db, {.PCOD_EMP = 1, .PCOD_PROD = u"7"_s, .PHAB_EMPENHO = u"N"_s, .PEMPENHO = u"N"_s});
    EXPECT_EQ(r.value(0, u"SITUACAO"_s).toString(), u"ABERTO"_s);
    EXPECT_EQ(r.value(1, u"SITUACAO"_s).toString(), u"EMPENHADO"_s);
    EXPECT_EQ(r.value(3, u"APELIDO_TIPO_MOVTO"_s).toString(), u"BONIF"_s);
    EXPECT_EQ(r.value(0, u"NOME_FANTASIA"_s).toString(), u"ALFA"_s);
    // 2 + 2 + 2 + 1.5 = 7.5, without the cancelled item.
    EXPECT_DOUBLE_EQ(TotalQuantidadePedidosAbertos(r), 7.5);
    EXPECT_TRUE(SP_ERP_CONSPEDIDOSABERTOSPORCOD_PROD(db, {.PCOD_EMP = 2, .PCOD_PROD = u"7"_s})
                    .isEmpty());
}

TEST_F(PedidosPorProduto, TheQuantityTotalKeepsFourDecimalsExactly)
{
    // A row set built by hand with the QTD column alone; without rows the total is zero.
    db::RowSet r;
    r.columns = {u"QTD"_s};
    EXPECT_EQ(TotalQuantidadePedidosAbertos(r), 0.0);
    for (int i = 0; i < 1000; ++i)
        r.rows << QVariantList{0.0001};
    EXPECT_EQ(TotalQuantidadePedidosAbertos(r), 0.1) << "a plain sum drifts from 0.1";
    // 0.1 + 1.23456 = 1.33456, which rounds up to 1.3346; cutting off the digits would give
    // 1.3345.
    r.rows << QVariantList{1.23456};
    EXPECT_EQ(TotalQuantidadePedidosAbertos(r), 1.3346);
}

TEST_F(PedidosPorProduto, ThePeriodsOrdersByProductSituationDateBranchAndType)
{
    struct Caso {
        const char *nome;
        SP_ERP_CONS_PEDIDOS_POR_PRODUTO_Args args;
        QList<int> esperados; // order per row
    };
    const QDate ini(2024, 3, 1), fim(2024, 3, 31);
    const QString todos = u"(000)"_s;
    // Rows come grouped by product, AGUA before ARROZ, and by order within the group. Order 6 has
    // no AGUA and its cancelled ARROZ item gives no row, so it appears once, at the end. The
    // cancelled order 5 is listed too when no situation is asked.
    const QList<Caso> casos{
        {"every product, one group each",
         {.PCOD_EMP = 1, .PTIPO_MOVTO = todos, .PDT_INI = ini, .PDT_FIM = fim},
         {1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 6}},
        {"one product",
         {.PCOD_EMP = 1, .PTIPO_MOVTO = todos, .PCOD_PROD = 7, .PDT_INI = ini, .PDT_FIM = fim},
         {1, 2, 3, 4, 5, 6}},
        {"invoiced only",
         {.PCOD_EMP = 1, .PTIPO_MOVTO = todos, .PCOD_PROD = 7, .PSITPED = u"F"_s,
          .PDT_INI = ini, .PDT_FIM = fim},
         {4}},
        {"the bonus type",
         {.PCOD_EMP = 1, .PTIPO_MOVTO = u"(2)"_s, .PDT_INI = ini, .PDT_FIM = fim},
         {6}},
        {"by delivery date: the 12th to the 14th",
         {.PCOD_EMP = 1, .PTIPO_MOVTO = todos, .PCOD_PROD = 7, .PTIPO_DATA = 1,
          .PDT_INI = QDate(2024, 3, 12), .PDT_FIM = QDate(2024, 3, 14)},
         {2, 3, 4}},
        {"branch 2 has none",
         {.PCOD_EMP = 1, .PCOD_DIV = 2, .PTIPO_MOVTO = todos, .PDT_INI = ini, .PDT_FIM = fim},
         {}},
        {"inverted dates find nothing",
         {.PCOD_EMP = 1, .PTIPO_MOVTO = todos, .PDT_INI = fim, .PDT_FIM = ini},
         {}},
        {"another company",
         {.PCOD_EMP = 2, .PTIPO_MOVTO = todos, .PDT_INI = ini, .PDT_FIM = fim},
         {}}};
    for (const Caso &c : casos)
        EXPECT_EQ(pedidos(SP_ERP_CONS_PEDIDOS_POR_PRODUTO(db, c.args)), c.esperados) << c.nome;

    const db::RowSet r = SP_ERP_CONS_PEDIDOS_POR_PRODUTO(
        db, {.PCOD_EMP = 1, .PTIPO_MOVTO = todos, .PDT_INI = ini, .PDT_FIM = fim});
    // Rows 0 to 4 belong to product 1, so index 5 is the first row of product 7's group.
    EXPECT_EQ(r.value(5, u"COD_PROD_EXIBE"_s).toString(), u"7"_s);
    EXPECT_EQ(r.value(5, u"DESCRICAO"_s).toString(), u"ARROZ"_s);
    const QString dump = report::dumpPages(
        DesenhaPedidosPorProduto(r, {u"000-TODAS"_s, u"01/03/2024 à 31/03/2024"_s, u"000-TODOS"_s}));
    EXPECT_EQ(dump.count(u"text Produto: "_s), 2) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"text Produto: 7 - ARROZ\n"_s));
    EXPECT_TRUE(dump.contains(u"text 11,500\n"_s)) << "product 7: five orders of 2 and 1.5";
    // Five orders of 20 plus the live bonus item of 15 make 115.
    EXPECT_TRUE(dump.contains(u"text 115,00\n"_s));
    EXPECT_TRUE(dump.contains(u"text Filial    : 000-TODAS\n"_s));
}
