/*
 * Runs the connection manager's error handling against real test databases and checks what the
 * user is asked, what is logged and which hooks run, in order. The base fixture points the home
 * folder at a temporary one and installs hooks and a wait window that append to one shared event
 * list, which tests compare with an expected sequence. Scripted message boxes supply the answers,
 * so they must be set up before HandleException is called. A second fixture drops real server
 * sessions and is skipped on SQLite. The manager is reached through static calls, so its state is
 * reset before and after a test.
 */
#include "framework/core/app_home.h"
#include "framework/core/environment.h"
#include "framework/core/errors.h"
#include "framework/core/process_loader.h"
#include "framework/db/db_error.h"
#include "framework/db/ry_connection_manager.h"
#include "framework/db/transaction.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::db;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// The literals hold Portuguese accents, so they are decoded explicitly as UTF-8.
QString s(const char *utf8) { return QString::fromUtf8(utf8); }

const char *const itemsSchema = "CREATE TABLE ITEM_CONEXAO (ID INTEGER NOT NULL PRIMARY KEY);";

// The tests pass the driver's own text here, while log checks use the full message, which also
// holds the "ERRO ao executar comando" line.
QString reconnectQuestion(const QString &original)
{
    return s("A conexão com o banco de dados foi perdida, deseja tentar reconectar?\n\n"
             "IMPORTANTE: se você responder NÃO a aplicação será encerrada.\n\n"
             "Msg. Original: ")
           + original;
}

const QString waitMessage = s("Aguardando uma resposta do banco de dados...");

// One whole log entry, closed by a rule of 86 dashes. Tests that compare it for equality with
// logText() therefore also prove that nothing else was logged.
QString logEntry(const QString &message)
{
    return s("Estação: ") + NomeComputador() + s(" | Msg. Original: ") + message + s("\n")
           + QString(86, QLatin1Char('-')) + s("\n");
}

// A lost session as the driver reports it.
DbError lostConnection(const QString &driverText = s("server closed the connection unexpectedly"))
{
    return DbError(s("ERRO ao executar comando no banco de dados!\nMsg.Original: ") + driverText,
                   QSqlError(driverText, QString(), QSqlError::ConnectionError), true);
}

// The wait window's calls, in the order they came.
class RecordingLoader final : public ProcessLoaderPresenter {
public:
    // Keeps a reference to the caller's list, so the list must outlive this object.
    explicit RecordingLoader(QStringList &events) : events_(events) {}
    void showLoader(const QString &message, int maximum) override
    {
        // The maximum goes in brackets: a window opened with maximum 0 is recorded as "loader
        // shown: <message> (0)".
        events_ << s("loader shown: %1 (%2)").arg(message).arg(maximum);
    }
    void setLoaderCaption(const QString &caption) override
    {
        // The quotes keep an empty caption visible in the list, as in: loader caption: "".
        events_ << s("loader caption: \"%1\"").arg(caption);
    }
    // Steps leave no event, so the expected sequences do not depend on how often progress is
    // reported.
    void stepProgress(int) override {}
    void hideLoader() override { events_ << s("loader hidden"); }

private:
    QStringList &events_;
};

// Wraps the scripted boxes to act between questions (the database refusing, then accepting).
class ActingMessages final : public MessagePresenter {
public:
    // The initializer list saves the current presenter before the body installs this one; the
    // other way round, previous_ would point to this object and the destructor would restore
    // nothing. Build it after the boxes, so that it is destroyed, and the old presenter put back,
    // before they go.
    ActingMessages(ScriptedMessages &boxes, std::function<void(int question)> act)
        : boxes_(boxes), act_(std::move(act)), previous_(&messagePresenter())
    {
        installMessagePresenter(this);
    }
    ~ActingMessages() override { installMessagePresenter(previous_); }
    MessageButton present(const MessageRequest &request) override
    {
        // A box with more than one button counts as a question; a plain notice passes through
        // uncounted. The count rises before the call, so the first question is number 1, and act_
        // runs before the answer is given.
        if (request.buttons.size() > 1)
            act_(++questions_);
        return boxes_.present(request);
    }

private:
    ScriptedMessages &boxes_;
    std::function<void(int)> act_;
    MessagePresenter *previous_;
    int questions_ = 0;
};

class TRyConnectionManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must be read before the next line replaces it, because TearDown puts this value back.
        previousHome_ = homeFolder();
        setHomeFolder(home_.path());
        TRyConnectionManager::Reset();
        // Stands in for ending the process, so a test can go on and check what happened after a
        // "no". The hooks capture this fixture and write to its list, so they may run only while
        // it lives.
        TRyConnectionManager::SetEndProcessHook([this](int code) {
            events_ << s("process ended: %1").arg(code);
        });
        TRyConnectionManager::SetCloseOpenWindowsHook([this] { events_ << s("windows closed"); });
        // A test that sets its own handler replaces this one and has to add the same event text
        // itself if it compares with the reconnected list.
        TRyConnectionManager::SetOnReconnect([this] { events_ << s("main data reopened"); });
        TRyConnectionManager::SetOnReconnectExtra([this] { events_ << s("sales data reopened"); });
        installProcessLoaderPresenter(&loader_);
    }

    void TearDown() override
    {
        // loader_ is a member of this fixture, so it is taken out of use before it is destroyed.
        // GoogleTest calls TearDown after a skip in SetUp too, so this can run when nothing was
        // installed.
        installProcessLoaderPresenter(nullptr);
        TRyConnectionManager::Reset();
        if (!previousHome_.isEmpty()) // empty when the test was skipped before SetUp
            setHomeFolder(previousHome_);
    }

    // Every log file's text, in file name order.
    QString logText() const
    {
        QStringList files;
        // A missing log folder gives no files, and so an empty text rather than a failure.
        QDirIterator it(homePath(s("logs_conexao")), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        // QDirIterator promises no order; sorting the paths makes the joined text repeatable.
        files.sort();
        QString text;
        for (const QString &f : files) {
            QFile file(f);
            // EXPECT and not ASSERT: a failed ASSERT returns without a value, which does not
            // compile in a function that returns a QString.
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            text += QString::fromUtf8(file.readAll());
        }
        return text;
    }

    // Lists files rather than text, so that even an empty log file would be noticed where none is
    // expected.
    QStringList logFiles() const
    {
        QStringList files;
        QDirIterator it(homePath(s("logs_conexao")), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        return files;
    }

    // What a successful reconnection leaves with the hooks from SetUp. The wait window is gone
    // before the open windows are closed, and the main handler runs before the extra one.
    // Questions are not events; they are checked through the scripted boxes.
    const QStringList reconnected = {
        s("loader shown: %1 (0)").arg(waitMessage), s("loader caption: \"\""),
        s("loader hidden"), s("windows closed"), s("main data reopened"),
        s("sales data reopened")};

    QTemporaryDir home_;
    QString previousHome_;
    QStringList events_;
    // Declared after events_, whose reference it keeps, so it is destroyed first.
    RecordingLoader loader_{events_};
};

// Real losses of the session: only a server can drop one.
class TRyConnectionManagerLoss : public TRyConnectionManagerTest {
protected:
    void SetUp() override
    {
        // The skip returns from SetUp before the base version runs, so previousHome_ stays empty
        // and TearDown leaves the home folder alone.
        if (!TestDatabase::onPostgres())
            GTEST_SKIP() << "SQLite cannot lose its connection";
        TRyConnectionManagerTest::SetUp();
    }

    // Ends the connection's server session from another one, then returns the error of the
    // next statement run on it.
    static DbError dropSession(Database &victim, Database &killer)
    {
        const int pid = victim.backendId().toInt();
        // With a timeout of 10000 ms, PostgreSQL waits for the session to end and returns true
        // once it has. Without the wait, the next statement could still reach the old session and
        // succeed.
        EXPECT_TRUE(killer.scalar(s("SELECT pg_terminate_backend(?, 10000)"), {pid}).toBool());
        try {
            victim.exec(s("SELECT 1"));
        } catch (const DbError &e) {
            return e;
        }
        ADD_FAILURE() << "the statement ran on a terminated session";
        // ADD_FAILURE marks the test as failed but does not leave the function, which still has to
        // return an error.
        return lostConnection();
    }
};

} // namespace

