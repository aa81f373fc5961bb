/*
 * Checks what saving a return does to a delivered order: its items, lots, stock, allowance
 * posting, header, title and instalments. PedidoPD reads the load's items, the test types
 * quantities into them as the dialog would, and GravarDevolucaoPD saves them. The tests then read
 * the tables directly. A save is all or nothing, and it is refused when an item has changed since
 * it was read. The last two tests run two connections against each other and need PostgreSQL.
 */
#include "sales/devolucao_pedido.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "logistics/logistics_schema.h"
#include "payables/payables_schema.h"
#include "payables/verba_comercial.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <atomic>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

// Order 50 of branch 1, delivered on load 9 and received at branch 2: item 1 is ten of product
// 10 at 10,00 (lot rows 71 and 72 used 4 and 6, each lot of 10), item 2 five of product 11 at 10,00. Company 2
// has a product 10 too. The 'PD' title has three instalments.
class DevolucaoPedidoTest : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                             stock::registerStockSchema, sales::registerSalesSchema,
                             pricing::registerPricingSchema, receivables::registerReceivablesSchema,
                             payables::registerPayablesSchema, logistics::registerLogisticsSchema}};
    // Refers to the database inside t, so t must be declared first.
    db::Database &db = t.db();

    DevolucaoPedidoTest()
    {
        db::TRyApplicationContext::ResetForTesting();
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) VALUES (0, 'N')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE) VALUES"
                " (1, 10, 'ARROZ', 'FD', 0), (1, 11, 'FEIJAO', 'FD', 0),"
                " (2, 10, 'OUTRO', 'UN', 0)"_s);
        db.exec(u"INSERT INTO VD_PARAMETRO (HAB_NEGOCCMS_VDRDESC) VALUES ('N')"_s);
        // The header's 150 is the sum of the two items, 100 and 50, and also of the three
        // instalments of 50.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, SITUACAO,"
                " VR_PEDIDO, DATA) VALUES (1, 50, 1, 7, NULL, 'F', 150, ?)"_s,
                {QDateTime(QDate(2026, 12, 10), QTime(0, 0))});
        // Item 1 has two commission rates, 2 and 5. Which one is used depends on
        // HAB_NEGOCCMS_VDRDESC, which starts as 'N'.
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, VR_UNIT,"
                " DESCONTO, VR_TOTAL, VR_CUSTO, COMISSAO, COMISSAODIFVDRDESC) VALUES"
                " (1, 50, 1, '10', 'FD', 10, 10, 0, 100, 6, 2, 5),"
                " (1, 50, 2, '11', 'FD', 5, 10, 0, 50, 6, 2, 0)"_s);
        db.exec(u"INSERT INTO PV_PED_ITEM_LOTVAL (COD_EMP, COD_PED, COD_PROD, ITEM, NUM_LOTE,"
                " QTD_UTILIZ_LOTE) VALUES (1, 50, 10, 1, 71, 4), (1, 50, 10, 1, 72, 6)"_s);
        resetLots();
        // Puts the order on load 9; the items are read by company, load and order.
        db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL) VALUES (1, 9, 50, 'PD', '0', 1)"_s);
        db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, VALOR) VALUES"
                " (1, 1, 50, 'PD', '0', 150)"_s);
        for (int p = 1; p <= 3; ++p)
            db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                    " VR_PAR) VALUES (1, 1, 50, 'PD', '0', ?, 50)"_s,
                    {p});
    }
    ~DevolucaoPedidoTest() override
    {
        db::TRyApplicationContext::ResetForTesting();
    }

    // Returns the items as read from the load, with the returned quantities filled in as typed
    // text. An empty text returns nothing of that item. The size check keeps the indexes valid
    // when the order no longer has its two items.
    QList<ItemDevolucao> grade(const QString &item1, const QString &item2 = QString())
    {
        QList<ItemDevolucao> itens = PedidoPD(db, 1, 9, 50);
        if (itens.size() == 2) {
            itens[0].qtdDevolvida = item1;
            itens[0].obsDevolucao = u"avaria"_s;
            itens[1].qtdDevolvida = item2;
        }
        return itens;
    }
    void resetLots()
    {
        // Deletes first so that a loop can call this for each case. In both rows the final balance
        // is the initial one less what went out: 10 - 4 = 6 and 10 - 6 = 4.
        db.exec(u"DELETE FROM CE_LOTEVALIDADE"_s);
        db.exec(u"INSERT INTO CE_LOTEVALIDADE (ID_LOTEVALIDADE, COD_EMP, COD_FIL, COD_PROD, NUM_LOTE,"
                " SLD_INICIAL, SAIDAS, SLD_FINAL) VALUES (71, 1, 1, 10, 71, 10, 4, 6),"
                " (72, 1, 1, 10, 72, 10, 6, 4)"_s);
    }
    // "LOTE id quantity" for each lot that took back some of what it gave the order.
    QStringList lotsTakenBack()
    {
        QStringList out;
        QSqlQuery q = db.exec(u"SELECT ID_LOTEVALIDADE, SAIDAS, SLD_FINAL FROM CE_LOTEVALIDADE"
                              " ORDER BY ID_LOTEVALIDADE"_s);
        while (q.next()) {
            // What each lot gave the order at the start. The amount taken back is this less the
            // current SAIDAS: if lot 72 now shows 5, it took back 1.
            const double given = q.value(0).toInt() == 71 ? 4 : 6;
            const double back = given - q.value(1).toDouble();
            // SAIDAS and SLD_FINAL must move together, so their sum stays at the lot's initial 10.
            EXPECT_DOUBLE_EQ(q.value(1).toDouble() + q.value(2).toDouble(), 10);
            // Untouched lots are left out, so an empty list means that no lot moved.
            if (back != 0)
                out << u"LOTE %1 %2"_s.arg(q.value(0).toInt()).arg(back);
        }
        return out;
    }
    double num(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params).toDouble();
    }
};

