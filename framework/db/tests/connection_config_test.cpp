/*
 * Exercises the connection settings kept in an ini file: reading, upgrading and writing them,
 * turning them into connection parameters, and the start-up dialogue that ends in an open database
 * or a terminating application. The tests put bytes at the settings path, call
 * TRyConnectionConfig, then check its answer, the questions shown, the openings of a fake window
 * and what the file holds afterwards. The file, the parameters cached for the run, the terminating
 * flag and the installed window are shared by the whole process, so the fixture resets them around
 * each test. GetIniParameters answers from the cache, while ReadIniFile goes to the file, and
 * several tests rely on that difference.
 */
#include "framework/core/app_home.h"
#include "framework/core/app_lifecycle.h"
#include "framework/core/cp1252.h"
#include "framework/core/errors.h"
#include "framework/core/text_scrambler.h"
#include "framework/db/kelm_ini.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/ry_connection_config.h"
#include "framework/db/ry_db_tools.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <deque>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::db;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Decodes as UTF-8, so the accented letters in the literals below compare equal to the texts the
// program shows and stores.
QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Compared whole with the text of the message box, so the wording, the accents and the blank line
// must match the program's exactly.
const QString missingFileQuestion =
    s("O arquivo de configuração da conexão com o Banco de Dados não foi localizado, deseja abrir "
      "a Configuração do Banco de Dados?\n\nSe você responder NÃO a aplicação será encerrada.");
const QString cannotConnectQuestion =
    s("Não é possível conectar ao Banco de Dados com as configurações atuais, deseja abrir a "
      "Configuração do Banco de Dados?\n\nSe você responder NÃO a aplicação será encerrada.");

QString iniPath()
{
    return TRyConnectionConfig::IniFilePath();
}

// Replaces the whole content with the bytes exactly as given: no text mode, so CRLF, bare LF and
// Windows-1252 bytes reach the file untouched. It returns void because ASSERT_TRUE needs that; a
// failed open ends this helper, not the calling test.
void writeText(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The permission bits alone, or -1 when the file cannot be examined, which equals no expected
// mode. The mask drops the file type: a regular file's 0100600 becomes 0600.
int fileMode(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 0777);
}

// Settings that connect on the engine of this run (a file in the home folder, or the test
// server named by the PG* variables).
TRyIniParameters connectingParameters()
{
    TRyIniParameters p;
    p.Provider = s("SQLOLEDB.1");
    p.PrinterPath = s("LPT1.txt");
    // The same delays and animation that a missing file yields, so a test wanting to see a value
    // travel must change it, as EditingReachesOnlyTheFile does with 45000.
    p.TimerParamDelay = 15000;
    p.DelayLostConnection = 5000;
    p.AnimateSplash = true;
    if (TestDatabase::onPostgres()) {
        p.Driver = Engine::Postgres;
        p.Host = qEnvironmentVariable("PGHOST", s("127.0.0.1")) + s(":") +
                 qEnvironmentVariable("PGPORT", s("5432"));
        p.Path = qEnvironmentVariable("PGDATABASE", s("postgres"));
        p.UserName = qEnvironmentVariable("PGUSER", s("postgres"));
        p.PlainPassword = qEnvironmentVariable("PGPASSWORD");
    } else {
        p.Driver = Engine::Sqlite;
        // A relative name, resolved against the home folder when the settings are built. A caller
        // that bypasses that step has to apply homePath itself.
        p.Path = s("config_test.db");
    }
    p.Password = p.PlainPassword;
    return p;
}

// Settings that cannot connect on this run's engine, and fail fast.
TRyIniParameters failingParameters()
{
    TRyIniParameters p = connectingParameters();
    // Only the target changes, so a failure can come from nothing else. Port 1 on the loopback
    // normally refuses at once instead of waiting for a timeout, and SQLite creates a missing file
    // but not the missing folder above it.
    if (p.Driver == Engine::Postgres)
        p.Host = s("127.0.0.1:1");
    else
        p.Path = s("/nonexistent-folder/for/sure/dados.db");
    return p;
}

// Stands in for the configuration window: records each opening and answers from a queue
// (cancelled when the queue is empty).
class FakeConfigForm final : public ConfigFormPresenter {
public:
    // Construction installs this object as the window and destruction leaves none installed, so no
    // pointer to a dead fake remains. A second fake made while the first lives takes its place,
    // and the first is not put back afterwards.
    FakeConfigForm() { installConfigFormPresenter(this); }
    ~FakeConfigForm() override { installConfigFormPresenter(nullptr); }

