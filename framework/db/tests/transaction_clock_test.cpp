#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

#include <thread>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

// Inside a transaction the server's time is its start, read once; the next transaction reads
// it again.
TEST(DbTransactionClock, TheServerTimeIsTheTransactionsOwnAndTheNextOneReadsItAgain)
{
    TestDatabase t;
    db::Database &db = t.db();
    QDateTime first;
    {
        db::Transaction tx(db);
        first = db.serverDateTime();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (TestDatabase::onPostgres()) {
            EXPECT_EQ(db.serverDateTime(), first);
            EXPECT_EQ(db::toDateTime(db.scalar(u"SELECT LOCALTIMESTAMP"_s)), first);
        }
        tx.commit();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    db::Transaction next(db);
    EXPECT_GT(db.serverDateTime(), first);
    next.commit();
    // Outside a transaction every read is fresh.
    const QDateTime outside = db.serverDateTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GT(db.serverDateTime(), outside);
}
