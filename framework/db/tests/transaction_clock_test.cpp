#include "framework/db/database.h"
#include "framework/db/server_clock.h"
#include "framework/db/statement_recorder.h"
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

// The fiscal clock's moment and the server's time come from one statement per transaction (none
// on SQLite, whose clock is this machine's); both stand at the transaction's start.
TEST(DbTransactionClock, TheServerTimeAndMomentAreReadTogetherOncePerTransaction)
{
    TestDatabase t;
    db::Database &db = t.db();
    db::StatementRecorder gravador;
    db::Transaction tx(db);
    db.setStatementRecorder(&gravador);
    const QDateTime hora = db.serverDateTime();
    const QDateTime fiscal = db::DataHoraFiscal(db, u"SP"_s);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const QDateTime depois = db.serverDateTime();
    const QDateTime fiscalDepois = db::DataHoraFiscal(db, u"SP"_s);
    if (TestDatabase::onPostgres()) {
        EXPECT_EQ(depois, hora);
        EXPECT_EQ(fiscalDepois, fiscal);
    }
    db.setStatementRecorder(nullptr);
    int leituras = 0;
    for (const db::RecordedStatement &s : gravador.statements())
        leituras += s.runs;
    EXPECT_EQ(leituras, TestDatabase::onPostgres() ? 1 : 0);
    if (TestDatabase::onPostgres()) {
        EXPECT_EQ(db.serverInstantMs(),
                  db.scalar(u"SELECT CAST(FLOOR(EXTRACT(EPOCH FROM CURRENT_TIMESTAMP) * 1000)"
                            " AS BIGINT)"_s)
                      .toLongLong());
        EXPECT_EQ(db::toDateTime(db.scalar(u"SELECT LOCALTIMESTAMP"_s)), hora);
    }
    tx.commit();
    // A fixed clock gives its own moment, on either engine.
    const QDateTime fixo(QDate(2024, 5, 3), QTime(14, 25, 10), Qt::UTC);
    db.setFixedClock(fixo);
    EXPECT_EQ(db.serverInstantMs(), fixo.toMSecsSinceEpoch());
    db.setFixedClock(std::nullopt);
}
