#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <sqlite3.h>

using namespace tarvo;
using namespace tarvo::db;
using tarvo::testing::TestDatabase;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

void fill(void *memory, int size, unsigned char seed)
{
    auto *bytes = static_cast<unsigned char *>(memory);
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(seed + i * 7);
}

bool holds(const void *memory, int size, unsigned char seed)
{
    const auto *bytes = static_cast<const unsigned char *>(memory);
    for (int i = 0; i < size; ++i)
        if (bytes[i] != static_cast<unsigned char>(seed + i * 7))
            return false;
    return true;
}

} // namespace

// SQLite's memory as the db layer hands it out: whatever size is asked and grown or shrunk to,
// on either side of the journal blocks' size, an allocation holds what was written to it.
TEST(DbSqliteMemory, AnAllocationKeepsItsBytesWhateverItIsResizedTo)
{
    TestDatabase t; // the engine takes its memory settings when the first connection opens
    const int sizes[] = {1, 8, 512, 896, 897, 1000, 1016, 1024, 1025, 4096, 70000};
    for (const int from : sizes) {
        for (const int to : sizes) {
            void *memory = sqlite3_malloc(from);
            ASSERT_NE(memory, nullptr);
            EXPECT_GE(sqlite3_msize(memory), sqlite3_uint64(from));
            fill(memory, from, static_cast<unsigned char>(from));
            void *resized = sqlite3_realloc(memory, to);
            ASSERT_NE(resized, nullptr);
            EXPECT_GE(sqlite3_msize(resized), sqlite3_uint64(to)) << from << " -> " << to;
            EXPECT_TRUE(holds(resized, std::min(from, to), static_cast<unsigned char>(from)))
                << from << " -> " << to;
            fill(resized, to, 3);
            EXPECT_TRUE(holds(resized, to, 3));
            sqlite3_free(resized);
        }
    }
}

// Blocks of the journals' size are kept by the thread that gives them back and handed out again;
// taken and given back by several threads at once, some by another thread than took them, and
// by threads that end, none is handed out twice.
TEST(DbSqliteMemory, BlocksTakenAndGivenBackByManyThreadsAreNeverShared)
{
    TestDatabase t;
    struct Block {
        void *memory;
        unsigned char seed;
    };
    std::mutex passedLock;
    std::deque<Block> passed; // taken by one thread, given back by another
    std::atomic<int> faults = 0;
    const auto work = [&](int thread) {
        std::vector<Block> held;
        for (int i = 0; i < 6000; ++i) {
            const auto seed = static_cast<unsigned char>(thread * 31 + i);
            void *memory = sqlite3_malloc(i % 5 == 0 ? 900 : 1024);
            if (!memory) {
                ++faults;
                continue;
            }
            fill(memory, 900, seed);
            held.push_back({memory, seed});
            if (held.size() > 2500 || i % 3 == 0) {
                const Block b = held[size_t(i) % held.size()];
                held[size_t(i) % held.size()] = held.back();
                held.pop_back();
                if (i % 2) {
                    const std::lock_guard<std::mutex> lock(passedLock);
                    passed.push_back(b);
                    continue;
                }
                faults += holds(b.memory, 900, b.seed) ? 0 : 1;
                sqlite3_free(b.memory);
            }
            if (i % 7 == 0) {
                const std::lock_guard<std::mutex> lock(passedLock);
                if (!passed.empty()) {
                    const Block b = passed.front();
                    passed.pop_front();
                    faults += holds(b.memory, 900, b.seed) ? 0 : 1;
                    sqlite3_free(b.memory);
                }
            }
        }
        for (const Block &b : held) {
            faults += holds(b.memory, 900, b.seed) ? 0 : 1;
            sqlite3_free(b.memory);
        }
    };
    for (int round = 0; round < 2; ++round) {
        std::vector<std::thread> threads;
        for (int thread = 0; thread < 4; ++thread)
            threads.emplace_back(work, thread + 4 * round);
        for (std::thread &thread : threads)
            thread.join();
    }
    for (const Block &b : passed) {
        faults += holds(b.memory, 900, b.seed) ? 0 : 1;
        sqlite3_free(b.memory);
    }
    EXPECT_EQ(faults.load(), 0);
}

namespace {

// The digest of every row, in key order.
QByteArray digest(Database &db)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QVariantList &row :
         db.rows(s("SELECT ID, TXT FROM MUITAS_PAGINAS WHERE ID > ? ORDER BY ID"), {0}).rows)
        hash.addData(QStringLiteral("%1=%2;").arg(row[0].toInt()).arg(row[1].toString()).toUtf8());
    return hash.result();
}

} // namespace

// A savepoint over changes to many pages keeps all it has to undo (thousands of journal blocks,
// more than are kept for reuse): rolled back it leaves every row as it was, released it keeps
// every change, round after round on the blocks the last round gave back.
TEST(DbSqliteMemory, ASavepointOverManyPagesUndoesOrKeepsEveryRow)
{
    TestDatabase t(s("CREATE TABLE MUITAS_PAGINAS (ID INTEGER NOT NULL PRIMARY KEY,"
                     " TXT VARCHAR(600));"));
    Database &db = t.db();
    {
        Transaction tx(db);
        for (int id = 1; id <= 6000; ++id)
            db.write(s("INSERT INTO MUITAS_PAGINAS (ID, TXT) VALUES (?, ?)"),
                     {id, QString(500, QChar(u'a' + id % 26))});
        tx.commit();
    }
    const QString change = s("UPDATE MUITAS_PAGINAS SET TXT = ? || SUBSTR(TXT, 1, 490) WHERE"
                             " ID > ?");
    for (int round = 0; round < 3; ++round) {
        const QByteArray before = digest(db);
        Transaction tx(db);
        {
            Savepoint undone(db);
            EXPECT_EQ(db.write(change, {s("desfeito%1").arg(round), 0}), 6000);
            undone.rollback();
        }
        EXPECT_EQ(digest(db), before) << "round " << round;
        {
            Savepoint kept(db);
            EXPECT_EQ(db.write(change, {s("mantido%1").arg(round), round * 1000}),
                      6000 - round * 1000);
            kept.release();
        }
        tx.commit();
        EXPECT_EQ(db.scalar(s("SELECT COUNT(*) FROM MUITAS_PAGINAS WHERE TXT LIKE ?"),
                            {s("mantido%1%").arg(round)})
                      .toInt(),
                  6000 - round * 1000)
            << "round " << round;
        EXPECT_NE(digest(db), before);
    }
}
