#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"

#include <QFileInfo>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace tarvo;
using namespace tarvo::db;
using tarvo::testing::TestDatabase;

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

const char *const filesSchema = R"(
CREATE TABLE ARQUIVO_TESTE (
  COD INTEGER NOT NULL PRIMARY KEY,
  CONTEUDO BLOB
);
)";

// One transaction writing `bytes` (some 250 pages of the log a megabyte).
void writeFile(Database &db, int cod, qsizetype bytes)
{
    Transaction tx(db);
    db.exec(s("INSERT INTO ARQUIVO_TESTE (COD, CONTEUDO) VALUES (?, ?)"),
            {cod, QByteArray(bytes, char('A' + cod % 26))});
    tx.commit();
}

QString fileOf(Database &db)
{
    QSqlQuery q = db.exec(s("PRAGMA database_list"));
    EXPECT_TRUE(q.next());
    return q.value(2).toString();
}

QString logFileOf(Database &db) { return fileOf(db) + s("-wal"); }

} // namespace

TEST(DbWalCheckpointer, OnlyACommitPastTheMarkIsCheckpointedAndTheLogIsFoldedWhole)
{
    if (TestDatabase::onPostgres())
        GTEST_SKIP() << "the write-ahead log checked here is SQLite's";
    struct Case {
        const char *name;
        qsizetype bytes;
        int checkpoints;
    };
    const std::vector<Case> cases = {
        {"a commit of a few pages", 64 * 1024, 0},
        {"a commit past the mark", 6 * 1024 * 1024, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestDatabase t(s(filesSchema));
        Database &db = t.db();
        const int before = db.waitForCheckpoints();
        writeFile(db, 1, c.bytes);
        EXPECT_EQ(db.waitForCheckpoints() - before, c.checkpoints);
        // Until a checkpoint folds them in, the pages are only in the log.
        if (c.checkpoints > 0) {
            EXPECT_GT(QFileInfo(fileOf(db)).size(), c.bytes) << "the log was not folded in";
        }
        auto other = t.openAnother(s("outra"));
        EXPECT_EQ(other->scalar(s("SELECT LENGTH(CONTEUDO) FROM ARQUIVO_TESTE WHERE COD = 1"))
                      .toLongLong(),
                  c.bytes);
    }
}

TEST(DbWalCheckpointer, TheLogStartsAgainAfterEachCheckpointInsteadOfGrowing)
{
    if (TestDatabase::onPostgres())
        GTEST_SKIP() << "the write-ahead log checked here is SQLite's";
    TestDatabase t(s(filesSchema));
    Database &db = t.db();
    constexpr qsizetype bytes = 5 * 1024 * 1024;
    for (int cod = 1; cod <= 4; ++cod) {
        writeFile(db, cod, bytes);
        db.waitForCheckpoints();
    }
    EXPECT_GE(db.waitForCheckpoints(), 4);
    // Four such commits in a log that never started again would be over 20 MB.
    EXPECT_LT(QFileInfo(logFileOf(db)).size(), 2 * bytes);
    EXPECT_EQ(db.scalar(s("SELECT SUM(LENGTH(CONTEUDO)) FROM ARQUIVO_TESTE")).toLongLong(),
              4 * bytes);
}

TEST(DbWalCheckpointer, BackToBackCommitsKeepTheLogWithinABound)
{
    if (TestDatabase::onPostgres())
        GTEST_SKIP() << "the write-ahead log checked here is SQLite's";
    struct Case {
        const char *name;
        bool readerMeanwhile;
    };
    const std::vector<Case> cases = {
        {"commits alone", false},
        {"another connection reads an older state through the middle commits", true},
    };
    // Each commit starts before the checkpoint asked by the one before it has finished, as in a
    // long batch; the log must still start again now and then instead of holding every commit.
    constexpr qsizetype bytes = 512 * 1024;
    constexpr int commits = 160;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestDatabase t(s(filesSchema));
        Database &db = t.db();
        std::unique_ptr<Database> other;
        QSqlQuery reading;
        for (int cod = 1; cod <= commits; ++cod) {
            if (c.readerMeanwhile && cod == commits / 4) {
                other = t.openAnother(s("leitora"));
                reading = other->exec(s("SELECT COD FROM ARQUIVO_TESTE ORDER BY COD"));
                ASSERT_TRUE(reading.next());
            }
            if (c.readerMeanwhile && cod == 3 * commits / 4) {
                int read = 1;
                while (reading.next())
                    ++read;
                EXPECT_EQ(read, commits / 4 - 1) << "the reader saw a later state";
                reading = QSqlQuery();
                other.reset();
            }
            writeFile(db, cod, bytes);
        }
        db.waitForCheckpoints();
        // The reader held 40 MB of the log; how soon the back-to-back commits after it restart
        // the log depends on the machine's load, so a few paced commits follow: the log starts
        // again and is cut back.
        constexpr qsizetype small = 1024;
        const int after = c.readerMeanwhile ? 3 : 0;
        for (int cod = commits + 1; cod <= commits + after; ++cod) {
            writeFile(db, cod, small);
            db.waitForCheckpoints();
        }
        EXPECT_LT(QFileInfo(logFileOf(db)).size(), 32 * 1024 * 1024) << "80 MB were committed";
        EXPECT_EQ(db.scalar(s("SELECT SUM(LENGTH(CONTEUDO)) FROM ARQUIVO_TESTE")).toLongLong(),
                  commits * bytes + after * small);
    }
}

TEST(DbWalCheckpointer, AConnectionClosedRightAfterItsCommitKeepsEveryRow)
{
    if (TestDatabase::onPostgres())
        GTEST_SKIP() << "the write-ahead log checked here is SQLite's";
    TestDatabase t(s(filesSchema));
    for (int cod = 1; cod <= 3; ++cod) {
        SCOPED_TRACE(cod);
        // Closed with its checkpoint asked for and perhaps still running.
        auto writer = t.openAnother(s("gravadora"));
        writeFile(*writer, cod, 5 * 1024 * 1024);
        writer.reset();
        EXPECT_EQ(t.db().scalar(s("SELECT COUNT(*) FROM ARQUIVO_TESTE")).toInt(), cod);
        EXPECT_EQ(t.db()
                      .scalar(s("SELECT COUNT(*) FROM ARQUIVO_TESTE WHERE LENGTH(CONTEUDO) = ?"),
                              {5 * 1024 * 1024})
                      .toInt(),
                  cod);
    }
}