// Product 10 exists in both companies. A join on the product code alone would list item 1 twice
// and give three rows.
TEST_F(DevolucaoPedidoTest, TheGridListsTheLoadItemsOnce)
{
    const QList<ItemDevolucao> itens = PedidoPD(db, 1, 9, 50);
    ASSERT_EQ(itens.size(), 2); // not once more for company 2's product 10
    EXPECT_EQ(itens[0].codProd, u"10"_s);
    EXPECT_DOUBLE_EQ(itens[0].qtdPedido, 10);
}

TEST_F(DevolucaoPedidoTest, AReturnRewritesTheItem)
{
    // One typed quantity and the state expected after the save: what stays on the item, what the
    // item records as returned, the stock at the receiving branch and the lots that took goods
    // back.
    struct Case {
        QString typed;
        bool refused;
        bool itemLeft;
        double qtd;
        double devol;
        double stock;
        QStringList lots;
    };
    // Lots are refilled in order, each up to what it gave: a return of 5 puts 4 into lot 71 and 1
    // into lot 72. Returning all 10 removes the item, so qtd and devol are 0 there. More than the
    // 10 sold is refused.
    const QList<Case> cases{
        {u"2,5"_s, false, true, 7.5, 2.5, 2.5, {u"LOTE 71 2.5"_s}},
        {u"2,5004"_s, false, true, 7.5, 2.5, 2.5, {u"LOTE 71 2.5"_s}}, // the rounded one
        {u"5"_s, false, true, 5, 5, 5, {u"LOTE 71 4"_s, u"LOTE 72 1"_s}},
        {u"10"_s, false, false, 0, 0, 10, {u"LOTE 71 4"_s, u"LOTE 72 6"_s}},
        {u"11"_s, true, true, 10, 0, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // The case before may have changed or deleted item 1, so each case starts from a new row
        // of ten units.
        db.exec(u"DELETE FROM PV_PED_ITEM WHERE COD_PED = 50 AND ITEM = 1"_s);
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, VR_UNIT,"
                " DESCONTO, VR_TOTAL, VR_CUSTO, COMISSAO) VALUES"
                " (1, 50, 1, '10', 'FD', 10, 10, 0, 100, 6, 2)"_s);
        // Emptied so that the stock read below comes from this case alone.
        db.exec(u"DELETE FROM CE_ESTOQUEFILIAL"_s);
        db.exec(u"DELETE FROM CE_MOVIMENTO_ESTOQUE"_s);
        resetLots();
        // The order's sale posting to the allowance statement, which a return withdraws.
        db.exec(u"DELETE FROM VD_VBEXTRATO"_s);
        payables::CadastraVerbaBasica(db, 1);
        // Posted for item 1 of order 50. An accepted return must remove it; a refused one must
        // leave it.
        db.exec(u"INSERT INTO VD_VBEXTRATO (COD_EMP, SEQ, COD_VEND, COD_EVTO, TIPO, DATA, STATUS,"
                " ORIGEM, VLR_MOVTO, COD_PEDVDA, ITEM) VALUES"
                " (1, 101, 3, 1, 'E', ?, '0', '0', 4, 50, 1)"_s,
                {QDate(2026, 12, 10)});
        const QList<ItemDevolucao> itens = grade(c.typed);
        if (c.refused) {
            EXPECT_THROW(GravarDevolucaoPD(db, 1, 50, 2, itens, u"ANA"_s), Error);
        } else {
            const TotaisDevolucao tot = GravarDevolucaoPD(db, 1, 50, 2, itens, u"ANA"_s);
            // The gross is the order's value before the return, 100 + 50, whatever quantity comes
            // back.
            EXPECT_DOUBLE_EQ(tot.totalBruto, 150);
            // A devol of 0 among the accepted cases is the full return, whose row is gone; its
            // value is 10 x 10 = 100.
            EXPECT_DOUBLE_EQ(tot.valorDevolucao, c.devol > 0 ? c.devol * 10 : 100);
        }
        QSqlQuery q = db.exec(u"SELECT QTD, QTD_DEVOL, VR_TOTAL, OBS_DEVOL FROM PV_PED_ITEM"
                              " WHERE COD_EMP = 1 AND COD_PED = 50 AND ITEM = 1"_s);
        // A full return deletes the item's row instead of leaving it with a quantity of 0.
        ASSERT_EQ(q.next(), c.itemLeft);
        if (c.itemLeft) {
            EXPECT_DOUBLE_EQ(q.value(0).toDouble(), c.qtd);
            EXPECT_DOUBLE_EQ(q.value(1).toDouble(), c.devol);
            EXPECT_DOUBLE_EQ(q.value(2).toDouble(), c.qtd * 10);
            if (!c.refused) {
                // The observation was typed in lower case and is stored in capitals.
                EXPECT_EQ(q.value(3).toString(), u"AVARIA"_s);
            }
        }
        // The goods enter the stock of branch 2, which received them, not of branch 1, which owns
        // the order.
        EXPECT_DOUBLE_EQ(num(u"SELECT COALESCE(SUM(ESTOQUE), 0) FROM CE_ESTOQUEFILIAL WHERE"
                             " COD_EMP = 1 AND COD_FIL = 2 AND COD_PROD = 10"_s),
                         c.stock);
        // Company 2 has its own product 10, whose stock must not move.
        EXPECT_DOUBLE_EQ(num(u"SELECT COALESCE(SUM(ESTOQUE), 0) FROM CE_ESTOQUEFILIAL WHERE"
                             " COD_EMP = 2"_s),
                         0);
        EXPECT_EQ(num(u"SELECT COUNT(*) FROM VD_VBEXTRATO"_s), c.refused ? 1 : 0);
        EXPECT_EQ(lotsTakenBack(), c.lots);
    }
}

