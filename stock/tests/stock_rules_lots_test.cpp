/*
 * Checks how an order item's quantity is spread over a product's lots and later given back,
 * against a real test database. A distribution takes the lots still valid on the server's day in
 * validity order, then the expired ones, and books what is still lacking as a negative quantity on
 * a negative lot of the same company, branch and product. Each portion leaves a numbered link row
 * of the order, and reversal works from those links, so it has to run before they are deleted. The
 * tests build a Fixture, call the stock routines on its connection and compare links and balances.
 * Some also force a failing insert inside a transaction or, on PostgreSQL, let two connections
 * compete for the same rows.
 */
#include "stock/lot_rules.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/row_set.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"
#include "sales/sales_schema.h"
#include "stock/lot_routines.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <atomic>
#include <chrono>
#include <thread>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

constexpr int kCompany = 1;
constexpr int kBranch = 1;
constexpr int kProduct = 50;
constexpr int kOrder = 900;

struct Fixture {
    TestDatabase t{{app::registerAppSchema, sales::registerSalesSchema, registerStockSchema}};
    db::Database &db() { return t.db(); }

    // Validities are judged against the server's day: one fixed before kSoon, so that the
    // lots' order does not change with the day the tests run.
    Fixture() { db().setFixedClock(QDateTime(QDate(2026, 12, 15), QTime(10, 0))); }

    // A lot of the product in the branch; lots expiring first are taken first.
    void lot(int id, double balance, const QDate &validity, int company = kCompany,
             int branch = kBranch, int product = kProduct)
    {
        // The lot number is derived from the id (lot 1 is number 100) so that a test can tell
        // which of the two a column holds. SLD_INICIAL and SLD_FINAL both start at the balance
        // with nothing in SAIDAS, and a lot made with balance 0 therefore counts as a negative lot
        // in these tests.
        db().exec(u"INSERT INTO CE_LOTEVALIDADE (ID_LOTEVALIDADE, COD_EMP, COD_FIL, COD_PROD,"
                  " NUM_LOTE, DT_VALIDADE, SLD_INICIAL, SAIDAS, SLD_FINAL) VALUES"
                  " (?, ?, ?, ?, ?, ?, ?, 0, ?)"_s,
                  {id, company, branch, product, id * 100, validity, balance, balance});
    }
    double balance(int lotId)
    {
        return db()
            .scalar(u"SELECT SLD_FINAL FROM CE_LOTEVALIDADE WHERE ID_LOTEVALIDADE = ?"_s, {lotId})
            .toDouble();
    }
    // "link number:lot id:quantity:kind" of the order, in link order.
    QStringList links()
    {
        QStringList out;
        // NUM_LOTE of the link table holds the lot's id, not its printed number: lot 1, numbered
        // 100, shows as 1 here. Whole quantities print without decimals, so 4.0 appears as 4 in
        // the expected strings.
        QSqlQuery q = db().exec(u"SELECT ITEM, NUM_LOTE, QTD_UTILIZ_LOTE, TIPO_INCLUSAO FROM"
                                " PV_PED_ITEM_LOTVAL WHERE COD_EMP = ? AND COD_PED = ?"
                                " ORDER BY ITEM, NUM_LOTE"_s,
                                {kCompany, kOrder});
        while (q.next())
            out << u"%1:%2:%3:%4"_s.arg(q.value(0).toInt())
                       .arg(q.value(1).toInt())
                       .arg(q.value(2).toDouble())
                       .arg(q.value(3).toString());
        return out;
    }
    // A negative lot is recognised by its initial balance, not its final one: an ordinary lot used
    // up to 0 keeps a positive SLD_INICIAL and is not counted. The count spans companies, branches
    // and products.
    int negativeLots()
    {
        return db()
            .scalar(u"SELECT COUNT(*) FROM CE_LOTEVALIDADE WHERE SLD_INICIAL <= 0"_s)
            .toInt();
    }
};

// Both still valid on the fixture's server day.
const QDate kSoon(2027, 1, 10);
const QDate kLater(2027, 6, 30);

} // namespace