    // Queues one confirmed answer and returns the form, so that successive openings can be
    // scripted in a chain.
    FakeConfigForm &accept(const TRyIniParameters &p)
    {
        answers.push_back({true, p});
        return *this;
    }

    TRyIniVerifyResult Execute(const TRyIniParameters &p, bool startup) override
    {
        // Recorded before the queue is looked at, so a cancelled opening counts too.
        opened.append({p, startup});
        if (answers.empty())
            return {};
        TRyIniVerifyResult r = answers.front();
        answers.pop_front();
        return r;
    }

    // What each opening was given: the parameters shown, and whether it happened at start-up.
    QList<std::pair<TRyIniParameters, bool>> opened;
    // Taken from the front, one for each opening, in the order accept() queued them.
    std::deque<TRyIniVerifyResult> answers;
};

// Cleans before the test as well as after it, so files left by an interrupted run cannot decide a
// result.
class TRyConnectionConfigTest : public ::testing::Test {
protected:
    void SetUp() override { clean(); }
    void TearDown() override { clean(); }

    // Tests that loop over several files call this at the head of each round. It also removes the
    // installed window, so a FakeConfigForm has to be created after the call, not before. Removing
    // a file that is not there is harmless.
    static void clean()
    {
        QFile::remove(iniPath());
        QFile::remove(TRyConnectionConfig::UdlFilePath());
        TRyConnectionConfig::ResetCache();
        TRyApplicationContext::ResetForTesting();
        installConfigFormPresenter(nullptr);
    }
};

} // namespace

// Two sets of values are at play. The run goes on with what the old file said (timer on, 30000,
// 8000, no animation), while the file is rewritten with those four at their defaults (0, 15000,
// 5000, 1). Host, path, user, printer and the section of another program are carried over.
TEST_F(TRyConnectionConfigTest, OldFileIsUpgradedAndTheRunKeepsTheValuesItRead)
{
    // QFile::copy refuses to overwrite, so this depends on SetUp having removed the settings file.
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(TARVO_TEST_DATA "/kelm_old_plain_password.ini"), iniPath()));
    // Starts from 0644, so the 0600 expected below proves that the upgrade narrows the
    // permissions.
    QFile::setPermissions(iniPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // Present only so that its removal by the upgrade can be seen.
    writeText(TRyConnectionConfig::UdlFilePath(), "[oledb]\r\n");

    const TRyIniParameters read = TRyConnectionConfig::GetIniParameters();
    EXPECT_TRUE(read.Loaded);
    // The record keeps the old marker 0, though the file is stamped 2 by the time the call
    // returns.
    EXPECT_EQ(read.Data, 0);
    EXPECT_FALSE(read.PasswordScrambled);
    EXPECT_EQ(read.PlainPassword, s("segredo"));
    EXPECT_EQ(read.Path, s("Distribuição")); // Windows-1252 of the older versions
    EXPECT_EQ(read.Provider, s("SQLOLEDB.1"));
    EXPECT_TRUE(read.TimerParamEnabled);
    EXPECT_EQ(read.TimerParamDelay, 30000);
    EXPECT_EQ(read.DelayLostConnection, 8000);
    EXPECT_FALSE(read.AnimateSplash);
    EXPECT_EQ(read.PrinterPath, s("LPT2.txt"));
    EXPECT_EQ(read.Driver, Engine::Sqlite);

    // Read through KelmIni directly, to see the stored text itself and not the interpretation
    // TRyConnectionConfig gives it.
    const KelmIni file = KelmIni::load(iniPath());
    const QString db = s("BANCO DE DADOS");
    const QString stored = file.readString(db, s("PASSWORD"), QString());
    // The scrambled text is not compared with a fixed one; it must differ from the plain password
    // and give it back when passed through the "D" direction.
    EXPECT_NE(stored, s("segredo"));
    EXPECT_EQ(CriptografaTexto(stored, s("D")), s("segredo"));
    EXPECT_EQ(file.readString(db, s("DATA"), QString()), s("2"));
    EXPECT_EQ(file.readString(db, s("Provider"), QString()), s("SQLOLEDB.1"));
    EXPECT_EQ(file.readString(db, s("TimerParamEnabled"), QString()), s("0"));
    EXPECT_EQ(file.readString(db, s("TimerParamDelay"), QString()), s("15000"));
    EXPECT_EQ(file.readString(db, s("DelayLostConnection"), QString()), s("5000"));
    EXPECT_EQ(file.readString(db, s("AnimateSplash"), QString()), s("1"));
    EXPECT_EQ(file.readString(db, s("HOST"), QString()), s("SERVIDOR01"));
    EXPECT_EQ(file.readString(db, s("PATH"), QString()), s("Distribuição"));
    EXPECT_EQ(file.readString(db, s("USERNAME"), QString()), s("sa"));
    EXPECT_EQ(file.readString(s("IMPRESSAO"), s("PATHPRINTER"), QString()), s("LPT2.txt"));
    EXPECT_EQ(file.readString(s("OUTRO PROGRAMA"), s("CHAVE"), QString()), s("valor"));
    EXPECT_FALSE(QFile::exists(TRyConnectionConfig::UdlFilePath()));
    EXPECT_EQ(fileMode(iniPath()), 0600);

    // The cache is read once per run; a new run reads the upgraded file.
    EXPECT_EQ(TRyConnectionConfig::GetIniParameters().TimerParamDelay, 30000);
    // Dropping the cache stands for a new run: the delay now comes from the upgraded file, 15000
    // instead of 30000.
    TRyConnectionConfig::ResetCache();
    const TRyIniParameters next = TRyConnectionConfig::GetIniParameters();
    EXPECT_TRUE(next.PasswordScrambled);
    EXPECT_EQ(next.PlainPassword, s("segredo"));
    EXPECT_EQ(next.TimerParamDelay, 15000);
}