TEST_F(TRyConnectionManagerTest, WatchedConnectionsKeepTheirOrderOnce)
{
    TestDatabase t;
    auto second = t.openAnother();
    EXPECT_EQ(TRyConnectionManager::GetMainConnection(), nullptr);
    TRyConnectionManager::RegisterConnection(&t.db());
    TRyConnectionManager::RegisterConnection(second.get());
    // A repeated registration does not move the connection: the main one is the earliest still
    // watched, here t.db(). Once it is removed, the next in line takes its place.
    TRyConnectionManager::RegisterConnection(&t.db());
    EXPECT_EQ(TRyConnectionManager::GetMainConnection(), &t.db());
    TRyConnectionManager::UnregisterConnection(&t.db());
    EXPECT_EQ(TRyConnectionManager::GetMainConnection(), second.get());
    TRyConnectionManager::UnregisterConnection(&t.db()); // not there: nothing
    TRyConnectionManager::UnregisterConnection(second.get());
    EXPECT_EQ(TRyConnectionManager::GetMainConnection(), nullptr);
}

TEST_F(TRyConnectionManagerTest, CloseRollsBackAndReopenOpensEveryConnection)
{
    TestDatabase t(s(itemsSchema));
    auto second = t.openAnother();
    TRyConnectionManager::RegisterConnection(&t.db());
    TRyConnectionManager::RegisterConnection(second.get());
    {
        Transaction tx(*second);
        // The insert is left uncommitted, so the zero counts at the end show that closing rolled
        // it back.
        second->exec(s("INSERT INTO ITEM_CONEXAO (ID) VALUES (?)"), {1});
        TRyConnectionManager::CloseConnections();
        EXPECT_FALSE(second->inTransaction());
        EXPECT_FALSE(t.db().qt().isOpen());
        EXPECT_FALSE(second->qt().isOpen());
        // Reopened inside the block, so the guard's destructor meets an open connection that has
        // no transaction.
        TRyConnectionManager::ReopenConnections();
    } // the guard's own rollback finds nothing to undo
    EXPECT_EQ(t.db().scalar(s("SELECT COUNT(*) FROM ITEM_CONEXAO")).toInt(), 0);
    EXPECT_EQ(second->scalar(s("SELECT COUNT(*) FROM ITEM_CONEXAO")).toInt(), 0);
}

// A broken constraint is an ordinary failure on both engines (the SQLite driver labels every
// failed step a connection error), so it is shown, never taken for a lost connection.
TEST_F(TRyConnectionManagerTest, BrokenConstraintIsNotALostConnection)
{
    TestDatabase t(s("CREATE TABLE CHAVE_UNICA (ID INTEGER NOT NULL PRIMARY KEY)"));
    t.db().exec(s("INSERT INTO CHAVE_UNICA (ID) VALUES (1)"));
    try {
        t.db().exec(s("INSERT INTO CHAVE_UNICA (ID) VALUES (1)"));
        FAIL() << "the duplicate key should fail";
    } catch (const DbError &e) {
        EXPECT_FALSE(e.connectionLost()) << e.message().toStdString();
    }
}