TEST(StockRulesLots, TenOverLotsOfFourAndEightTakesTheFirstWholeAndSixOfTheSecond)
{
    Fixture f;
    f.lot(1, 4, kSoon);
    f.lot(2, 8, kLater);
    DistribuiItemPedidoLotesValidade(f.db(), kCompany, kBranch, kProduct, kOrder, 1, 10);
    // Lot 1 gives its whole 4, leaving 10 - 4 = 6 to come from lot 2, which keeps 8 - 6 = 2. Both
    // links belong to one order item but get consecutive link numbers.
    EXPECT_EQ(f.links(), (QStringList{u"1:1:4:A"_s, u"2:2:6:A"_s}));
    EXPECT_DOUBLE_EQ(f.balance(1), 0);
    EXPECT_DOUBLE_EQ(f.balance(2), 2);
    EXPECT_EQ(f.negativeLots(), 0);
}

TEST(StockRulesLots, LotsAreTakenInValidityOrderAndOneLotEqualToTheQuantityIsUsedUp)
{
    Fixture f;
    // The later lot has the lower id and is inserted first, so an order by id or by insertion
    // would pick lot 7 and fail the test.
    f.lot(7, 10, kLater);
    f.lot(8, 10, kSoon);
    DistribuiItemPedidoLotesValidade(f.db(), kCompany, kBranch, kProduct, kOrder, 1, 10);
    // Lot 8 covers the 10 exactly, so the loop over the lots has to stop there: no zero-quantity
    // link on lot 7 and no negative lot.
    EXPECT_EQ(f.links(), (QStringList{u"1:8:10:A"_s}));
    EXPECT_DOUBLE_EQ(f.balance(8), 0);
    EXPECT_DOUBLE_EQ(f.balance(7), 10);
    EXPECT_EQ(f.negativeLots(), 0);
    EXPECT_DOUBLE_EQ(
        f.db().scalar(u"SELECT SAIDAS FROM CE_LOTEVALIDADE WHERE ID_LOTEVALIDADE = 8"_s).toDouble(),
        10);
}

TEST(StockRulesLots, TenOverThreeAndTwoBooksMinusFiveOnANewNegativeLotAndReversalGivesBack)
{
    Fixture f;
    f.lot(1, 3, kSoon);
    f.lot(2, 2, kLater);
    DistribuiItemPedidoLotesValidade(f.db(), kCompany, kBranch, kProduct, kOrder, 1, 10);
    const int negative = ExisteLoteValidadeNegativo(f.db(), kCompany, kBranch, kProduct);
    // An id above 2 shows that a new lot was created rather than one of the two ordinary lots
    // being driven below zero.
    ASSERT_GT(negative, 2);
    // 10 - 3 - 2 leaves 5, linked with a minus sign. That sign is what later marks the link as one
    // on a negative lot when it is reversed.
    EXPECT_EQ(f.links(), (QStringList{u"1:1:3:A"_s, u"2:2:2:A"_s, u"3:%1:-5:A"_s.arg(negative)}));
    QSqlQuery q = f.db().exec(u"SELECT SLD_INICIAL, SAIDAS, SLD_FINAL, NUM_LOTE, COD_EMP, COD_FIL,"
                              " COD_PROD FROM CE_LOTEVALIDADE WHERE ID_LOTEVALIDADE = ?"_s,
                              {negative});
    ASSERT_TRUE(q.next());
    // The new lot starts at 0 and books the shortfall as an outgoing quantity, so its final
    // balance is 0 - 5 = -5.
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 0);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 5);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), -5);
    // The number follows the machine's current date, not the clock fixed by the fixture, which
    // governs the validity check.
    EXPECT_EQ(q.value(3).toInt(), numeroLoteNegativo(QDate::currentDate()));
    EXPECT_EQ(q.value(4).toInt(), kCompany);
    EXPECT_EQ(q.value(5).toInt(), kBranch);
    EXPECT_EQ(q.value(6).toInt(), kProduct);
    // Ends the read before the same connection goes on to write to the table it came from.
    q.finish();

    // The order is changed: every link goes back, the automatic ones are deleted.
    EstornaLotesValidadePedido(f.db(), kCompany, kOrder);
    // Has to follow the reversal: an order without links reverses nothing, so deleting first would
    // leave the balances reduced.
    ExcluiLotesValidadeAutomaticosPedido(f.db(), kCompany, kOrder);
    EXPECT_DOUBLE_EQ(f.balance(1), 3);
    EXPECT_DOUBLE_EQ(f.balance(2), 2);
    // The negative lot's row stays after the reversal, with balance and outgoing quantity back at
    // 0, ready for a later shortfall.
    EXPECT_DOUBLE_EQ(f.balance(negative), 0);
    EXPECT_DOUBLE_EQ(
        f.db()
            .scalar(u"SELECT SAIDAS FROM CE_LOTEVALIDADE WHERE ID_LOTEVALIDADE = ?"_s, {negative})
            .toDouble(),
        0);
    EXPECT_TRUE(f.links().isEmpty());
}