// A file marked OK is still upgraded to 2, but its password text must stay as it is: scrambling it
// a second time would make one descrambling return scrambled text instead of "segredo".
TEST_F(TRyConnectionConfigTest, DataOkMeansAlreadyScrambled)
{
    // The third argument fixes the key, so the stored text can be compared exactly after the
    // upgrade.
    const QString scrambled = CriptografaTexto(s("segredo"), s("E"), s("Ê"));
    writeText(iniPath(),
              (s("[BANCO DE DADOS]\nPASSWORD=") + scrambled + s("\nDATA=OK\n")).toUtf8());

    const TRyIniParameters read = TRyConnectionConfig::GetIniParameters();
    EXPECT_TRUE(read.PasswordScrambled);
    EXPECT_EQ(read.Data, 0);
    EXPECT_EQ(read.PlainPassword, s("segredo"));
    const KelmIni file = KelmIni::load(iniPath());
    EXPECT_EQ(file.readString(s("BANCO DE DADOS"), s("PASSWORD"), QString()), scrambled);
    EXPECT_EQ(file.readString(s("BANCO DE DADOS"), s("DATA"), QString()), s("2"));
}

// The content is compared byte by byte. The bare LF endings and the absent keys would show a
// rewrite even if the values stayed the same.
TEST_F(TRyConnectionConfigTest, FileOfTheCurrentVersionIsNotRewritten)
{
    const QByteArray text = "[BANCO DE DADOS]\nDATA=2\nTimerParamDelay=20000\n";
    writeText(iniPath(), text);
    EXPECT_EQ(TRyConnectionConfig::GetIniParameters().TimerParamDelay, 20000);
    QFile f(iniPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), text);
}

// Each case adds one line to an otherwise empty section. OS_AUTHENTICATION takes "True" in any
// letter case, 1 or -1 as true and "yes" as false. AnimateSplash is read as a number, so "False"
// falls back to its default, true. Spaces around a number are ignored: " 2500 " gives 2500.
TEST_F(TRyConnectionConfigTest, ValuesAreReadAsTheOlderVersionsReadThem)
{
    struct Case {
        const char *line;
        bool osAuthentication;
        bool animate;
        int delay;
        Engine driver;
    };
    const Case cases[] = {
        {"OS_AUTHENTICATION=True", true, true, 15000, Engine::Sqlite},
        {"os_authentication=tRuE", true, true, 15000, Engine::Sqlite},
        {"OS_AUTHENTICATION=1", true, true, 15000, Engine::Sqlite},
        {"OS_AUTHENTICATION=-1", true, true, 15000, Engine::Sqlite},
        {"OS_AUTHENTICATION=yes", false, true, 15000, Engine::Sqlite},
        {"OS_AUTHENTICATION=0", false, true, 15000, Engine::Sqlite},
        {"AnimateSplash=0", false, false, 15000, Engine::Sqlite},
        {"AnimateSplash=False", false, true, 15000, Engine::Sqlite}, // not a number: the default
        {"TimerParamDelay=abc", false, true, 15000, Engine::Sqlite},
        {"TimerParamDelay= 2500 ", false, true, 2500, Engine::Sqlite},
        {"DRIVER=postgresql", false, true, 15000, Engine::Postgres},
        {"DRIVER=SQLITE", false, true, 15000, Engine::Sqlite},
    };
    for (const Case &c : cases) {
        // DATA=2 marks the file as current, so no upgrade interferes. ReadIniFile does not answer
        // from the cache, so the rounds need no reset between them.
        writeText(iniPath(), QByteArray("[BANCO DE DADOS]\r\nDATA=2\r\n") + c.line + "\r\n");
        TRyIniParameters p;
        TRyConnectionConfig::ReadIniFile(p);
        EXPECT_EQ(p.OSAuthentication, c.osAuthentication) << c.line;
        EXPECT_EQ(p.AnimateSplash, c.animate) << c.line;
        EXPECT_EQ(p.TimerParamDelay, c.delay) << c.line;
        EXPECT_EQ(p.Driver, c.driver) << c.line;
    }
}

