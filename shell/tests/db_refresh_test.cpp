#include "framework/core/process_loader.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/ry_connection_manager.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "shell/db_refresh.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tarvo::shell::testing {
namespace {

using namespace Qt::StringLiterals;

// Records what the wait window was asked to do.
class RecordingLoader final : public ProcessLoaderPresenter {
public:
    RecordingLoader() { installProcessLoaderPresenter(this); }
    ~RecordingLoader() override { installProcessLoaderPresenter(nullptr); }
    void showLoader(const QString &message, int) override
    {
        shown = true;
        ++shows;
        this->message = message;
    }
    void setLoaderCaption(const QString &caption) override { this->caption = caption; }
    void stepProgress(int) override {}
    void hideLoader() override { shown = false; }

    bool shown = false;
    int shows = 0;
    QString message;
    QString caption = u"(nenhum)"_s;
};

class DbRefreshTest : public ::testing::Test {
protected:
    DbRefreshTest()
    {
        db::TRyApplicationContext::ResetForTesting();
        refresh.SetClock([this] { return now; });
        refresh.SetEnabled(true);
    }
    ~DbRefreshTest() override { db::TRyApplicationContext::ResetForTesting(); }

    // A handler that works for `ms` milliseconds of the fake clock in 50 ms steps, letting
    // the main thread breathe between them.
    std::function<void()> handlerLasting(int ms)
    {
        return [this, ms] {
            for (int spent = 0; spent < ms; spent += 50) {
                now += 50;
                refresh.Yield();
            }
        };
    }

    RecordingLoader loader;
    qint64 now = 10000;
    TRyTimerThreadDbRefresh refresh;
};

TEST_F(DbRefreshTest, ALongRefreshShowsTheLoaderAndTheNextLookAfterItHidesIt)
{
    refresh.OnTimer = handlerLasting(2000);
    refresh.Execute();
    EXPECT_TRUE(loader.shown);
    EXPECT_EQ(loader.shows, 1);
    EXPECT_EQ(loader.message, u"Aguardando uma resposta do banco de dados..."_s);
    EXPECT_EQ(loader.caption, QString());
    EXPECT_TRUE(refresh.LoaderShown());
    EXPECT_FALSE(refresh.Busy());

    now += 500;
    refresh.WatchLoader();
    EXPECT_FALSE(loader.shown);
    EXPECT_FALSE(refresh.LoaderShown());
}

TEST_F(DbRefreshTest, AShortRefreshNeverShowsTheLoader)
{
    for (int ms : {50, 400}) {
        refresh.OnTimer = handlerLasting(ms);
        refresh.Execute();
        now += 500;
        refresh.WatchLoader();
        EXPECT_EQ(loader.shows, 0) << ms;
    }
}

TEST_F(DbRefreshTest, TheHandlerRunsWithBusySetAndItsErrorsAreSwallowed)
{
    bool busyInside = false;
    refresh.OnTimer = [&] {
        busyInside = refresh.Busy();
        throw std::runtime_error("falhou");
    };
    EXPECT_NO_THROW(refresh.Execute());
    EXPECT_TRUE(busyInside);
    EXPECT_FALSE(refresh.Busy());
}

TEST_F(DbRefreshTest, DisabledNothingRunsEnabledTheTimerRunsTheHandlerAgainAndAgain)
{
    int runs = 0;
    refresh.OnTimer = [&] { ++runs; };
    refresh.SetInterval(5);

    refresh.SetEnabled(false);
    refresh.Execute();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(runs, 0);

    refresh.SetEnabled(true);
    waited.restart();
    while (runs < 3 && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_GE(runs, 3);
    refresh.SetEnabled(false);
}

TEST(AtualizaParametrosTest, OpensClosedDatasetsDiscardsPendingChangesAndRereads)
{
    tarvo::testing::TestDatabase t(
        u"CREATE TABLE TPARAMETROS (ID INTEGER PRIMARY KEY, VALOR INTEGER)"_s);
    t.db().exec(u"INSERT INTO TPARAMETROS (ID, VALOR) VALUES (1, 10)"_s);
    db::Dataset open(t.db());
    open.setSql(u"SELECT ID, VALOR FROM TPARAMETROS"_s);
    open.setUpdateTable(u"TPARAMETROS"_s);
    open.SetCachedUpdates(true);
    open.Open();
    db::Dataset closed(t.db());
    closed.setSql(u"SELECT ID, VALOR FROM TPARAMETROS"_s);

    open.Edit();
    open.FieldByName(u"VALOR"_s).SetAsInteger(99);
    open.Post();
    t.db().exec(u"UPDATE TPARAMETROS SET VALOR = 20 WHERE ID = 1"_s);

    int yields = 0;
    AtualizaParametros({&open, &closed}, [&] { ++yields; });
    EXPECT_TRUE(closed.Active());
    EXPECT_EQ(closed.FieldByName(u"VALOR"_s).AsInteger(), 20);
    EXPECT_FALSE(open.UpdatesPending());
    EXPECT_EQ(open.FieldByName(u"VALOR"_s).AsInteger(), 20);
    EXPECT_EQ(yields, 1);
    // Nothing was written: the discarded edit never reached the table.
    EXPECT_EQ(t.db().scalar(u"SELECT VALOR FROM TPARAMETROS"_s).toInt(), 20);
}

TEST(AtualizaBancoTest, DatabaseErrorsGoToTheConnectionManagerOthersReachTheCaller)
{
    db::TRyApplicationContext::ResetForTesting();
    db::TRyConnectionManager::Reset();
    tarvo::testing::ScriptedMessages boxes;
    int handled = 0;
    // A database error that is not a connection loss is reported by the manager.
    EXPECT_NO_THROW(AtualizaBanco([&] {
        ++handled;
        throw db::DbError(u"falha"_s, QSqlError(), false);
    }));
    EXPECT_EQ(handled, 1);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(u"falha"_s)) << boxes.last().text.toStdString();
    EXPECT_THROW(AtualizaBanco([] { throw std::runtime_error("outro"); }), std::runtime_error);

    db::TRyApplicationContext::SetTerminating();
    bool ran = false;
    AtualizaBanco([&] { ran = true; });
    EXPECT_FALSE(ran);
    db::TRyApplicationContext::ResetForTesting();
    db::TRyConnectionManager::Reset();
}

} // namespace
} // namespace tarvo::shell::testing