TEST(StockRulesLots, ReversalOfANegativeLinkPassesNegativoS)
{
    Fixture f;
    f.lot(1, 0, kSoon);
    // Builds by hand the state a shortfall of 5 leaves behind: initial 0, outgoing 5, final -5.
    f.db().exec(
        u"UPDATE CE_LOTEVALIDADE SET SAIDAS = 5, SLD_FINAL = -5 WHERE ID_LOTEVALIDADE = 1"_s);
    // The links are written in descending number and with mixed kinds, so the reversal's order and
    // the later deletion by kind can both be told apart from insertion order.
    InsereItemPedidoLoteValidade(f.db(), kCompany, kProduct, kOrder, 4, 1, -5, u"A"_s);
    InsereItemPedidoLoteValidade(f.db(), kCompany, kProduct, kOrder, 1, 1, 0, u"M"_s);

    db::StatementRecorder recorder;
    // The recorder is attached after the setup so that it holds just the reversal's statements,
    // and detached again because the database keeps a pointer to this local object.
    f.db().setStatementRecorder(&recorder);
    EstornaLotesValidadePedido(f.db(), kCompany, kOrder);
    f.db().setStatementRecorder(nullptr);

    // One reversal per link of lot 1: link 1 (quantity 0) first, then the negative link 4.
    int reversals = 0;
    for (const db::RecordedStatement &st : recorder.statements())
        if (st.sql.startsWith(u"UPDATE CE_LOTEVALIDADE SET SAIDAS = COALESCE(SAIDAS, 0) - ?"_s)) {
            // A statement run twice with different values may be recorded once, so runs is added
            // up instead of counting records.
            reversals += st.runs;
            EXPECT_EQ(st.firstValues.value(2).toInt(), 1);
        }
    EXPECT_EQ(reversals, 2);
    // The negative link's 5 came off the negative lot ('S'): with 'N' it would stand at -10.
    EXPECT_DOUBLE_EQ(f.balance(1), 0);
    EXPECT_DOUBLE_EQ(
        f.db().scalar(u"SELECT SAIDAS FROM CE_LOTEVALIDADE WHERE ID_LOTEVALIDADE = 1"_s).toDouble(),
        0);

    // The manual link stays after the automatic ones are deleted.
    ExcluiLotesValidadeAutomaticosPedido(f.db(), kCompany, kOrder);
    EXPECT_EQ(f.links(), (QStringList{u"1:1:0:M"_s}));
}

TEST(StockRulesLots, WithoutLotsTheWholeQuantityGoesToTheBranchsNegativeLotReusedAfterwards)
{
    Fixture f;
    // Negative lots of another branch, another company and the master product never receive it.
    f.lot(10, 0, kSoon, kCompany, 2, kProduct);
    f.lot(11, 0, kSoon, 2, kBranch, kProduct);
    f.lot(12, 0, kSoon, kCompany, kBranch, 49);

    DistribuiItemPedidoLotesValidade(f.db(), kCompany, kBranch, kProduct, kOrder, 1, 4);
    const int negative = ExisteLoteValidadeNegativo(f.db(), kCompany, kBranch, kProduct);
    // The highest existing id is 12, so the new lot gets 13, even though lots 10 to 12 belong to
    // other branches, companies or products.
    EXPECT_EQ(negative, 13);
    DistribuiItemPedidoLotesValidade(f.db(), kCompany, kBranch, kProduct, kOrder, 2, 1.5);
    EXPECT_EQ(f.links(), (QStringList{u"1:13:-4:A"_s, u"2:13:-1.5:A"_s}));
    // The second item finds lot 13 and adds to it: -4 - 1.5 = -5.5, while each item keeps its own
    // link.
    EXPECT_DOUBLE_EQ(f.balance(13), -5.5);
    for (int other : {10, 11, 12})
        EXPECT_DOUBLE_EQ(f.balance(other), 0);
    // Lots 10, 11 and 12 plus the single new one: the second shortfall created no further lot.
    EXPECT_EQ(f.negativeLots(), 4);
}