TEST_F(TRyConnectionConfigTest, MissingFileReadsTheDefaults)
{
    TRyIniParameters p;
    TRyConnectionConfig::ReadIniFile(p);
    // Loaded means that a reading took place, not that a file existed; the record shown by the
    // window after a missing file has it false.
    EXPECT_TRUE(p.Loaded);
    EXPECT_EQ(p.Provider, s("SQLOLEDB.1"));
    EXPECT_EQ(p.TimerParamDelay, 15000);
    EXPECT_EQ(p.DelayLostConnection, 5000);
    EXPECT_TRUE(p.AnimateSplash);
    EXPECT_FALSE(p.TimerParamEnabled);
    EXPECT_EQ(p.Driver, Engine::Sqlite);
    EXPECT_FALSE(QFile::exists(iniPath())); // reading never creates it
}

// Writing over an existing file must keep what it does not own, here the section OUTRO, tighten
// the permissions and leave no temporary file behind.
TEST_F(TRyConnectionConfigTest, WrittenFileReadsBackOwnerOnly)
{
    writeText(iniPath(), "; mantido\n[OUTRO]\nX=1\n");
    // Mode 0604, so others can read the file until it is written.
    QFile::setPermissions(iniPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ReadOther);
    TRyIniParameters p = connectingParameters();
    // Set whatever the engine of the run: these values are only written and read back, never
    // connected with.
    p.Driver = Engine::Postgres;
    p.Host = s("db.exemplo:6543");
    p.Path = s("tarvo");
    p.UserName = s("vendas");
    // Holds the characters most likely to be cut or altered in an ini line: a semicolon, an equals
    // sign, a space and accented letters.
    p.PlainPassword = s("a;b=c ção");
    p.TimerParamEnabled = true;
    p.TimerParamDelay = 20000;
    p.DelayLostConnection = 700;
    p.AnimateSplash = false;
    TRyConnectionConfig::WriteIniFile(p);
    EXPECT_EQ(fileMode(iniPath()), 0600);
    // The names begin with a dot, so without QDir::Hidden the listing would leave them out and the
    // check would pass for nothing.
    const QStringList leftovers =
        QDir(homeFolder()).entryList({s(".KELM.INI*")}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(leftovers.isEmpty()) << leftovers.join(s(",")).toStdString();

    TRyIniParameters back;
    TRyConnectionConfig::ReadIniFile(back);
    // Even on this first reading the file counts as current, so its password is taken as scrambled
    // and is not scrambled again.
    EXPECT_EQ(back.Data, 2);
    EXPECT_TRUE(back.PasswordScrambled);
    EXPECT_NE(back.Password, p.PlainPassword);
    EXPECT_EQ(back.PlainPassword, p.PlainPassword);
    EXPECT_EQ(back.Driver, Engine::Postgres);
    EXPECT_EQ(back.Host, p.Host);
    EXPECT_EQ(back.Path, p.Path);
    EXPECT_EQ(back.UserName, p.UserName);
    EXPECT_TRUE(back.TimerParamEnabled);
    EXPECT_EQ(back.TimerParamDelay, 20000);
    EXPECT_EQ(back.DelayLostConnection, 700);
    EXPECT_FALSE(back.AnimateSplash);
    EXPECT_EQ(back.PrinterPath, p.PrinterPath);
    EXPECT_EQ(KelmIni::load(iniPath()).readString(s("OUTRO"), s("X"), QString()), s("1"));
}

// Compares the complete text with a stored sample, so a change in the order of keys, the spacing
// or the line endings fails here even where reading back would still work.
TEST_F(TRyConnectionConfigTest, NewFileHasTheExpectedLayout)
{
    TRyIniParameters p = connectingParameters();
    p.Driver = Engine::Postgres;
    p.Host = s("db.exemplo:6543");
    p.Path = s("Distribuição");
    p.UserName = s("vendas");
    p.PlainPassword = s("segredo");
    p.TimerParamEnabled = true;
    p.TimerParamDelay = 20000;
    p.DelayLostConnection = 700;
    p.AnimateSplash = false;
    TRyConnectionConfig::WriteIniFile(p);

    QFile written(iniPath());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(written.readAll()).split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.startsWith(s("PASSWORD="))) // random key: compared through its reading
            line = s("PASSWORD=<embaralhada>");
    }
    QFile expected(QStringLiteral(TARVO_TEST_DATA "/kelm_written.ini"));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    EXPECT_EQ(lines.join(QLatin1Char('\n')), QString::fromUtf8(expected.readAll()));
}