// The item's observation is kept whole up to its column's 50 characters; a longer one (a
// lower-case "ß" is two capitals) is refused with the item named, and nothing is written.
TEST_F(DevolucaoPedidoTest, AnObservationIsKeptWholeOrRefusedNeverCut)
{
    QList<ItemDevolucao> longa = grade(u"2"_s);
    // This is 50 characters as typed, but the capitals of "ß" are "SS", so 51 would be stored. The
    // length must be checked after the conversion.
    longa[0].obsDevolucao = QString(49, u'a') + u"ß"_s;
    try {
        GravarDevolucaoPD(db, 1, 50, 2, longa, u"ANA"_s);
        ADD_FAILURE() << "an observation longer than its column was taken";
    } catch (const Error &e) {
        EXPECT_EQ(errorMessage(e),
                  u"O campo Observação do item 1 aceita até 50 caracteres (informados 51)."_s);
    }
    // The quantity is still the original 10, so the refusal came without the return of 2 being
    // kept.
    EXPECT_DOUBLE_EQ(num(u"SELECT QTD FROM PV_PED_ITEM WHERE COD_PED = 50 AND ITEM = 1"_s), 10);

    QList<ItemDevolucao> cheia = grade(u"2"_s);
    // Exactly at the limit: 50 letters that stay 50 in capitals are accepted and read back
    // complete.
    cheia[0].obsDevolucao = QString(50, u'b');
    GravarDevolucaoPD(db, 1, 50, 2, cheia, u"ANA"_s);
    EXPECT_EQ(db.scalar(u"SELECT OBS_DEVOL FROM PV_PED_ITEM WHERE COD_PED = 50 AND ITEM = 1"_s)
                  .toString(),
              QString(50, u'B'));
}