TEST(StockRulesLots, AFailedNegativeBookingRaisesSoTheOrderSaveRollsBack)
{
    Fixture f;
    f.lot(1, 3, kSoon);
    // Installed after the fixture's own lot is inserted, because from here on inserts into the lot
    // table fail. Updates still work, so the distribution gets as far as taking the 3 from lot 1
    // before the negative lot for the other 7 is refused.
    auto falha = std::make_unique<tarvo::testing::FalhaAoGravar>(
        f.db(), u"CE_LOTEVALIDADE"_s, u"disco cheio"_s, tarvo::testing::FalhaAoGravar::Insere);
    try {
        // The transaction is the caller's, as in an order save. Leaving the try block by the
        // exception destroys it without a commit, which undoes the link and the balance already
        // written.
        db::Transaction save(f.db());
        DistribuiItemPedidoLotesValidade(f.db(), kCompany, kBranch, kProduct, kOrder, 1, 10);
        save.commit();
        ADD_FAILURE() << "the distribution went on";
    } catch (const Error &e) {
        // Only the start is compared, since the database's own error text follows and differs
        // between engines.
        EXPECT_TRUE(e.message().startsWith(
            u"Falha na inserção de lote de validade negativo - Msg Orig: "_s))
            << e.message().toStdString();
    }
    falha.reset();
    // Rolled back whole: the lot keeps its balance and the order has no link.
    EXPECT_DOUBLE_EQ(f.balance(1), 3);
    EXPECT_TRUE(f.links().isEmpty());
}

TEST(StockRulesLots, LinkNumbersCountingAndDeletion)
{
    Fixture f;
    // Numbering starts at 1 for an order that has no links yet.
    EXPECT_EQ(ProximoItemLoteValidadePedido(f.db(), kCompany, kOrder), 1);
    EXPECT_EQ(ContaLotesValidadePedido(f.db(), kCompany, kOrder), 0);
    // An order without links: reversal and deletion do nothing.
    EXPECT_NO_THROW(EstornaLotesValidadePedido(f.db(), kCompany, kOrder));
    EXPECT_NO_THROW(ExcluiLotesValidadeAutomaticosPedido(f.db(), kCompany, kOrder));

    // No lot rows exist in this test, so inserting a link does not look the lot up or move its
    // balance. Two links may share number 3 as long as they name different lots.
    InsereItemPedidoLoteValidade(f.db(), kCompany, kProduct, kOrder, 3, 1, 2, u"M"_s);
    InsereItemPedidoLoteValidade(f.db(), kCompany, kProduct, kOrder, 3, 2, 1, u"M"_s);
    InsereItemPedidoLoteValidade(f.db(), kCompany, kProduct, kOrder + 1, 8, 2, 1, u"A"_s);
    // The next number is the highest plus one, not the count plus one: two links numbered 3 give
    // 4. Link 8 belongs to the next order and does not raise it.
    EXPECT_EQ(ProximoItemLoteValidadePedido(f.db(), kCompany, kOrder), 4);
    EXPECT_EQ(ContaVinculosItemLoteValidade(f.db(), kCompany, kOrder, kProduct, 3), 2);
    db::RowSet rows;
    EXPECT_EQ(ContaLotesValidadePedido(f.db(), kCompany, kOrder, &rows), 2);
    // Rows are numbered from 0, so row 1 is the second link, the one on lot 2.
    EXPECT_EQ(rows.value(1, u"NUM_LOTE"_s).toInt(), 2);
    ExcluiVinculosItemLoteValidade(f.db(), kCompany, kOrder, kProduct, 3);
    EXPECT_EQ(ContaLotesValidadePedido(f.db(), kCompany, kOrder), 0);
    // The other order's link on the same product and lot 2 outlives the deletion.
    EXPECT_EQ(ContaLotesValidadePedido(f.db(), kCompany, kOrder + 1), 1);
}