// For SQLite, an empty path gives tarvo.db in the home folder, a relative path is placed under
// that folder and an absolute one is used unchanged.
TEST_F(TRyConnectionConfigTest, SettingsAreBuiltFieldByField)
{
    TRyIniParameters p;
    p.Driver = Engine::Sqlite;
    EXPECT_EQ(TRyConnectionConfig::MakeConnectionParameters(p).Settings.sqliteFile,
              homePath(s("tarvo.db")));
    p.Path = s("dados/empresa.db");
    EXPECT_EQ(TRyConnectionConfig::MakeConnectionParameters(p).Settings.sqliteFile,
              homePath(s("dados/empresa.db")));
    p.Path = s("/srv/tarvo/empresa.db");
    EXPECT_EQ(TRyConnectionConfig::MakeConnectionParameters(p).Settings.sqliteFile, p.Path);

    struct Case {
        const char *host, *expectedHost;
        int port;
    };
    // Port 0 stands for none given. The blanks around the text are dropped, and the brackets keep
    // the colons of "::1" apart from the one before 5433. In "db.exemplo:porta" the tail is not a
    // number, so the whole text stays the host.
    const Case hosts[] = {
        {"db.exemplo", "db.exemplo", 0},
        {"db.exemplo:6543", "db.exemplo", 6543},
        {" 10.0.0.5:5432 ", "10.0.0.5", 5432},
        {"[::1]:5433", "::1", 5433},
        {"db.exemplo:porta", "db.exemplo:porta", 0},
    };
    p.Driver = Engine::Postgres;
    p.Path = s("tarvo");
    p.UserName = s("vendas");
    p.PlainPassword = s("x;host=outro");
    for (const Case &c : hosts) {
        p.Host = s(c.host);
        const ConnectionSettings settings =
            TRyConnectionConfig::MakeConnectionParameters(p).Settings;
        EXPECT_EQ(settings.engine, Engine::Postgres);
        EXPECT_EQ(settings.host, s(c.expectedHost)) << c.host;
        EXPECT_EQ(settings.port, c.port) << c.host;
        EXPECT_EQ(settings.database, s("tarvo"));
        EXPECT_EQ(settings.user, s("vendas"));
        EXPECT_EQ(settings.password, s("x;host=outro")); // a value, never part of an option text
    }
    // User and password are still filled in from the cases above, so finding them empty shows that
    // they are discarded under this login and not merely absent.
    p.OSAuthentication = true;
    const ConnectionSettings os = TRyConnectionConfig::MakeConnectionParameters(p).Settings;
    EXPECT_TRUE(os.osAuthentication);
    EXPECT_TRUE(os.user.isEmpty());
    EXPECT_TRUE(os.password.isEmpty());
}

// A failed attempt must come back as false; an exception leaving TestConfiguration would fail the
// test.
TEST_F(TRyConnectionConfigTest, TestsAnswerWithoutRaising)
{
    EXPECT_TRUE(TRyConnectionConfig::TestConfiguration(connectingParameters()));
    EXPECT_FALSE(TRyConnectionConfig::TestConfiguration(failingParameters()));
    if (TestDatabase::onPostgres()) {
        // With the operating-system login no user is sent: the server takes the session's own.
        TRyIniParameters p = connectingParameters();
        p.OSAuthentication = true;
        p.UserName = s("ninguem");
        EXPECT_TRUE(TRyConnectionConfig::TestConfiguration(p));
    }
}

TEST_F(TRyConnectionConfigTest, WorkingFileGivesAnOpenConnectionWithoutQuestions)
{
    // No answer is scripted, since a working file must lead to no question at all.
    ScriptedMessages boxes;
    TRyConnectionConfig::WriteIniFile(connectingParameters());
    std::unique_ptr<Database> db = TRyConnectionConfig::ConfigureConnection();
    ASSERT_TRUE(db);
    EXPECT_TRUE(db->isOpen());
    EXPECT_EQ(db->scalar(s("SELECT 1")).toInt(), 1);
    EXPECT_TRUE(boxes.empty());
    // Once the start has succeeded, further connections can be made without going through the
    // configuration again.
    EXPECT_TRUE(TRyDbTools::NewConnection());
    EXPECT_EQ(TRyConnectionConfig::GetPrinterPath(), s("LPT1.txt"));
}