TEST_F(DevolucaoPedidoTest, TheHeaderTitleAndInstalmentsFollowTheNetInCents)
{
    // The whole of item 2 comes back: 100,00 left over three instalments.
    GravarDevolucaoPD(db, 1, 50, 2, grade(QString(), u"5"_s), u"ANA"_s);
    QSqlQuery q = db.exec(u"SELECT VR_PAR FROM CR_PARCELAS WHERE COD_EMP = 1 AND TITULO = 50"
                          " ORDER BY PARCELA"_s);
    QList<double> parcelas;
    while (q.next())
        parcelas << q.value(0).toDouble();
    // The last instalment takes the cents left by rounding: 100 / 3 gives 33.33 twice, and 100 -
    // 66.66 = 33.34.
    EXPECT_EQ(parcelas, (QList<double>{33.33, 33.33, 33.34}));
    // Under the order's own branch 1, though the goods came back to branch 2.
    EXPECT_DOUBLE_EQ(num(u"SELECT VR_PEDIDO FROM PV_PEDIDO WHERE COD_PED = 50"_s), 100);
    // Only item 1 is left: ten units at a cost of 6 make 60, and its 2 % commission on 100 makes
    // 2.
    EXPECT_DOUBLE_EQ(num(u"SELECT VR_CUSTO FROM PV_PEDIDO WHERE COD_PED = 50"_s), 60);
    EXPECT_DOUBLE_EQ(num(u"SELECT VR_COMISSAO FROM PV_PEDIDO WHERE COD_PED = 50"_s), 2);
    EXPECT_DOUBLE_EQ(num(u"SELECT VALOR FROM CR_TITULO WHERE TITULO = 50"_s), 100);

    // With the rate of the discounted sale switched on, item 1 pays 5 %.
    db.exec(u"UPDATE VD_PARAMETRO SET HAB_NEGOCCMS_VDRDESC = 'S'"_s);
    // Nothing is returned this time, yet the save works out the header's totals again, which is
    // how the new rate reaches VR_COMISSAO: 5 % of 100. Item 2 went back whole before, so grade()
    // has only item 1 to hand over.
    GravarDevolucaoPD(db, 1, 50, 2, grade(QString()), u"ANA"_s);
    EXPECT_DOUBLE_EQ(num(u"SELECT VR_COMISSAO FROM PV_PEDIDO WHERE COD_PED = 50"_s), 5);
}

TEST_F(DevolucaoPedidoTest, AnOrderWithoutInstalmentsIsRewrittenAll)
{
    // Leaves no instalments to spread the net over; the header's title must still follow it.
    db.exec(u"DELETE FROM CR_PARCELAS"_s);
    const TotaisDevolucao tot = GravarDevolucaoPD(db, 1, 50, 2, grade(u"4"_s), u"ANA"_s);
    // Six of the ten units stay on item 1, so 60 + 50 = 110.
    EXPECT_DOUBLE_EQ(tot.liquido, 110);
    EXPECT_DOUBLE_EQ(num(u"SELECT VALOR FROM CR_TITULO WHERE TITULO = 50"_s), 110);
}

TEST_F(DevolucaoPedidoTest, AFailingStepLeavesTheOrderAsItWas)
{
    // Makes changes to the lot table fail, so the save breaks in one of its steps and not in the
    // checks on its input.
    tarvo::testing::FalhaAoGravar falha(db, u"CE_LOTEVALIDADE"_s, u"falhou"_s,
                                        tarvo::testing::FalhaAoGravar::Altera);
    EXPECT_THROW(GravarDevolucaoPD(db, 1, 50, 2, grade(u"3"_s), u"ANA"_s), Error);
    falha.encerra();
    // Lots, item, stock and header are each read, because a step saved outside the common
    // transaction would show in just one of them.
    EXPECT_TRUE(lotsTakenBack().isEmpty());
    EXPECT_DOUBLE_EQ(num(u"SELECT QTD FROM PV_PED_ITEM WHERE COD_PED = 50 AND ITEM = 1"_s), 10);
    EXPECT_DOUBLE_EQ(num(u"SELECT COALESCE(SUM(ESTOQUE), 0) FROM CE_ESTOQUEFILIAL"_s), 0);
    EXPECT_DOUBLE_EQ(num(u"SELECT VR_PEDIDO FROM PV_PEDIDO WHERE COD_PED = 50"_s), 150);
}