TEST_F(TRyConnectionManagerTest, FailedStatementIsShownAndLogged)
{
    TestDatabase t;
    TRyConnectionManager::RegisterConnection(&t.db());
    ScriptedMessages boxes;
    try {
        t.db().exec(s("SELECT * FROM TABELA_QUE_NAO_EXISTE"));
        FAIL() << "the statement should fail";
    } catch (const DbError &e) {
        // Fatal on purpose: an error taken for a loss would lead the handler to ask a question for
        // which no answer is scripted.
        ASSERT_FALSE(e.connectionLost());
        TRyConnectionManager::HandleException(e);
        EXPECT_EQ(boxes.texts(), QStringList{s("Erro durante a execução:\n") + e.message()});
        EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
        EXPECT_EQ(logText(), logEntry(e.message()));
    }
    // An ordinary failure must not touch the wait window, the open windows or the reconnection
    // handlers.
    EXPECT_TRUE(events_.isEmpty()) << events_.join(s("; ")).toStdString();
    EXPECT_EQ(t.db().scalar(s("SELECT 1")).toInt(), 1);
}

TEST_F(TRyConnectionManagerTest, EachKindOfExceptionIsLoggedShownOrSilent)
{
    enum class Outcome { Shown, Silent, Reconnection };
    struct Case {
        const char *name;
        std::function<void()> raise;
        // The expected text after the fixed heading; left empty for silent cases, where it is not
        // read.
        QString message;
        Outcome outcome;
    };
    // The inner lambda copies the pointer, not the text; this holds because the arguments are
    // string literals, which live as long as the program.
    const auto error = [](const char *text) { return [=] { throw Error(s(text)); }; };
    const auto dbError = [](const char *text) {
        // The last argument is false, unlike in lostConnection, so a reconnection in these cases
        // comes from the wording alone. "Erro Geral de Rede" in a DbError reconnects, while the
        // same words in a plain Error are just shown.
        return [=] { throw DbError(s(text), QSqlError(s(text), QString()), false); };
    };
    const QList<Case> cases = {
        {"ordinary error", error("Valor inválido."), s("Valor inválido."), Outcome::Shown},
        {"standard exception", [] { throw std::runtime_error("falha interna"); },
         s("falha interna"), Outcome::Shown},
        {"loss words outside a database error",
         error("erro geral de rede ao ler o arquivo"), s("erro geral de rede ao ler o arquivo"),
         Outcome::Shown},
        {"failed statement", dbError("duplicate key value"), s("duplicate key value"),
         Outcome::Shown},
        {"not logged", error("Operação não permitida quando o objeto está aberto"), QString(),
         Outcome::Silent},
        {"not logged, other case, database error",
         dbError("OPERAÇÃO NÃO PERMITIDA QUANDO O OBJETO ESTÁ ABERTO"), QString(), Outcome::Silent},
        {"not logged, a name in place of %1", error("Field 'CLIENTE' could not be found"),
         QString(), Outcome::Silent},
        {"not logged, Portuguese", error("Campo CLIENTE não pôde ser encontrado"), QString(),
         Outcome::Silent},
        {"lost session", [] { throw lostConnection(s("no connection to the server")); },
         lostConnection(s("no connection to the server")).message(), Outcome::Reconnection},
        {"listed loss text in a database error", dbError("[DBNETLIB] Erro Geral de Rede"),
         s("[DBNETLIB] Erro Geral de Rede"), Outcome::Reconnection},
        {"listed loss text, lower case", dbError("falha de conexão com o servidor"),
         s("falha de conexão com o servidor"), Outcome::Reconnection},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cases share one home folder; without this, logText() would also return the entries of
        // earlier cases.
        QDir(homePath(s("logs_conexao"))).removeRecursively();
        events_.clear();
        ScriptedMessages boxes;
        try {
            c.raise();
        } catch (const std::exception &e) {
            // Passed on as std::exception, so the handler itself has to tell a database error from
            // the other kinds.
            TRyConnectionManager::HandleException(e);
        }
        // No connection is watched, so a reconnection only shows and hides the wait window.
        const QStringList waitOnly = {s("loader shown: %1 (0)").arg(waitMessage),
                                      s("loader caption: \"\""), s("loader hidden")};
        switch (c.outcome) {
        case Outcome::Shown:
            EXPECT_EQ(boxes.texts(), QStringList{s("Erro durante a execução:\n") + c.message});
            EXPECT_EQ(logText(), logEntry(c.message));
            EXPECT_TRUE(events_.isEmpty());
            break;
        case Outcome::Silent:
            EXPECT_TRUE(boxes.empty());
            EXPECT_TRUE(logFiles().isEmpty());
            EXPECT_TRUE(events_.isEmpty());
            break;
        case Outcome::Reconnection:
            // With no connection watched there is nothing to ask about, so even a loss shows no
            // box.
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(logText(), logEntry(c.message));
            EXPECT_EQ(events_, waitOnly);
            break;
        }
        EXPECT_FALSE(TRyConnectionManager::IsReconnecting());
    }
}