// Refusal gives a null connection and raises both terminating flags, the context's and the
// application's. The window has to stay unopened, which the empty list of openings proves.
TEST_F(TRyConnectionConfigTest, MissingFileAnsweredNoEndsTheStartWithoutTheWindow)
{
    ScriptedMessages boxes;
    FakeConfigForm form;
    boxes.answerNo();
    EXPECT_FALSE(TRyConnectionConfig::ConfigureConnection());
    EXPECT_EQ(boxes.texts(), QStringList{missingFileQuestion});
    // Yes is the default button, so ending the application takes a deliberate choice.
    EXPECT_EQ(boxes.last().defaultButton, MessageButton::Yes);
    EXPECT_TRUE(form.opened.isEmpty());
    EXPECT_TRUE(TRyApplicationContext::IsTerminating());
    EXPECT_TRUE(applicationTerminating());
}

TEST_F(TRyConnectionConfigTest, MissingFileAnsweredYesOpensTheWindowAndSaves)
{
    ScriptedMessages boxes;
    FakeConfigForm form;
    form.accept(connectingParameters());
    boxes.answerYes();
    std::unique_ptr<Database> db = TRyConnectionConfig::ConfigureConnection();
    ASSERT_TRUE(db);
    ASSERT_EQ(form.opened.size(), 1);
    EXPECT_TRUE(form.opened[0].second); // at start-up
    const TRyIniParameters &shown = form.opened[0].first;
    EXPECT_FALSE(shown.Loaded); // the unloaded record: blank values, timer interval 0
    EXPECT_TRUE(shown.Host.isEmpty());
    EXPECT_EQ(shown.TimerParamDelay, 0);
    EXPECT_FALSE(shown.AnimateSplash);
    EXPECT_TRUE(QFile::exists(iniPath()));
    EXPECT_EQ(fileMode(iniPath()), 0600);
    // The saved settings are also those of the run from now on: the cached record is loaded and
    // carries the current marker, 2.
    EXPECT_TRUE(TRyConnectionConfig::GetIniParameters().Loaded);
    EXPECT_EQ(TRyConnectionConfig::GetIniParameters().Data, 2);
    EXPECT_FALSE(TRyApplicationContext::IsTerminating());
}

// The loop goes round twice: the file fails, first question, the window returns values that fail,
// second question, the window returns values that connect. That makes two questions and two
// openings, and the file ends with the last values.
TEST_F(TRyConnectionConfigTest, ConfigurationThatDoesNotConnectAsksAgainUntilItDoes)
{
    TRyConnectionConfig::WriteIniFile(failingParameters());
    ScriptedMessages boxes;
    FakeConfigForm form;
    form.accept(failingParameters()).accept(connectingParameters());
    boxes.answerYes().answerYes();
    std::unique_ptr<Database> db = TRyConnectionConfig::ConfigureConnection();
    ASSERT_TRUE(db);
    EXPECT_EQ(boxes.texts(), (QStringList{cannotConnectQuestion, cannotConnectQuestion}));
    ASSERT_EQ(form.opened.size(), 2);
    EXPECT_EQ(form.opened[0].first.Path, failingParameters().Path); // the file's values
    EXPECT_TRUE(form.opened[0].second);
    TRyIniParameters saved;
    TRyConnectionConfig::ReadIniFile(saved);
    EXPECT_EQ(saved.Path, connectingParameters().Path);
}

TEST_F(TRyConnectionConfigTest, RefusingToReconfigureMarksTheApplicationTerminating)
{
    // Each block has its own ScriptedMessages, so the first script is gone before the second
    // begins.
    TRyConnectionConfig::WriteIniFile(failingParameters());
    {
        ScriptedMessages boxes;
        boxes.answerNo();
        EXPECT_FALSE(TRyConnectionConfig::CheckConfiguration());
        EXPECT_EQ(boxes.texts(), QStringList{cannotConnectQuestion});
        EXPECT_TRUE(TRyApplicationContext::IsTerminating());
    }
    // Without this the flag raised by the first refusal would still be up, and the second block
    // would pass whatever CheckConfiguration did.
    TRyApplicationContext::ResetForTesting();
    {
        // Without a window to open, opening it counts as cancelled.
        ScriptedMessages boxes;
        boxes.answerYes();
        EXPECT_FALSE(TRyConnectionConfig::CheckConfiguration());
        EXPECT_TRUE(TRyApplicationContext::IsTerminating());
    }
}

