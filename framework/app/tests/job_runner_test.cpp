/*
 * Runs small jobs through the job runner and checks the outcome, the rows left in the database and
 * what the observer was told. fiveSteps() builds the usual job, which inserts five rows in one
 * transaction and asks for cancellation before each. A Recorder notes every position and can ask
 * for a cancel from inside its callback, so the whole exchange happens without a second thread.
 * The last tests cover which databases may go to a worker and the order of log lines.
 */
#include "framework/app/job_runner.h"
#include "framework/core/errors.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

const QString kSchema = u"CREATE TABLE JOB_PASSO (N INTEGER NOT NULL PRIMARY KEY);"_s;

class Recorder final : public jobs::JobObserver {
public:
    void jobChanged(jobs::JobControl &control) override
    {
        positions.push_back(control.position());
        lastStatus = control.status();
        // Zero turns cancelling off. With cancelAt at 3 the request is made when the position
        // reaches 3, and the job stops at its next checkCancel().
        if (cancelAt > 0 && control.position() == cancelAt)
            control.requestCancel();
    }
    std::vector<int> positions;
    QString lastStatus;
    int cancelAt = 0;
};

// Five steps, one row each, in one transaction.
jobs::Job fiveSteps(db::Database &db)
{
    jobs::Job job;
    job.titulo = u"Teste"_s;
    job.banco = &db;
    job.trabalho = [](db::Database &conn, jobs::JobControl &control) {
        // The commit comes only after the loop. When checkCancel() leaves the function early, the
        // transaction is destroyed uncommitted and the rows already inserted go with it.
        db::Transaction tx(conn);
        control.setMaximum(5);
        for (int n = 1; n <= 5; ++n) {
            control.checkCancel();
            control.setStatus(u"Passo %1"_s.arg(n));
            conn.write(u"INSERT INTO JOB_PASSO (N) VALUES (?)"_s, {n});
            control.advance();
        }
        tx.commit();
    };
    return job;
}

int rows(db::Database &db)
{
    return db.scalar(u"SELECT COUNT(*) FROM JOB_PASSO"_s).toInt();
}

} // namespace

TEST(JobRunner, ACompletedJobReportsEveryStep)
{
    TestDatabase t(kSchema);
    Recorder recorder;
    const jobs::JobOutcome outcome = jobs::runJobHere(fiveSteps(t.db()), &recorder);
    EXPECT_TRUE(outcome.concluido());
    EXPECT_EQ(rows(t.db()), 5);
    EXPECT_EQ(recorder.lastStatus, u"Passo 5"_s);
    EXPECT_EQ(recorder.positions.back(), 5);
}

TEST(JobRunner, ACancelBetweenStepsRollsTheWorkBack)
{
    TestDatabase t(kSchema);
    Recorder recorder;
    recorder.cancelAt = 3;
    const jobs::JobOutcome outcome = jobs::runJobHere(fiveSteps(t.db()), &recorder);
    EXPECT_TRUE(outcome.cancelado());
    EXPECT_TRUE(outcome.mensagem.isEmpty());
    // Steps 1 to 3 had inserted rows before the cancel took effect, so zero rows proves the
    // rollback and not merely an early stop.
    EXPECT_EQ(rows(t.db()), 0);
    EXPECT_FALSE(t.db().inTransaction());
}

TEST(JobRunner, AFailureCarriesItsMessage)
{
    TestDatabase t(kSchema);
    jobs::Job job = fiveSteps(t.db());
    job.trabalho = [](db::Database &, jobs::JobControl &) { throw Error(u"Período inválido."_s); };
    jobs::JobOutcome outcome = jobs::runJobHere(job);
    EXPECT_TRUE(outcome.falhou());
    EXPECT_EQ(outcome.mensagem, u"Período inválido."_s);

    // A database error must also end as a failed outcome instead of escaping the runner. Its
    // wording belongs to the driver, so the test only requires some text.
    job.trabalho = [](db::Database &conn, jobs::JobControl &) {
        conn.exec(u"SELECT * FROM TABELA_QUE_NAO_EXISTE"_s);
    };
    outcome = jobs::runJobHere(job);
    EXPECT_TRUE(outcome.falhou());
    EXPECT_FALSE(outcome.mensagem.isEmpty());
}

TEST(JobRunner, RunJobWithoutPresenterRunsHere)
{
    TestDatabase t(kSchema);
    // An ASSERT, because with a presenter installed runJob() would not be exercising the path this
    // test is about.
    ASSERT_EQ(jobs::jobPresenter(), nullptr);
    EXPECT_TRUE(jobs::runJob(fiveSteps(t.db())).concluido());
    EXPECT_EQ(rows(t.db()), 5);
}

TEST(JobRunner, AWorkerGetsOnlyFileOrServerDatabasesOutsideATransaction)
{
    TestDatabase t(kSchema);
    jobs::Job job = fiveSteps(t.db());
    EXPECT_FALSE(jobs::mayRunOnWorker(job)) << "not asked for";
    job.conexaoPropria = true;
    EXPECT_TRUE(jobs::mayRunOnWorker(job));
    {
        // The inner scope ends this transaction before the next check, so the in-memory case below
        // is refused for its own reason.
        db::Transaction tx(t.db());
        EXPECT_FALSE(jobs::mayRunOnWorker(job)) << "the caller's transaction";
    }
    // In SQLite a plain :memory: database belongs to the connection that opened it, so a worker's
    // own connection would see a different, empty one.
    db::ConnectionSettings memory;
    memory.engine = db::Engine::Sqlite;
    memory.sqliteFile = u":memory:"_s;
    auto inMemory = db::Database::open(memory);
    job.banco = inMemory.get();
    EXPECT_FALSE(jobs::mayRunOnWorker(job)) << "an in-memory database";
}

// The observer sees each log line as it is added; the lines stay in order for the job's end.
TEST(JobRunner, TheLogLinesReachTheObserverInOrder)
{
    TestDatabase t(kSchema);
    struct Lines final : jobs::JobObserver {
        void jobChanged(jobs::JobControl &control) override
        {
            // Recording the size at each call shows both timing and number: exactly two
            // notifications, the first when one line exists and the second when two do.
            seen.push_back(control.logLines().size());
        }
        std::vector<qsizetype> seen;
    } observer;
    jobs::Job job;
    job.banco = &t.db();
    QStringList atTheEnd;
    job.trabalho = [&](db::Database &, jobs::JobControl &control) {
        control.addLogLine(u"Iniciando..."_s);
        control.addLogLine(u"OK!"_s);
        // Copied inside the job because the control is reachable only while the job runs.
        atTheEnd = control.logLines();
    };
    EXPECT_TRUE(jobs::runJobHere(job, &observer).concluido());
    EXPECT_EQ(observer.seen, (std::vector<qsizetype>{1, 2}));
    EXPECT_EQ(atTheEnd, (QStringList{u"Iniciando..."_s, u"OK!"_s}));
}
