/*
 * Attaches a StatementRecorder to database connections, runs statements and checks what was kept:
 * one entry per distinct text, with its run count and the values of its first run. A recorder is
 * attached either to one connection with setStatementRecorder or, through
 * setRecorderOfNewConnections, to the connections opened while it is set. Each test keeps its own
 * recorder and detaches or joins whatever must stop writing before it reads the entries that
 * depend on it.
 */
#include "framework/db/new_connection_recorder.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"

#include <QSqlQuery>
#include <QThread>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::db;
using tarvo::testing::TestDatabase;

namespace {

const char *const schema = R"(
CREATE TABLE NOTA_TESTE (
  COD_EMP INTEGER NOT NULL,
  NUMERO INTEGER NOT NULL,
  VALOR NUMERIC(15,2),
  PRIMARY KEY (COD_EMP, NUMERO)
);
)";

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Matches the whole text exactly, and gives null for a text that was never recorded, so callers
// assert on the pointer before reading through it.
const RecordedStatement *find(const StatementRecorder &r, const QString &sql)
{
    for (const RecordedStatement &st : r.statements())
        if (st.sql == sql)
            return &st;
    return nullptr;
}

} // namespace

// Each way in (exec, scalar, a prepared statement, the engine's short writes) lands in the
// recorder once per run, with the values of the text's first run.
TEST(DbStatementRecorder, RecordsEveryRunOfEveryPathWithItsFirstValues)
{
    TestDatabase t(s(schema));
    Database &db = t.db();
    StatementRecorder recorder;
    db.setStatementRecorder(&recorder);
    const QString insert = s("INSERT INTO NOTA_TESTE (COD_EMP, NUMERO, VALOR) VALUES (?, ?, ?)");
    const QString update = s("UPDATE NOTA_TESTE SET VALOR = ? WHERE COD_EMP = ? AND NUMERO = ?");
    const QString value = s("SELECT VALOR FROM NOTA_TESTE WHERE COD_EMP = ? AND NUMERO = ?");
    const QString count = s("SELECT COUNT(*) FROM NOTA_TESTE");
    const QString remove = s("DELETE FROM NOTA_TESTE WHERE COD_EMP = ? AND NUMERO = ?");
    {
        Transaction tx(db);
        // One text run with {1, 1, 10}, {1, 2, 20} and {1, 3, 30} must end as a single entry of 3
        // runs that still holds {1, 1, 10}.
        for (int n = 1; n <= 3; ++n)
            db.exec(insert, {1, n, n * 10});
        for (int n = 1; n <= 3; ++n)
            db.write(update, {n * 20, 1, n});
        // Prepared and then run once: the count of 1 expected below means that preparing is not
        // itself counted as a run.
        QSqlQuery prepared = db.prepare(remove);
        db.execPrepared(prepared, {1, 3});
        tx.commit();
    }
    // Note 2 went in as 20 and was updated to 2 * 20 = 40; note 3 was deleted, which leaves two
    // rows. Both reads are recorded too, one run each.
    EXPECT_EQ(db.scalar(value, {1, 2}).toInt(), 40);
    EXPECT_EQ(db.scalar(count).toInt(), 2);

    struct Caso {
        QString sql;
        int runs;
        QVariantList first;
    };
    const Caso casos[] = {
        {insert, 3, {1, 1, 10}}, {update, 3, {20, 1, 1}}, {remove, 1, {1, 3}},
        {value, 1, {1, 2}},      {count, 1, {}},
    };
    for (const Caso &c : casos) {
        const RecordedStatement *st = find(recorder, c.sql);
        ASSERT_NE(st, nullptr) << c.sql.toStdString();
        EXPECT_EQ(st->runs, c.runs) << c.sql.toStdString();
        EXPECT_EQ(st->firstValues, c.first) << c.sql.toStdString();
    }
}

TEST(DbStatementRecorder, RecordsNothingOnceUnset)
{
    TestDatabase t(s(schema));
    Database &db = t.db();
    StatementRecorder recorder;
    // Set once the schema exists, so the SELECT below is the only text the recorder sees and the
    // size of 1 holds.
    db.setStatementRecorder(&recorder);
    db.scalar(s("SELECT COUNT(*) FROM NOTA_TESTE"));
    db.setStatementRecorder(nullptr);
    db.exec(s("INSERT INTO NOTA_TESTE (COD_EMP, NUMERO) VALUES (?, ?)"), {1, 1});
    db.write(s("UPDATE NOTA_TESTE SET VALOR = ? WHERE NUMERO = ?"), {5, 1});
    ASSERT_EQ(recorder.statements().size(), 1u);
    recorder.clear();
    EXPECT_TRUE(recorder.statements().empty());
}

// A program followed through the connections it opens: the ones opened while the recorder is
// set record to it, from the main thread and from a worker's at once; one opened before or
// after does not.
TEST(DbStatementRecorder, ConnectionsOpenedWhileSetRecordFromAnyThread)
{
    TestDatabase t(s(schema));
    StatementRecorder recorder;
    std::unique_ptr<Database> antes = t.openAnother(s("antes"));
    setRecorderOfNewConnections(&recorder);
    std::unique_ptr<Database> janela = t.openAnother(s("janela"));
    constexpr int kRuns = 200;
    const QString select = s("SELECT VALOR FROM NOTA_TESTE WHERE COD_EMP = ? AND NUMERO = ?");
    const QString count = s("SELECT COUNT(*) FROM NOTA_TESTE WHERE COD_EMP = ?");
    // The worker opens its own connection, since a connection serves only the thread that opened
    // it.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        std::unique_ptr<Database> job = t.openAnother(s("job"));
        for (int n = 0; n < kRuns; ++n)
            job->scalar(select, {1, n});
    }));
    worker->start();
    for (int n = 0; n < kRuns; ++n)
        janela->scalar(count, {n});
    // The wait must come before the recorder is unset: the worker may open its connection late,
    // and would then record nothing. It also ends the worker's writes before the entries are read.
    worker->wait();
    setRecorderOfNewConnections(nullptr);
    EXPECT_EQ(recorderOfNewConnections(), nullptr);
    std::unique_ptr<Database> depois = t.openAnother(s("depois"));
    antes->scalar(s("SELECT 1 FROM NOTA_TESTE"));
    depois->scalar(s("SELECT 2 FROM NOTA_TESTE"));
    janela->scalar(s("SELECT 3 FROM NOTA_TESTE"));

    // The three are the worker's select, the window's count and SELECT 3. SELECT 1 and SELECT 2
    // ran on connections opened outside the setting.
    ASSERT_EQ(recorder.statements().size(), 3u);
    const RecordedStatement *doJob = find(recorder, select);
    ASSERT_NE(doJob, nullptr);
    EXPECT_EQ(doJob->runs, kRuns);
    // Only the worker runs this text, starting at n = 0, so its first values don't depend on how
    // the threads interleave.
    EXPECT_EQ(doJob->firstValues, (QVariantList{1, 0}));
    const RecordedStatement *daJanela = find(recorder, count);
    ASSERT_NE(daJanela, nullptr);
    EXPECT_EQ(daJanela->runs, kRuns);
    EXPECT_NE(find(recorder, s("SELECT 3 FROM NOTA_TESTE")), nullptr)
        << "a connection keeps its recorder";
}