// Editing during a run differs from start-up in two ways: cancelling does not end the application,
// and saved values wait for the next run because the cached record is left alone.
TEST_F(TRyConnectionConfigTest, EditingReachesOnlyTheFile)
{
    TRyConnectionConfig::WriteIniFile(connectingParameters());
    // Fills the cache before the edit, so there is a running value for the later comparison.
    const TRyIniParameters running = TRyConnectionConfig::GetIniParameters();

    // Nothing is queued yet, so the first opening below is answered as cancelled.
    FakeConfigForm form;
    EXPECT_FALSE(TRyConnectionConfig::EditConfiguration()); // cancelled
    EXPECT_FALSE(TRyApplicationContext::IsTerminating());

    TRyIniParameters changed = connectingParameters();
    changed.TimerParamEnabled = true;
    changed.TimerParamDelay = 45000;
    form.accept(changed);
    EXPECT_TRUE(TRyConnectionConfig::EditConfiguration());
    ASSERT_EQ(form.opened.size(), 2);
    EXPECT_FALSE(form.opened[1].second);      // not at start-up
    EXPECT_TRUE(form.opened[1].first.Loaded); // the file's content, read afresh
    EXPECT_EQ(TRyConnectionConfig::GetIniParameters().TimerParamDelay, running.TimerParamDelay);
    TRyIniParameters inFile;
    TRyConnectionConfig::ReadIniFile(inFile);
    EXPECT_EQ(inFile.TimerParamDelay, 45000);
}

TEST_F(TRyConnectionConfigTest, ConfigureWithValuesOpensOnlyWhatConnects)
{
    const TRyIniParameters good = connectingParameters();
    const TRyIniParameters bad = failingParameters();
    // The values are handed over directly, so the relative SQLite name is resolved here to reach
    // the same file in the home folder.
    const QString goodPath = good.Driver == Engine::Sqlite ? homePath(good.Path) : good.Path;
    std::unique_ptr<Database> db = TRyConnectionConfig::ConfigureWithValues(
        good.Driver, good.Host, goodPath, good.UserName, good.PlainPassword);
    ASSERT_TRUE(db);
    EXPECT_TRUE(db->isOpen());
    EXPECT_FALSE(TRyConnectionConfig::ConfigureWithValues(bad.Driver, bad.Host, bad.Path,
                                                          bad.UserName, bad.PlainPassword));
}

namespace {

// Settings files that must not be taken: each gives its fault, naming the file.
struct UnsoundFile {
    // Names the case in the trace when a check fails.
    const char *what;
    QByteArray bytes;
    // A fragment looked for inside the fault, not the whole message, which also contains the path
    // of the file.
    const char *fault;
};

QList<UnsoundFile> unsoundFiles()
{
    QByteArray noise;
    // The seed must not be zero, as xorshift would then yield only zeros. The unsigned 32-bit type
    // makes the left shifts drop their high bits the same way everywhere.
    quint32 x = 2463534242u; // a fixed xorshift sequence: the same 300 bytes every run
    for (int i = 0; i < 300; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        noise.append(char(x & 0xFF));
    }
    return {
        {"random bytes", noise, "está danificado"},
        {"text without the database section", "Lista de compras\r\nARROZ=2\r\n", "está danificado"},
        {"unknown driver", "[BANCO DE DADOS]\r\nDRIVER=ORACLE\r\nPATH=x.db\r\nDATA=2\r\n",
         "desconhecido (DRIVER=ORACLE)"},
    };
}

} // namespace

// The scrambled password may come out as any byte (DEL, bytes the code page leaves undefined):
// such a file is sound, and its password reads back whatever key the scrambling drew.
TEST_F(TRyConnectionConfigTest, ScrambledPasswordsOfAnyByteAreASoundFile)
{
    // Shifts of 10, 14 ("s" becomes 0x81) and 16 ("o" becomes DEL).
    for (int key : {0xC0, 0xC4, 0xC6, 0xFF}) {
        SCOPED_TRACE(key);
        clean();
        const QString scrambled =
            CriptografaTexto(s("segredo"), s("E"), fromCp1252(QByteArray(1, char(key))));
        // Built as bytes and not as a QString turned to UTF-8, so each scrambled character stays
        // the single Windows-1252 byte under test.
        QByteArray bytes("[BANCO DE DADOS]\r\nDRIVER=SQLITE\r\nPATH=tarvo.db\r\nPASSWORD=");
        bytes += toCp1252(scrambled);
        bytes += "\r\nDATA=2\r\n";
        // Guards the setup: an empty scrambled text would leave "PASSWORD=" directly before the
        // CR, and the test would no longer be about unusual bytes.
        ASSERT_FALSE(bytes.contains('\n' + QByteArray("PASSWORD=\r")));
        writeText(iniPath(), bytes);
        // An empty string means no fault.
        EXPECT_EQ(TRyConnectionConfig::IniFileFault(), QString());
        TRyIniParameters p;
        TRyConnectionConfig::ReadIniFile(p);
        EXPECT_EQ(p.PlainPassword, s("segredo"));
    }
}