TEST_F(TRyConnectionManagerTest, LogGoesToTheDaysFolderUnderTheFileNameOfTheMoment)
{
    // The two times bracket the moment of logging, which the test cannot know exactly.
    const QDateTime before = QDateTime::currentDateTime();
    ScriptedMessages boxes;
    TRyConnectionManager::HandleException(Error(s("Falhou.")));
    const QDateTime after = QDateTime::currentDateTime();
    const QStringList files = logFiles();
    ASSERT_EQ(files.size(), 1);
    const QFileInfo info(files.first());
    // Either day is accepted, since midnight may fall between the two readings.
    EXPECT_TRUE(info.absolutePath() == TRyConnectionManager::LogFolder(before.date())
                || info.absolutePath() == TRyConnectionManager::LogFolder(after.date()));
    // A fixed date shows that month and day are padded to two digits: 7 March gives 03/07.
    EXPECT_TRUE(TRyConnectionManager::LogFolder(QDate(2025, 3, 7))
                    .endsWith(s("/logs_conexao/2025/03/07")));
    const QString name = info.fileName();
    ASSERT_TRUE(name.startsWith(s("log_conexao_")) && name.endsWith(s(".txt")))
        << name.toStdString();
    // The prefix "log_conexao_" has 12 characters and the stamp has 23, so a name such as
    // log_conexao_07_03_2025_08_30_15_042.txt gives 07_03_2025_08_30_15_042.
    const QDateTime stamp = QDateTime::fromString(name.mid(12, 23), s("dd_MM_yyyy_hh_mm_ss_zzz"));
    ASSERT_TRUE(stamp.isValid()) << name.toStdString();
    EXPECT_GE(stamp, before.addMSecs(-1));
    EXPECT_LE(stamp, after);
}

TEST_F(TRyConnectionManagerTest, ALogThatCannotBeWrittenDoesNotStopTheHandler)
{
    QFile blocker(homePath(s("logs_conexao"))); // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ScriptedMessages boxes;
    TRyConnectionManager::HandleException(Error(s("Falhou.")));
    // Exactly one box: the failure to write the log is not reported to the user on top of the
    // error itself.
    EXPECT_EQ(boxes.texts(), QStringList{s("Erro durante a execução:\nFalhou.")});
}

