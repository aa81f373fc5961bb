/*
 * Checks row locking from two sides: on one connection, where lockRows and lockedRows must refuse
 * to run without a transaction and must return the rows they lock, and between two connections,
 * where a second desk has to wait for the first. The tests share one table of accounts and
 * balances, made afresh in a new TestDatabase for each. The two-desk tests lock, read, write and
 * commit in that order, and the final balance shows whether a write was lost.
 */
#include "framework/db/row_lock.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <thread>

using namespace tarvo;
using namespace tarvo::db;
using tarvo::testing::onTwoWorkstations;
using tarvo::testing::TestDatabase;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

const char *const schema = "CREATE TABLE SALDO_TESTE (CONTA INTEGER NOT NULL PRIMARY KEY, "
                           "VALOR INTEGER NOT NULL)";
const char *const saldoDaConta = "SELECT VALOR FROM SALDO_TESTE WHERE CONTA = ?";

int saldo(Database &db, int conta)
{
    return db.scalar(s(saldoDaConta), {conta}).toInt();
}

} // namespace

TEST(LockRows, RefusesToRunOutsideATransaction)
{
    TestDatabase t(s(schema));
    Database &db = t.db();
    db.exec(s("INSERT INTO SALDO_TESTE (CONTA, VALOR) VALUES (1, 10)"));
    try {
        lockRows(db, s(saldoDaConta), {1});
        // FAIL returns from the test, and what it reports is no Error, so the catch below sees
        // nothing but the refusal itself.
        FAIL() << "locked outside a transaction";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(),
                  s("O bloqueio de registros só pode ser feito dentro de uma transação."));
    }
    // The refusal left the connection as it was: no transaction was begun for it.
    EXPECT_FALSE(db.inTransaction());
    // The same call on the same connection now passes, so the refusal came from the missing
    // transaction and not from the statement.
    Transaction tx(db);
    EXPECT_NO_THROW(lockRows(db, s(saldoDaConta), {1}));
}

TEST(LockRows, HandsBackTheRowsItLocked)
{
    TestDatabase t(s(schema));
    Database &db = t.db();
    db.exec(s("INSERT INTO SALDO_TESTE (CONTA, VALOR) VALUES (1, 10), (2, 20), (3, 30)"));
    Transaction tx(db);
    QSqlQuery q = lockRows(db,
                           s("SELECT CONTA, VALOR FROM SALDO_TESTE WHERE CONTA >= ? "
                             "ORDER BY CONTA"),
                           {2});
    QList<int> valores;
    while (q.next())
        valores << q.value(1).toInt();
    EXPECT_EQ(valores, (QList<int>{20, 30}));
    // A key with no row, 9 here, is an empty result and not an error.
    EXPECT_FALSE(lockRows(db, s(saldoDaConta), {9}).next());
    tx.commit();
}

// The second desk's lock waits for the first desk's commit and then reads what it wrote.
TEST(LockRows, ASecondWorkstationWaitsForTheFirstsCommit)
{
    TestDatabase t(s(schema));
    t.db().exec(s("INSERT INTO SALDO_TESTE (CONTA, VALOR) VALUES (1, 10)"));
    // The first desk arrives at the latch only once it holds the lock, so the second cannot ask
    // for the row before that.
    std::latch travado(2);
    std::atomic<bool> gravou{false};
    // These two are plain variables because the second desk alone writes them and the test reads
    // them after both are done; gravou is atomic because one desk sets it while the other may be
    // reading it.
    int lidoPelaSegunda = 0;
    bool esperou = false;
    onTwoWorkstations(t, s("balcao"), [&](int estacao, Database &db) {
        if (estacao == 0) {
            Transaction tx(db);
            const int lido = lockRows(db, s(saldoDaConta), {1}).next() ? saldo(db, 1) : -1;
            travado.arrive_and_wait();
            // The pause gives a lock that does not wait the time to return early, with gravou
            // still false.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            db.exec(s("UPDATE SALDO_TESTE SET VALOR = ? WHERE CONTA = 1"), {lido + 5});
            // Set before the commit: the commit is what lets the other desk go on, and set later
            // the flag could still be false when that desk reads it.
            gravou = true;
            tx.commit();
            return;
        }
        travado.arrive_and_wait();
        Transaction tx(db);
        QSqlQuery q = lockRows(db, s(saldoDaConta), {1});
        esperou = gravou.load();
        // The first desk read 10 and wrote 10 + 5, so 15 is right; 10 would be a stale read and -1
        // a row not found.
        lidoPelaSegunda = q.next() ? q.value(0).toInt() : -1;
        tx.commit();
    });
    EXPECT_TRUE(esperou);
    EXPECT_EQ(lidoPelaSegunda, 15);
}