TEST_F(TRyConnectionConfigTest, UnsoundFileIsNamedAndNeverRewrittenWhenTheUserGivesUp)
{
    for (const UnsoundFile &c : unsoundFiles()) {
        SCOPED_TRACE(c.what);
        clean();
        writeText(iniPath(), c.bytes);
        const QString fault = TRyConnectionConfig::IniFileFault();
        EXPECT_TRUE(fault.contains(QDir::toNativeSeparators(iniPath()))) << fault.toStdString();
        EXPECT_TRUE(fault.contains(s(c.fault))) << fault.toStdString();
        TRyIniParameters p;
        // Reading straight from the file raises an error, whereas GetPrinterPath further down must
        // still answer without one for the same file.
        EXPECT_THROW(TRyConnectionConfig::ReadIniFile(p), Error);

        ScriptedMessages boxes;
        FakeConfigForm form;
        boxes.answerNo();
        EXPECT_FALSE(TRyConnectionConfig::ConfigureConnection());
        ASSERT_EQ(boxes.count(), 1);
        // The box opens with the fault itself and then asks the usual question, so the user learns
        // which file is at fault before choosing.
        EXPECT_TRUE(boxes.last().text.startsWith(fault)) << boxes.last().text.toStdString();
        EXPECT_TRUE(boxes.last().text.contains(s("Configuração do Banco de Dados?")));
        EXPECT_TRUE(form.opened.isEmpty());
        EXPECT_TRUE(TRyApplicationContext::IsTerminating());
        EXPECT_NO_THROW(TRyConnectionConfig::GetPrinterPath());

        // The window opened and cancelled leaves the file as it was too.
        TRyConnectionConfig::ResetCache();
        TRyApplicationContext::ResetForTesting();
        ScriptedMessages again;
        // Takes over from the form above, which is still alive but no longer receives openings.
        FakeConfigForm cancelled;
        again.answerYes();
        EXPECT_FALSE(TRyConnectionConfig::ConfigureConnection());
        EXPECT_EQ(cancelled.opened.size(), 1);

        QFile f(iniPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.bytes);
    }
}

// A sound file keeps its foreign sections when written, but an unsound one is not merged: nothing
// of the old text may survive beside the new settings.
TEST_F(TRyConnectionConfigTest, UnsoundFileIsReplacedWholeWhenTheWindowSaves)
{
    for (const UnsoundFile &c : unsoundFiles()) {
        SCOPED_TRACE(c.what);
        clean();
        writeText(iniPath(), c.bytes);
        ScriptedMessages boxes;
        FakeConfigForm form;
        form.accept(connectingParameters());
        boxes.answerYes();
        // The returned connection is a temporary, closed at the end of this statement; only the
        // fact that it exists matters here.
        EXPECT_TRUE(TRyConnectionConfig::ConfigureConnection());
        ASSERT_EQ(form.opened.size(), 1);
        EXPECT_FALSE(form.opened[0].first.Loaded); // blank values, not the damaged ones
        EXPECT_TRUE(TRyConnectionConfig::IniFileFault().isEmpty());
        QFile f(iniPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray written = f.readAll();
        EXPECT_FALSE(written.contains("ORACLE"));
        EXPECT_FALSE(written.contains("ARROZ"));
    }
}

TEST_F(TRyConnectionConfigTest, UnreadableFileIsNamed)
{
    // Permission bits do not stop root from reading, so the fault could not be provoked.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser reads any file";
    writeText(iniPath(), "[BANCO DE DADOS]\r\nDATA=2\r\n");
    // An empty set of permissions, mode 0: the file exists but cannot be opened, which must be
    // told apart from a missing or a damaged one.
    QFile::setPermissions(iniPath(), QFileDevice::Permissions());
    const QString fault = TRyConnectionConfig::IniFileFault();
    // Access is given back before the checks, so the file does not stay unreadable whatever they
    // find.
    QFile::setPermissions(iniPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_TRUE(fault.startsWith(s("Não foi possível ler o arquivo de configuração ") +
                                 QDir::toNativeSeparators(iniPath())))
        << fault.toStdString();
}