TEST_F(TRyConnectionManagerTest, ReconnectionAsksClosesWindowsReopensAndCallsBothHandlers)
{
    // The loss is reported by the driver while the session still works; the handling is the
    // same on every engine.
    TestDatabase t;
    auto second = t.openAnother();
    TRyConnectionManager::RegisterConnection(&t.db());
    TRyConnectionManager::RegisterConnection(second.get());
    // Replaces the handler from SetUp but records the same event, so the reconnected list still
    // applies.
    TRyConnectionManager::SetOnReconnect([&] {
        events_ << s("main data reopened");
        EXPECT_TRUE(TRyConnectionManager::IsReconnecting());
        EXPECT_EQ(second->scalar(s("SELECT 1")).toInt(), 1); // reopened before the handlers
    });
    ScriptedMessages boxes;
    boxes.answerYes();
    const DbError lost = lostConnection();
    TRyConnectionManager::HandleException(lost);
    EXPECT_EQ(boxes.texts(), QStringList{reconnectQuestion(lost.driverMessage())});
    // "No" ends the application, yet it is the default, so reconnecting takes a deliberate choice.
    EXPECT_EQ(boxes.last().defaultButton, MessageButton::No);
    EXPECT_EQ(events_, reconnected);
    EXPECT_EQ(t.db().scalar(s("SELECT 1")).toInt(), 1);
    EXPECT_FALSE(TRyConnectionManager::IsReconnecting());
}

TEST_F(TRyConnectionManagerTest, ASecondLossDuringTheReconnectionIsOnlyLogged)
{
    TestDatabase t;
    TRyConnectionManager::RegisterConnection(&t.db());
    const DbError second = lostConnection(s("terminating connection"));
    TRyConnectionManager::SetOnReconnect([&] {
        events_ << s("main data reopened");
        // Calls the handler from within itself while the reconnection mark is set. It must log and
        // return, so that the first reconnection can go on to the extra handler.
        TRyConnectionManager::HandleException(second);
    });
    ScriptedMessages boxes;
    boxes.answerYes();
    const DbError first = lostConnection();
    TRyConnectionManager::HandleException(first);
    EXPECT_EQ(boxes.count(), 1); // one question, nothing for the second loss
    EXPECT_EQ(events_, reconnected);
    const QString log = logText();
    EXPECT_TRUE(log.contains(logEntry(first.message()))) << log.toStdString();
    EXPECT_TRUE(log.contains(logEntry(second.message()))) << log.toStdString();
}

TEST_F(TRyConnectionManagerTest, AFailingHandlerIsShownAndTheMarkIsCleared)
{
    TestDatabase t;
    TRyConnectionManager::RegisterConnection(&t.db());
    // Throws without recording an event, so the main handler's text is missing from the list in
    // this test.
    TRyConnectionManager::SetOnReconnect([] { throw Error(s("Falha ao reabrir as tabelas.")); });
    ScriptedMessages boxes;
    boxes.answerYes();
    TRyConnectionManager::HandleException(lostConnection());
    // The first box is the question and the second the handler's error; the check is fatal because
    // at(1) needs both.
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.texts().at(1), s("Erro durante a execução:\nFalha ao reabrir as tabelas."));
    // The extra handler still runs after the main one has thrown.
    EXPECT_TRUE(events_.contains(s("sales data reopened")));
    EXPECT_FALSE(TRyConnectionManager::IsReconnecting());
}

TEST_F(TRyConnectionManagerLoss, YesReconnectsTheDroppedSession)
{
    TestDatabase t;
    // Not registered with the manager, so the reconnection leaves this connection alone.
    auto killer = t.openAnother();
    auto second = t.openAnother();
    TRyConnectionManager::RegisterConnection(&t.db());
    TRyConnectionManager::RegisterConnection(second.get());
    // Read before the drop; a different id afterwards proves that a new server session was opened,
    // not the old one reused.
    const QString oldSession = t.db().backendId();
    const DbError lost = dropSession(t.db(), *killer);
    ASSERT_TRUE(lost.connectionLost()) << lost.message().toStdString();

    ScriptedMessages boxes;
    boxes.answerYes();
    TRyConnectionManager::HandleException(lost);

    EXPECT_EQ(boxes.texts(), QStringList{reconnectQuestion(lost.driverMessage())});
    EXPECT_EQ(events_, reconnected);
    EXPECT_EQ(t.db().scalar(s("SELECT 1")).toInt(), 1);
    EXPECT_NE(t.db().backendId(), oldSession);
    EXPECT_EQ(second->scalar(s("SELECT 1")).toInt(), 1);
    EXPECT_EQ(logText(), logEntry(lost.message()));
}