// A link's kind is one character: kept trimmed, a longer one refused naming it, never cut to
// its first letter.
TEST(StockRulesLots, ALinkKindLongerThanItsColumnIsRefusedNotCut)
{
    Fixture f;
    // The blanks around the letter are removed before the length is checked, so this is stored as
    // M.
    InsereItemPedidoLoteValidade(f.db(), kCompany, kProduct, kOrder, 1, 1, 2, u" M "_s);
    try {
        InsereItemPedidoLoteValidade(f.db(), kCompany, kProduct, kOrder, 2, 1, 2, u"AM"_s);
        ADD_FAILURE() << "a kind of two characters was written";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"O campo Tipo de inclusão aceita até 1 caractere (informados 2)."_s);
    }
    // The refused link left nothing behind; just the trimmed one exists.
    EXPECT_EQ(f.links(), QStringList{u"1:1:2:M"_s});
}

TEST(StockRulesLots, LotPostingsOfAnUnknownLotAreRefused)
{
    Fixture f;
    f.lot(1, 3, kSoon);
    // Lot 1 exists, but in branch 1, and is addressed here under branch 2. An update that touches
    // no row has to raise, or a posting would vanish without notice.
    EXPECT_THROW(AtualizaSaldoLoteValidade(f.db(), kCompany, 2, kProduct, 1, 1), Error);
    // Id 99 matches no lot at all.
    EXPECT_THROW(AtualizaLoteValidadeNegativo(f.db(), kCompany, kBranch, kProduct, 99, -1), Error);
    EXPECT_DOUBLE_EQ(f.balance(1), 3);
    db::RowSet lots;
    EXPECT_EQ(ConsultaLotesValidade(f.db(), kCompany, kBranch, kProduct, &lots), 1);
    EXPECT_EQ(lots.value(0, u"NUM_LOTE"_s).toInt(), 100);
}

TEST(StockRulesLots, NegativeLotNumberIsTheDateWithoutLeadingZero)
{
    // Day, two-digit month and four-digit year are joined into an integer: 5, 01 and 2026 give
    // 5012026. The largest day, 31, still fits a 32-bit int.
    EXPECT_EQ(numeroLoteNegativo(QDate(2026, 1, 5)), 5012026);
    EXPECT_EQ(numeroLoteNegativo(QDate(2026, 12, 31)), 31122026);
}

