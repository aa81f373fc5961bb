/*
 * Checks counters kept as columns of a parameters row, drawn through nextColumnCounterValue inside
 * the caller's transaction. A draw raises the stored value and returns it, so it lasts or vanishes
 * with that transaction. The cases go from one connection counting alone, through rollback and
 * refused calls, to two workstations drawing from the same rows at once.
 */
#include "framework/core/errors.h"
#include "framework/db/counters.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"

#include <QSet>

#include <gtest/gtest.h>

#include <mutex>

using namespace tarvo;
using namespace tarvo::db;
using tarvo::testing::onTwoWorkstations;
using tarvo::testing::TestDatabase;
using namespace Qt::StringLiterals;

namespace {

// A parameters row per company holding two counters.
const QString parametrosSchema = uR"(
CREATE TABLE PARAM_TESTE (
  COD_EMP INTEGER NOT NULL,
  LOTE INTEGER,
  CODIGO INTEGER,
  PRIMARY KEY (COD_EMP)
))"_s;

// Draws for one company, whose code is the row's whole key; each column of the row counts on its
// own.
qint64 proximo(Database &db, int company, const QString &column = u"LOTE"_s, qint64 floor = 0)
{
    return nextColumnCounterValue(db, u"PARAM_TESTE"_s, column, {u"COD_EMP"_s}, {company}, floor);
}

TEST(ColumnCounter, CountsPerRowFromTheStoredValueAndStartsAboveAFloor)
{
    TestDatabase t(parametrosSchema);
    Database &db = t.db();
    db.exec(u"INSERT INTO PARAM_TESTE (COD_EMP, LOTE, CODIGO) VALUES (1, 41, NULL)"_s);
    Transaction tx(db);
    EXPECT_EQ(proximo(db, 1), 42);
    EXPECT_EQ(proximo(db, 1), 43);
    // A null counter counts from 0; a company without its row gets one.
    EXPECT_EQ(proximo(db, 1, u"CODIGO"_s), 1);
    EXPECT_EQ(proximo(db, 2), 1);
    // The count goes on from the larger of stored value and floor: stored 1 and floor 500 give
    // 501, while below stored 43 and floor 10 give 44.
    EXPECT_EQ(proximo(db, 2, u"LOTE"_s, 500), 501);
    // A floor below the stored value changes nothing.
    EXPECT_EQ(proximo(db, 1, u"LOTE"_s, 10), 44);
    tx.commit();
    EXPECT_EQ(db.scalar(u"SELECT LOTE FROM PARAM_TESTE WHERE COD_EMP = 1"_s).toInt(), 44);
    EXPECT_EQ(db.scalar(u"SELECT LOTE FROM PARAM_TESTE WHERE COD_EMP = 2"_s).toInt(), 501);
}

TEST(ColumnCounter, ARolledBackValueIsGivenBack)
{
    TestDatabase t(parametrosSchema);
    Database &db = t.db();
    db.exec(u"INSERT INTO PARAM_TESTE (COD_EMP, LOTE) VALUES (1, 7)"_s);
    {
        // Left without a commit, so the row goes back to 7 and the next draw gives 8 again.
        // Numbers drawn this way leave no gap after a rollback.
        Transaction tx(db);
        EXPECT_EQ(proximo(db, 1), 8);
    }
    Transaction tx(db);
    EXPECT_EQ(proximo(db, 1), 8);
}

TEST(ColumnCounter, RefusedOutsideATransactionAndForUndeclaredNames)
{
    TestDatabase t(parametrosSchema);
    Database &db = t.db();
    EXPECT_THROW(proximo(db, 1), Error);
    // The refused call must not have made the company's row either.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PARAM_TESTE"_s).toInt(), 0);
    Transaction tx(db);
    // Table and column names cannot be bound as values and become part of the statement, so an
    // undeclared one is refused, as is an empty key.
    EXPECT_THROW(proximo(db, 1, u"LOTE = 0; DROP TABLE PARAM_TESTE; --"_s), Error);
    EXPECT_THROW(nextColumnCounterValue(db, u"OUTRA"_s, u"LOTE"_s, {u"COD_EMP"_s}, {1}), Error);
    EXPECT_THROW(nextColumnCounterValue(db, u"PARAM_TESTE"_s, u"LOTE"_s, {u"COD_FIL"_s}, {1}),
                 Error);
    EXPECT_THROW(nextColumnCounterValue(db, u"PARAM_TESTE"_s, u"LOTE"_s, {}, {}), Error);
}

// Two workstations drawing at once, the row there or made by the first draw: every value once.
TEST(ColumnCounter, TwoWorkstationsNeverShareAValue)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    TestDatabase t(parametrosSchema);
    // Company 1 has its row and company 2 does not, so the workstations also race to create one.
    t.db().exec(u"INSERT INTO PARAM_TESTE (COD_EMP, LOTE) VALUES (1, 0)"_s);
    constexpr int perWorkstation = 25;
    std::mutex guard;
    QList<qint64> taken;
    onTwoWorkstations(t, u"contador"_s, [&](int, Database &db) {
        for (int i = 0; i < perWorkstation; ++i) {
            Transaction tx(db);
            // Both draw for company 1 first: with the row locks taken in one order, neither can
            // hold what the other waits for.
            const qint64 lote = proximo(db, 1);
            const qint64 codigo = proximo(db, 2);
            tx.commit();
            // Taken after the commit: it guards the list alone and does not put the draws in turn.
            const std::lock_guard<std::mutex> lock(guard);
            // Both counters give 1 to 50, so one is negated to keep them apart in the set: 4 * 25
            // = 100 distinct values.
            taken << lote << -codigo;
        }
    });
    EXPECT_EQ(QSet<qint64>(taken.begin(), taken.end()).size(), 4 * perWorkstation);
    EXPECT_EQ(t.db().scalar(u"SELECT LOTE FROM PARAM_TESTE WHERE COD_EMP = 1"_s).toInt(),
              2 * perWorkstation);
    EXPECT_EQ(t.db().scalar(u"SELECT LOTE FROM PARAM_TESTE WHERE COD_EMP = 2"_s).toInt(),
              2 * perWorkstation);
}

} // namespace
