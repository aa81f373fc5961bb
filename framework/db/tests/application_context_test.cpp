/*
 * Checks the process-wide application context: its connection, its user and company records, the
 * default logo, the terminating flag and the shared timer thread. The context is reached through
 * static calls, so whatever one test sets would be seen by the next; the fixture resets it on both
 * sides of each test. The record tests follow the path from a loader, through the setters, to
 * copies read back by the getters.
 */
#include "framework/core/app_home.h"
#include "framework/core/app_lifecycle.h"
#include "framework/core/errors.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::db;
using tarvo::testing::TestDatabase;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

class TRyApplicationContextTest : public ::testing::Test {
protected:
    // Reset before as well as after, so that a test does not depend on what ran earlier in the
    // process.
    void SetUp() override { TRyApplicationContext::ResetForTesting(); }
    void TearDown() override
    {
        TRyApplicationContext::ResetForTesting();
        // The logo is written to the home folder by one test; removed here, it goes even when an
        // assertion ends that test early.
        QFile::remove(homePath(s("logo-corv.png")));
    }
};

// Gives the message of a raised Error, or an empty text when the call returns normally. Other
// exceptions pass through and fail the test.
QString errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const Error &e) {
        return e.message();
    }
    return QString();
}

} // namespace

TEST_F(TRyApplicationContextTest, ConnectionBeforeItIsSetRaisesNamingTheReader)
{
    EXPECT_EQ(errorOf([] { TRyApplicationContext::ADOConnection(); }),
              s("TRyApplicationContext.ADOConnection está sendo usado antes do seu valor ter sido "
                "carregado."));
    EXPECT_EQ(errorOf([] { TRyApplicationContext::DBXConnection(); }),
              s("TRyApplicationContext.DBXConnection está sendo usado antes do seu valor ter sido "
                "carregado."));

    TestDatabase t;
    TRyApplicationContext::SetConnections(&t.db());
    // Addresses are compared, not contents: both names must lead to the very object that was set.
    EXPECT_EQ(&TRyApplicationContext::ADOConnection(), &t.db());
    EXPECT_EQ(&TRyApplicationContext::DBXConnection(), &t.db());
    EXPECT_EQ(TRyApplicationContext::ADOConnection().scalar(s("SELECT 2")).toInt(), 2);
}

TEST_F(TRyApplicationContextTest, RecordsAreEmptyUntilTheLoaderFillsThem)
{
    // Filled beforehand to show that GetUserData overwrites the record: with nothing loaded, the
    // old name and flag must give way to empty values.
    TRyApplicationContextUserData user;
    user.name = s("preenchido");
    user.supportUser = true;
    TRyApplicationContext::GetUserData(user);
    EXPECT_EQ(user.userCode, 0);
    EXPECT_TRUE(user.name.isEmpty());
    EXPECT_FALSE(user.supportUser);
    EXPECT_FALSE(user.menu.mainMenuRight);
    TRyApplicationContextCompanyData company;
    TRyApplicationContext::GetCompanyData(company);
    EXPECT_EQ(company.companyCode, 0);
    EXPECT_TRUE(company.defaultLogo.path.isEmpty());

    // Without a loader, LoadContext raises instead of quietly leaving the records empty.
    EXPECT_FALSE(errorOf([] { TRyApplicationContext::LoadContext(1, 2, false); }).isEmpty());

    QList<std::tuple<int, int, bool>> calls;
    // The loader holds a reference to the local list, so it must not be called after this test;
    // the reset in TearDown follows.
    TRyApplicationContext::SetContextLoader([&calls](int c, int u, bool force) {
        calls.append({c, u, force});
        TRyApplicationContextCompanyData loadedCompany;
        loadedCompany.companyCode = c;
        loadedCompany.corporateName = s("Distribuidora Exemplo Ltda.");
        loadedCompany.defaultLogo = TRyApplicationContext::DefaultLogo();
        TRyApplicationContext::SetCompanyData(loadedCompany);
        TRyApplicationContextUserData loadedUser;
        loadedUser.companyCode = c;
        loadedUser.userCode = u;
        loadedUser.nickname = s("JOÃO");
        loadedUser.menu.system = s("Principal");
        TRyApplicationContext::SetUserData(loadedUser);
    });
    TRyApplicationContext::LoadContext(3, 7, true);
    // One entry shows that the loader ran once, with company, user and the force flag in that
    // order.
    EXPECT_EQ(calls, (QList<std::tuple<int, int, bool>>{{3, 7, true}}));
    TRyApplicationContext::GetCompanyData(company);
    TRyApplicationContext::GetUserData(user);
    EXPECT_EQ(company.companyCode, 3);
    EXPECT_EQ(company.corporateName, s("Distribuidora Exemplo Ltda."));
    EXPECT_EQ(user.userCode, 7);
    EXPECT_EQ(user.nickname, s("JOÃO"));
    EXPECT_EQ(user.menu.system, s("Principal"));
}

TEST_F(TRyApplicationContextTest, DefaultLogoIsLookedForInTheHomeFolder)
{
    const QString path = homePath(s("logo-corv.png"));
    TRyApplicationContextLogo logo = TRyApplicationContext::DefaultLogo();
    EXPECT_EQ(logo.path, path);
    // Whether the file exists is noted when the record is made, so the check after writing the
    // file asks for a new one.
    EXPECT_FALSE(logo.exists);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("png");
    f.close();
    EXPECT_TRUE(TRyApplicationContext::DefaultLogo().exists);
    EXPECT_FALSE(TRyApplicationContext::MakeLogo(QString()).exists);
}

TEST_F(TRyApplicationContextTest, TerminatingIsSetOnceAndSeenByBackgroundLoops)
{
    EXPECT_FALSE(TRyApplicationContext::IsTerminating());
    TRyApplicationContext::SetTerminating();
    // The second call must change nothing, and the core's own applicationTerminating() must report
    // the same state.
    TRyApplicationContext::SetTerminating();
    EXPECT_TRUE(TRyApplicationContext::IsTerminating());
    EXPECT_TRUE(applicationTerminating());
}

TEST_F(TRyApplicationContextTest, SharedTimerThreadStartsOnceAndStops)
{
    TRyApplicationContext::StopTimerThread(); // before any start: nothing
    EXPECT_FALSE(TRyApplicationContext::TimerThreadEnabled());
    TRyApplicationContext::StartTimerThread();
    EXPECT_TRUE(TRyApplicationContext::TimerThreadEnabled());
    TRyApplicationContext::StopTimerThread();
    EXPECT_FALSE(TRyApplicationContext::TimerThreadEnabled());
    // A stopped timer can be started again; the test leaves it running for TearDown to deal with.
    TRyApplicationContext::StartTimerThread();
    EXPECT_TRUE(TRyApplicationContext::TimerThreadEnabled());
}