// Two desks returning the same item from the same dialog contents: one return is saved, the
// other is refused and leaves nothing, so the goods come back once.
TEST_F(DevolucaoPedidoTest, TwoDesksReturningTheSameItemReturnItOnce)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "two connections race on PostgreSQL";
    // Read once, before the race, so both desks send the same quantity of 10. The desk that comes
    // second finds 8 on the order and is refused.
    const QList<ItemDevolucao> itens = grade(u"2"_s);
    // Atomic because the callbacks of both desks count in them.
    std::atomic<int> gravadas{0};
    std::atomic<int> recusadas{0};
    tarvo::testing::onTwoWorkstations(t, u"devolucao"_s, [&](int, db::Database &conexao) {
        try {
            GravarDevolucaoPD(conexao, 1, 50, 2, itens, u"ANA"_s);
            ++gravadas;
        } catch (const Error &e) {
            // Checks the text too, so that a deadlock or another database error does not pass for
            // the expected refusal.
            EXPECT_EQ(e.message(), u"O item 1 do pedido 50 foi alterado em outra estação. "
                                   "Consulte o pedido novamente."_s);
            ++recusadas;
        }
    });
    EXPECT_EQ(gravadas.load(), 1);
    EXPECT_EQ(recusadas.load(), 1);
    EXPECT_DOUBLE_EQ(num(u"SELECT QTD FROM PV_PED_ITEM WHERE COD_PED = 50 AND ITEM = 1"_s), 8);
    // Two returns that both went through would leave 4 in stock and 6 on the item.
    EXPECT_DOUBLE_EQ(num(u"SELECT COALESCE(SUM(ESTOQUE), 0) FROM CE_ESTOQUEFILIAL"_s), 2);
}

// Two desks returning goods of two orders over the same products, their items in opposite
// order: the stock rows are taken in code order before any moves, so neither deadlocks.
TEST_F(DevolucaoPedidoTest, ReturnsOverTheSameProductsInOppositeOrderNeverDeadlock)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SITUACAO, VR_PEDIDO)"
            " VALUES (1, 51, 1, 7, 'F', 150)"_s);
    // Order 51 mirrors order 50: its first item is product 11 and its second product 10, so saving
    // in item order would lock the two stock rows in opposite orders.
    db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, VR_UNIT,"
            " DESCONTO, VR_TOTAL, VR_CUSTO, COMISSAO) VALUES"
            " (1, 51, 1, '11', 'FD', 5, 10, 0, 50, 6, 2), (1, 51, 2, '10', 'FD', 10, 10, 0, 100,"
            " 6, 2)"_s);
    // Several rounds give the two desks more chances to overlap. The number must stay below 5, the
    // smaller item's quantity, or the last return would take the whole item and delete its row.
    constexpr int rounds = 4;
    const struct {
        int order;
        int item, other;
        const char *product, *otherProduct;
    } desks[] = {{50, 1, 2, "10", "11"}, {51, 1, 2, "11", "10"}};
    tarvo::testing::onTwoWorkstations(t, u"devolucao"_s, [&](int desk, db::Database &conexao) {
        const auto &d = desks[desk];
        for (int i = 0; i < rounds; ++i) {
            // The first item of order 50 holds 10 and the second 5; order 51 the other way.
            const double first = desk == 0 ? 10 - i : 5 - i;
            const double second = desk == 0 ? 5 - i : 10 - i;
            // Filled by hand, because order 51 is on no load from which PedidoPD could read it.
            QList<ItemDevolucao> itens(2);
            itens[0].item = d.item;
            itens[0].codProd = QString::fromLatin1(d.product);
            // Must match what the order holds in this round, or the save would be refused as
            // changed elsewhere. In the last round, i = 3, desk 0 sends 7 and 2.
            itens[0].qtdPedido = first;
            itens[0].qtdDevolvida = u"1"_s;
            itens[1].item = d.other;
            itens[1].codProd = QString::fromLatin1(d.otherProduct);
            itens[1].qtdPedido = second;
            itens[1].qtdDevolvida = u"1"_s;
            GravarDevolucaoPD(conexao, 1, d.order, 2, itens, u"ANA"_s);
        }
    });
    // Each desk returns one unit of each product per round, so both products end with 2 x 4 = 8 at
    // branch 2. A lost update would leave fewer.
    for (const int product : {10, 11})
        EXPECT_DOUBLE_EQ(num(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND"
                             " COD_FIL = 2 AND COD_PROD = ?"_s,
                             {product}),
                         2 * rounds)
            << product;
    // Order 51's item of ten gave back one unit in each of the four rounds, which leaves 6.
    EXPECT_DOUBLE_EQ(num(u"SELECT QTD FROM PV_PED_ITEM WHERE COD_PED = 51 AND ITEM = 2"_s),
                     10 - rounds);
}

} // namespace
