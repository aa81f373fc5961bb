/*
 * Checks that PRC_ERP_INSERE_BONIF turns the bonus quantities of an order's items into a separate
 * bonus order, and that a second run rewrites that order instead of adding another. The fixture
 * stores order 10, insere() runs the routine and bonus() finds the new order's number through the
 * link row in PV_PEDIDO_BONIF. The tests then read the header, items and link rows straight from
 * the tables.
 */
#include "sales/bonificacao_pedido.h"

#include "sales/tests/pedido_fixture.h"

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

// Order 10 of company 1 (movement type 1, whose bonus type is 7) with three items: 12 of
// product 201 at 12,34 with a bonus of 1,2, 6 of product 202 at 3,00 without one, and a
// cancelled item with a bonus.
class BonificacaoPedido : public tarvo::sales::testing::PedidoTest {
protected:
    BonificacaoPedido()
    {
        pedido(1, 10, u"A"_s);
        db.exec(u"UPDATE PV_PEDIDO SET TIPO_MOVTO = 1, COD_CLI = 9 WHERE COD_PED = 10"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, ATIVO,"
                " HAB_VENDA, DEVOLUCAO, COD_TIPO_OP_BONIFICACAO_DORI) VALUES"
                " (1, 1, 'VENDA', 'S', 'S', 'S', 'N', 7)"_s);
        // Only item 1 is both live and has a bonus, so it alone may reach the bonus order. Item 3
        // would add 2 x 5.00 if cancelled items were not left out.
        item(1, "201", 12, 12.34, 1.2, "N");
        item(2, "202", 6, 3.00, 0, "N");
        item(3, "203", 4, 5.00, 2, "S");
    }
    void item(int n, const char *produto, double qtd, double preco, double bonus,
              const char *cancelado)
    {
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD,"
                " QTD_SOLIC, VR_UNIT, VR_TOTAL, CANCELADO, QTD_BONIFICACAO_INTDUAL) VALUES"
                " (1, 10, ?, ?, 'UN', ?, ?, ?, ?, ?, ?)"_s,
                {n, QString::fromLatin1(produto), qtd, qtd, preco, qtd * preco,
                 QString::fromLatin1(cancelado), bonus});
    }
    void insere(int order)
    {
        PRC_ERP_INSERE_BONIF(db, 1, order, u"S"_s);
    }
    int bonus() const
    {
        return db.scalar(u"SELECT COD_PED_BON FROM PV_PEDIDO_BONIF WHERE COD_PED_ORIG = 10"_s)
            .toInt();
    }
};

} // namespace

TEST_F(BonificacaoPedido, TheBonusItemsMakeOneBonusOrder)
{
    insere(10);
    const int b = bonus();
    ASSERT_GT(b, 10);
    QSqlQuery h = db.exec(u"SELECT COD_CLI, TIPO_MOVTO, COD_PED_ORIGEM, VR_PEDIDO, SITUACAO FROM"
                          " PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                          {b});
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toInt(), 9);
    EXPECT_EQ(h.value(1).toInt(), 7);
    EXPECT_EQ(h.value(2).toInt(), 10);
    // 1.2 x 12.34 is 14.808, kept as 14.81 in the order value and in the item total below.
    EXPECT_DOUBLE_EQ(h.value(3).toDouble(), 14.81);
    EXPECT_EQ(h.value(4).toString().trimmed(), u"A"_s);
    // Ends this read, which still stands on its row, before the second run writes to the same
    // table.
    h.finish();
    QSqlQuery i = db.exec(u"SELECT COD_PROD, QTD, QTD_SOLIC, VR_UNIT, VR_TOTAL FROM PV_PED_ITEM"
                          " WHERE COD_PED = ? ORDER BY ITEM"_s,
                          {b});
    ASSERT_TRUE(i.next());
    EXPECT_EQ(i.value(0).toString().trimmed(), u"201"_s);
    EXPECT_DOUBLE_EQ(i.value(1).toDouble(), 1.2);
    EXPECT_DOUBLE_EQ(i.value(2).toDouble(), 1.2);
    EXPECT_DOUBLE_EQ(i.value(3).toDouble(), 12.34);
    EXPECT_DOUBLE_EQ(i.value(4).toDouble(), 14.81);
    EXPECT_FALSE(i.next());
    EXPECT_EQ(db.scalar(u"SELECT COD_PROD FROM PV_PED_ITEM_BONIF WHERE COD_PED = ?"_s, {b}).toInt(),
              201);

    // Written again, the same bonus order takes the order's bonus as it stands now.
    db.exec(u"UPDATE PV_PED_ITEM SET QTD_BONIFICACAO_INTDUAL = 0.6 WHERE COD_PED = 10 AND"
            " ITEM = 2"_s);
    insere(10);
    EXPECT_EQ(bonus(), b);
    // The second run must find the existing link and reuse its number. Two items rather than three
    // show that item 1's bonus was rewritten and not added again.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO_BONIF"_s).toInt(), 1);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM WHERE COD_PED = ?"_s, {b}).toInt(), 2);
    // 14.81 plus 0.6 x 3.00 = 1.80 gives 16.61.
    EXPECT_DOUBLE_EQ(
        db.scalar(u"SELECT VR_PEDIDO FROM PV_PEDIDO WHERE COD_PED = ?"_s, {b}).toDouble(), 16.61);
}

TEST_F(BonificacaoPedido, AnOrderWithoutBonusWritesNothing)
{
    // The cancelled item keeps its bonus of 2, so the test also proves that a cancelled bonus
    // alone does not start an order.
    db.exec(u"UPDATE PV_PED_ITEM SET QTD_BONIFICACAO_INTDUAL = 0 WHERE CANCELADO = 'N'"_s);
    const int pedidos = db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO"_s).toInt();
    insere(10);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO"_s).toInt(), pedidos);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO_BONIF"_s).toInt(), 0);
}