TEST(StockRulesLots, ValidLotsServeBeforeExpiredOnesAndALotIsValidThroughItsDay)
{
    struct Case {
        const char *name;
        QList<std::pair<int, QDate>> lots; // id and validity, each lot holding 10
        double quantity;
        QStringList links;
    };
    // A fixed day in place of the real one, so that the offsets below place each lot before, on or
    // after it whenever the tests run.
    const QDate today(2027, 3, 1);
    const QList<Case> cases{
        {"expired lot left while a valid one serves",
         {{1, today.addDays(-1)}, {2, today.addDays(90)}},
         5,
         {u"1:2:5:A"_s}},
        {"expired lot taken only for what the valid ones lack",
         {{1, today.addDays(-30)}, {2, today.addDays(-1)}, {3, today.addDays(90)}},
         25,
         {u"1:3:10:A"_s, u"2:1:10:A"_s, u"3:2:5:A"_s}},
        {"a lot expiring today is still valid",
         {{1, today.addDays(30)}, {2, today}},
         4,
         {u"1:2:4:A"_s}},
        {"a lot without validity after the dated ones",
         {{1, QDate()}, {2, today.addDays(365)}},
         12,
         {u"1:2:10:A"_s, u"2:1:2:A"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new database for each case, since lot ids and the order number repeat from case to
        // case.
        Fixture f;
        // Replaces the December 2026 clock set by the constructor; without it the lots dated just
        // before this day would still be valid.
        f.db().setFixedClock(QDateTime(today, QTime(10, 0)));
        for (const auto &[id, validity] : c.lots)
            f.lot(id, 10, validity);
        DistribuiItemPedidoLotesValidade(f.db(), kCompany, kBranch, kProduct, kOrder, 1,
                                         c.quantity);
        // In the second case the valid lot 3 serves first with 10, then the expired lots 1 and 2
        // follow by validity with 10 and the last 5.
        EXPECT_EQ(f.links(), c.links);
        EXPECT_EQ(f.negativeLots(), 0);
    }
}

TEST(StockRulesLots, ARemainderBelowAThousandthMakesNoLinkAndNoNegativeLot)
{
    Fixture f;
    f.lot(1, 1.0, kSoon);
    f.lot(2, 0.1, kLater);
    // In binary floating point 1.1 - 1.0 - 0.1 does not come out at exactly 0 but leaves about
    // 8e-17. Without a threshold that residue would be booked as a third link on a negative lot.
    DistribuiItemPedidoLotesValidade(f.db(), kCompany, kBranch, kProduct, kOrder, 1, 1.1);
    EXPECT_EQ(f.links(), (QStringList{u"1:1:1:A"_s, u"2:2:0.1:A"_s}));
    EXPECT_EQ(f.negativeLots(), 0);
    // Compared with a tolerance for the same reason: the subtraction may leave a tiny residue in
    // the balance.
    EXPECT_NEAR(f.balance(1), 0, 1e-9);
    EXPECT_NEAR(f.balance(2), 0, 1e-9);
}

TEST(StockRulesLots, TwoWorkstationsDistributingOverOneLotNeverTakeMoreThanItHolds)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Fixture f;
    f.lot(1, 10, kLater);

    // The first workstation takes the whole lot and keeps its transaction open.
    db::Transaction first(f.db());
    DistribuiItemPedidoLotesValidade(f.db(), kCompany, kBranch, kProduct, kOrder, 1, 10);

    // The second one read the lot while the first had not committed yet.
    std::atomic<int> secondPid{0};
    std::atomic<bool> secondDone{false};
    QString secondError;
    std::thread second([&] {
        try {
            // The thread opens its own connection: a Qt SQL connection may be used only in the
            // thread that made it, and a lock conflict needs two sessions.
            auto db = db::Database::open(f.t.settings(), u"segunda_estacao"_s);
            // Published before the distribution starts, so that the first thread can look this
            // session up while it is blocked.
            secondPid = db->backendId().toInt();
            db::Transaction tx(*db);
            DistribuiItemPedidoLotesValidade(*db, kCompany, kBranch, kProduct, kOrder + 1, 1, 10);
            tx.commit();
        } catch (const std::exception &e) {
            // An exception leaving the thread function would end the whole process, so it is
            // carried back as text and checked after the join.
            secondError = QString::fromUtf8(e.what());
        }
        secondDone = true;
    });
    // Commit only once the second workstation waits on the lot's lock.
    bool waiting = false;
    // Gives up after 400 rounds of 25 ms, about 10 seconds, or as soon as the second thread has
    // finished, so a lock that is not taken fails the test instead of hanging it.
    for (int i = 0; i < 400 && !waiting && !secondDone; ++i) {
        if (secondPid != 0)
            waiting = f.db()
                          .scalar(u"SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ? AND"
                                  " wait_event_type = 'Lock'"_s,
                                  {secondPid.load()})
                          .toInt() > 0;
        if (!waiting)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_TRUE(waiting) << "the second workstation never waited on the lot";
    // Must come before the join: the second thread waits for this commit, and joining first would
    // block both for good.
    first.commit();
    second.join();
    ASSERT_TRUE(secondError.isEmpty()) << secondError.toStdString();

    EXPECT_DOUBLE_EQ(f.balance(1), 0);
    EXPECT_EQ(f.links(), (QStringList{u"1:1:10:A"_s}));
    // The second order's whole quantity went to the negative lot.
    const int negative = ExisteLoteValidadeNegativo(f.db(), kCompany, kBranch, kProduct);
    ASSERT_GT(negative, 1);
    // After the wait the second workstation has to see the lot at 0, not the 10 it held before, so
    // its whole 10 is lacking.
    EXPECT_DOUBLE_EQ(f.balance(negative), -10);
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM_LOTVAL WHERE COD_PED = ? AND"
                          " NUM_LOTE = 1"_s,
                          {kOrder + 1})
                  .toInt(),
              0);
}