// Read, add one, write back: with the lock no increment of either desk is lost.
TEST(LockRows, TwoWorkstationsReadingThenWritingLoseNoUpdate)
{
    TestDatabase t(s(schema));
    t.db().exec(s("INSERT INTO SALDO_TESTE (CONTA, VALOR) VALUES (1, 0)"));
    constexpr int porEstacao = 40;
    onTwoWorkstations(t, s("balcao"), [&](int, Database &db) {
        for (int i = 0; i < porEstacao; ++i) {
            Transaction tx(db);
            QSqlQuery q = lockRows(db, s(saldoDaConta), {1});
            const int valor = q.next() ? q.value(0).toInt() : 0;
            // One row was read without running to the end of the result, so finish closes the
            // query before the same connection updates and commits.
            q.finish();
            db.exec(s("UPDATE SALDO_TESTE SET VALOR = ? WHERE CONTA = 1"), {valor + 1});
            tx.commit();
        }
    });
    // Two desks of 40 rounds make 80. Had both read 7 and both written 8, one step would be gone
    // and the sum would fall short.
    EXPECT_EQ(saldo(t.db(), 1), 2 * porEstacao);
}

TEST(LockedRows, RefusesOutsideATransactionAndHandsBackTheRowsItLocked)
{
    TestDatabase t(s(schema));
    Database &db = t.db();
    db.exec(s("INSERT INTO SALDO_TESTE (CONTA, VALOR) VALUES (1, 10), (2, 20), (3, 30)"));
    const QString contas =
        s("SELECT CONTA, VALOR FROM SALDO_TESTE WHERE CONTA >= ? ORDER BY CONTA");
    try {
        lockedRows(db, contas, {2});
        FAIL() << "locked outside a transaction";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(),
                  s("O bloqueio de registros só pode ser feito dentro de uma transação."));
    }
    EXPECT_FALSE(db.inTransaction());
    Transaction tx(db);
    // The rows arrive already read into a RowSet, with the columns named in the select's order.
    const RowSet rows = lockedRows(db, contas, {2});
    EXPECT_EQ(rows.columns, QStringList({s("CONTA"), s("VALOR")}));
    QList<int> valores;
    for (const QVariantList &row : rows.rows)
        valores << row[1].toInt();
    EXPECT_EQ(valores, (QList<int>{20, 30}));
    EXPECT_TRUE(lockedRows(db, s(saldoDaConta), {9}).isEmpty());
    tx.commit();
}

// As with lockRows: read, add one, write back, and no increment of either desk is lost.
TEST(LockedRows, TwoWorkstationsReadingThenWritingLoseNoUpdate)
{
    TestDatabase t(s(schema));
    t.db().exec(s("INSERT INTO SALDO_TESTE (CONTA, VALOR) VALUES (1, 0)"));
    constexpr int porEstacao = 40;
    onTwoWorkstations(t, s("balcao"), [&](int, Database &db) {
        for (int i = 0; i < porEstacao; ++i) {
            Transaction tx(db);
            // With a RowSet in hand there is no open query to finish before the write, unlike the
            // lockRows loop above.
            const RowSet rows = lockedRows(db, s(saldoDaConta), {1});
            const int valor = rows.isEmpty() ? 0 : rows.rows[0][0].toInt();
            db.write(s("UPDATE SALDO_TESTE SET VALOR = ? WHERE CONTA = 1"), {valor + 1});
            tx.commit();
        }
    });
    EXPECT_EQ(saldo(t.db(), 1), 2 * porEstacao);
}