TEST_F(TRyConnectionManagerLoss, AsksAgainWhileTheServerRefuses)
{
    TestDatabase t;
    // A database of its own, so that refusing connections touches no other test.
    const QString name = s("tarvo_perda_%1").arg(QCoreApplication::applicationPid());
    Database &admin = t.db();
    // Process ids come round again, so a database left by an earlier run may have this name. FORCE
    // also ends sessions still connected to it.
    admin.exec(s("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    admin.exec(s("CREATE DATABASE %1").arg(name));
    ConnectionSettings settings = t.settings();
    settings.database = name;
    // Schemas belong to one database, so the search path of the first is not carried over to the
    // new one.
    settings.searchPath.clear();
    {
        auto main = Database::open(settings, s("main"));
        TRyConnectionManager::RegisterConnection(main.get());
        // Comes before the drop, or the first attempt to reconnect would succeed. The setting
        // refuses new sessions but does not end the one already open, which dropSession then does.
        admin.exec(s("ALTER DATABASE %1 ALLOW_CONNECTIONS false").arg(name));
        const DbError lost = dropSession(*main, admin);

        ScriptedMessages boxes;
        boxes.answerYes().answerYes();
        ActingMessages acting(boxes, [&](int question) {
            // After the first "yes" the server still refuses, so the manager asks again.
            // Connections are allowed just before the second answer, and the next attempt
            // succeeds.
            if (question == 2)
                admin.exec(s("ALTER DATABASE %1 ALLOW_CONNECTIONS true").arg(name));
        });
        TRyConnectionManager::HandleException(lost);

        EXPECT_EQ(boxes.count(), 2);
        // The same list as after a single question: the wait window is shown once, however many
        // attempts are made.
        EXPECT_EQ(events_, reconnected);
        EXPECT_EQ(main->scalar(s("SELECT 1")).toInt(), 1);
        // The manager was given a plain pointer, so the connection is taken off its list before
        // main is destroyed at the end of the block.
        TRyConnectionManager::UnregisterConnection(main.get());
    }
    admin.exec(s("DROP DATABASE %1 WITH (FORCE)").arg(name));
}

TEST_F(TRyConnectionManagerLoss, NoRollsBackClosesEverythingAndEndsTheProcess)
{
    TestDatabase t(s(itemsSchema));
    auto killer = t.openAnother();
    auto second = t.openAnother();
    TRyConnectionManager::RegisterConnection(&t.db());
    TRyConnectionManager::RegisterConnection(second.get());
    {
        Transaction tx(*second);
        second->exec(s("INSERT INTO ITEM_CONEXAO (ID) VALUES (?)"), {1});
        // Just the first connection loses its session; the second is healthy and has an open
        // insert, which the handler must roll back itself.
        const DbError lost = dropSession(t.db(), *killer);

        ScriptedMessages boxes;
        boxes.answerNo();
        TRyConnectionManager::HandleException(lost);

        EXPECT_EQ(boxes.count(), 1);
        // The hook returns instead of ending the process, so the handler goes on to hide the wait
        // window. No windows are closed and no data is reopened.
        EXPECT_EQ(events_, (QStringList{s("loader shown: %1 (0)").arg(waitMessage),
                                        s("loader caption: \"\""), s("process ended: 0"),
                                        s("loader hidden")}));
        EXPECT_FALSE(t.db().qt().isOpen());
        EXPECT_FALSE(second->qt().isOpen());
        EXPECT_FALSE(second->inTransaction());
    }
    // Everything was closed by the "no", so the connection is opened by hand to count the rows;
    // zero means that the insert was undone.
    ASSERT_TRUE(second->reopen());
    EXPECT_EQ(second->scalar(s("SELECT COUNT(*) FROM ITEM_CONEXAO")).toInt(), 0);
}