namespace {

// Every lot of the company: id, product, number and balances, in id order.
QStringList everyLot(db::Database &db)
{
    // One string per row lets two databases be compared whole in a single expectation, and a
    // difference prints as readable text.
    QStringList out;
    QSqlQuery q = db.exec(u"SELECT ID_LOTEVALIDADE, COD_FIL, COD_PROD, NUM_LOTE, SLD_INICIAL,"
                          " SAIDAS, SLD_FINAL FROM CE_LOTEVALIDADE ORDER BY ID_LOTEVALIDADE"_s);
    while (q.next())
        out << u"%1:%2:%3:%4:%5:%6:%7"_s.arg(q.value(0).toInt())
                   .arg(q.value(1).toInt())
                   .arg(q.value(2).toInt())
                   .arg(q.value(3).toInt())
                   .arg(q.value(4).toDouble())
                   .arg(q.value(5).toDouble())
                   .arg(q.value(6).toDouble());
    return out;
}

} // namespace

TEST(StockRulesLots, AnOrdersItemsInOneCallMoveTheLotsAsOneCallPerItem)
{
    // Product 50 over two lots and twice in the order, 51 without lots (a new negative lot,
    // met again), 52 with its negative lot already, 53 taking a lot whole.
    const QList<ItemLotesValidade> items{{kProduct, 1, 6},     {51, 2, 3}, {kProduct, 3, 7.5},
                                         {52, 4, 2},           {51, 5, 1}, {53, 6, 5},
                                         {kProduct, 7, 0.0004}};
    // Fills both databases identically, ids included, because the comparison covers ids. Lot 3 has
    // balance 0 and so serves as product 52's existing negative lot.
    const auto world = [](Fixture &f) {
        f.lot(1, 4, kSoon);
        f.lot(2, 8, kLater);
        f.lot(3, 0, kSoon, kCompany, kBranch, 52);
        f.lot(4, 5, kLater, kCompany, kBranch, 53);
        // Another branch's lot of the same product is never taken.
        f.lot(5, 9, kSoon, kCompany, 2, kProduct);
    };
    Fixture perItem;
    world(perItem);
    for (const ItemLotesValidade &i : items)
        DistribuiItemPedidoLotesValidade(perItem.db(), kCompany, kBranch, i.product, kOrder,
                                         i.orderItem, i.quantity);
    Fixture together;
    world(together);
    DistribuiItensPedidoLotesValidade(together.db(), kCompany, kBranch, kOrder, items);

    // Link numbers are compared too, so the single call has to number the links in item order,
    // without grouping the items by product.
    EXPECT_EQ(together.links(), perItem.links());
    EXPECT_EQ(everyLot(together.db()), everyLot(perItem.db()));
    // What both gave: lot 1 whole and 2 of lot 2 for the first item, the rest of lot 2 for the
    // third, 1.5 to a new negative lot; product 51's two shortfalls on one new negative lot.
    EXPECT_EQ(together.links(),
              (QStringList{u"1:1:4:A"_s, u"2:2:2:A"_s, u"3:6:-3:A"_s, u"4:2:6:A"_s, u"5:7:-1.5:A"_s,
                           u"6:3:-2:A"_s, u"7:6:-1:A"_s, u"8:4:5:A"_s}));
    // Product 51 lacked 3 and later 1, both on lot 6. Product 50's shortfall came between them and
    // got the next id, 7. The last item's 0.0004 lies below a thousandth and left no trace.
    EXPECT_DOUBLE_EQ(together.balance(6), -4);
    EXPECT_DOUBLE_EQ(together.balance(7), -1.5);
    EXPECT_DOUBLE_EQ(together.balance(5), 9);
}

TEST(StockRulesLots, AFailingItemOfTheOrderIsNamedByItsIndex)
{
    Fixture f;
    f.lot(1, 3, kSoon);
    auto falha = std::make_unique<tarvo::testing::FalhaAoGravar>(
        f.db(), u"CE_LOTEVALIDADE"_s, u"disco cheio"_s, tarvo::testing::FalhaAoGravar::Insere);
    try {
        db::Transaction save(f.db());
        // The first item takes 2 of the 3. The second finds 1, lacks 3 and needs a new negative
        // lot, whose insert fails.
        DistribuiItensPedidoLotesValidade(f.db(), kCompany, kBranch, kOrder,
                                          {{kProduct, 1, 2}, {kProduct, 2, 4}});
        save.commit();
        ADD_FAILURE() << "the distribution went on";
    } catch (const FalhaLotesValidadeItem &e) {
        // The index is the zero-based position in the list passed in, not the order item number,
        // which is 2 here.
        EXPECT_EQ(e.index(), 1);
        EXPECT_TRUE(e.message().startsWith(
            u"Falha na inserção de lote de validade negativo - Msg Orig: "_s))
            << e.message().toStdString();
    }
    falha.reset();
    // The first item's 2 is given back as well, although that item had succeeded.
    EXPECT_DOUBLE_EQ(f.balance(1), 3);
    EXPECT_TRUE(f.links().isEmpty());
}

TEST(StockRulesLots, TwoWorkstationsCreatingNegativeLotsAtOnceNeverShareAnId)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Fixture f;
    // Makes 1 the highest id in use. Two sessions that each took the highest id plus one without a
    // lock would both arrive at 2.
    f.lot(1, 0, kSoon, kCompany, kBranch, 49);

    // The first workstation reserves two ids for two new negative lots and stays open.
    db::Transaction first(f.db());
    DistribuiItensPedidoLotesValidade(f.db(), kCompany, kBranch, kOrder, {{60, 1, 1}, {61, 2, 2}});

    std::atomic<int> secondPid{0};
    std::atomic<bool> secondDone{false};
    QString secondError;
    std::thread second([&] {
        try {
            auto db = db::Database::open(f.t.settings(), u"segunda_estacao"_s);
            secondPid = db->backendId().toInt();
            db::Transaction tx(*db);
            // Product 62 comes twice, so three items need just two new lots.
            DistribuiItensPedidoLotesValidade(*db, kCompany, kBranch, kOrder + 1,
                                              {{62, 1, 3}, {63, 2, 4}, {62, 3, 1}});
            tx.commit();
        } catch (const std::exception &e) {
            secondError = QString::fromUtf8(e.what());
        }
        secondDone = true;
    });
    // Commit only once the second workstation waits on the counter's lock.
    bool waiting = false;
    for (int i = 0; i < 400 && !waiting && !secondDone; ++i) {
        if (secondPid != 0)
            waiting = f.db()
                          .scalar(u"SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ? AND"
                                  " wait_event_type = 'Lock'"_s,
                                  {secondPid.load()})
                          .toInt() > 0;
        if (!waiting)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_TRUE(waiting) << "the second workstation never waited on the counter";
    // Releases the ids' counter; the second thread can finish, and be joined, only after this.
    first.commit();
    second.join();
    ASSERT_TRUE(secondError.isEmpty()) << secondError.toStdString();

    // The seeded lot, two from the first workstation and two from the second.
    EXPECT_EQ(everyLot(f.db()).size(), 5);
    for (int product : {60, 61, 62, 63})
        EXPECT_GT(ExisteLoteValidadeNegativo(f.db(), kCompany, kBranch, product), 1) << product;
    // Ids follow the order of the reservations: 2 and 3 for the first workstation, 4 and 5 for the
    // one that waited.
    EXPECT_EQ(ExisteLoteValidadeNegativo(f.db(), kCompany, kBranch, 60), 2);
    EXPECT_EQ(ExisteLoteValidadeNegativo(f.db(), kCompany, kBranch, 61), 3);
    EXPECT_EQ(ExisteLoteValidadeNegativo(f.db(), kCompany, kBranch, 62), 4);
    EXPECT_EQ(ExisteLoteValidadeNegativo(f.db(), kCompany, kBranch, 63), 5);
    // Product 62's two shortfalls add up on one lot: -3 - 1 = -4.
    EXPECT_DOUBLE_EQ(f.balance(4), -4);
}
