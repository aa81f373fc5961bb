/*
 * Holds process-wide state in two places: a ContextState built on first use, and a separate
 * pointer to a timer thread whose life ends with the Qt application object. SetConnections and
 * SetContextLoader have to run before the connection accessors and LoadContext, which throw
 * otherwise. Company and user records are copied in and out, so changing a fetched copy has no
 * effect until it is set again. The terminating mark lives behind the lifecycle functions, outside
 * ContextState.
 */
#include "framework/db/ry_application_context.h"

#include "framework/core/app_home.h"
#include "framework/core/app_lifecycle.h"
#include "framework/core/errors.h"
#include "framework/core/ry_timer_thread.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tarvo::db {

namespace {

struct ContextState {
    Database *connection = nullptr;
    TRyApplicationContextCompanyData company;
    TRyApplicationContextUserData user;
    TRyApplicationContext::ContextLoader loader;
};

ContextState &state()
{
    static ContextState s;
    return s;
}

// Null until the first start and again after freeSharedTimer; StartTimerThread relies on that to
// decide whether to create a thread.
TRyTimerThread *sharedTimer = nullptr;

// The thread must end while the application object still exists.
void freeSharedTimer()
{
    delete sharedTimer;
    sharedTimer = nullptr;
}

[[noreturn]] void usedBeforeLoaded(const char *what)
{
    throw Error(QStringLiteral("%1 está sendo usado antes do seu valor ter sido carregado.")
                    .arg(QLatin1String(what)));
}

} // namespace

void TRyApplicationContext::SetConnections(Database *connection)
{
    state().connection = connection;
}

Database &TRyApplicationContext::ADOConnection()
{
    if (!state().connection)
        usedBeforeLoaded("TRyApplicationContext.ADOConnection");
    return *state().connection;
}

Database &TRyApplicationContext::DBXConnection()
{
    if (!state().connection)
        usedBeforeLoaded("TRyApplicationContext.DBXConnection");
    return *state().connection;
}

void TRyApplicationContext::SetContextLoader(ContextLoader loader)
{
    state().loader = std::move(loader);
}

void TRyApplicationContext::LoadContext(int company, int user, bool force)
{
    if (!state().loader)
        throw Error(QStringLiteral("O carregamento da empresa e do usuário ainda não está "
                                   "disponível (TRyApplicationContext.LoadContext)."));
    // The records change only if the loader calls the setters; an exception from it passes
    // straight to the caller.
    state().loader(company, user, force);
}

void TRyApplicationContext::SetCompanyData(const TRyApplicationContextCompanyData &data)
{
    state().company = data;
}

void TRyApplicationContext::SetUserData(const TRyApplicationContextUserData &data)
{
    state().user = data;
}

void TRyApplicationContext::GetCompanyData(TRyApplicationContextCompanyData &data)
{
    data = state().company;
}

void TRyApplicationContext::GetUserData(TRyApplicationContextUserData &data)
{
    data = state().user;
}

TRyApplicationContextLogo TRyApplicationContext::MakeLogo(const QString &path)
{
    TRyApplicationContextLogo logo;
    logo.path = path;
    // A folder or a missing file gives false, yet the path is kept. The answer is a snapshot: a
    // file created later needs a new record.
    logo.exists = !path.isEmpty() && QFileInfo(path).isFile();
    return logo;
}

TRyApplicationContextLogo TRyApplicationContext::DefaultLogo()
{
    return MakeLogo(homePath(QStringLiteral("logo-corv.png")));
}

void TRyApplicationContext::SetTerminating()
{
    setApplicationTerminating(true);
}

bool TRyApplicationContext::IsTerminating()
{
    return applicationTerminating();
}

void TRyApplicationContext::StartTimerThread()
{
    if (!sharedTimer) {
        sharedTimer = new TRyTimerThread;
        sharedTimer->Interval = 60000;
        sharedTimer->OnTimer = [] {};
        // Registered only when a thread is created, so stopping and starting again adds no second
        // registration. Qt runs it as the application object is destroyed.
        qAddPostRoutine(freeSharedTimer);
    }
    sharedTimer->Enabled = true;
}

void TRyApplicationContext::StopTimerThread()
{
    if (sharedTimer)
        sharedTimer->Enabled = false;
}

bool TRyApplicationContext::TimerThreadEnabled()
{
    return sharedTimer && sharedTimer->Enabled;
}

void TRyApplicationContext::ResetForTesting()
{
    if (sharedTimer) {
        // Unregistered first, so that a later start, which registers again, leaves one entry
        // rather than two.
        qRemovePostRoutine(freeSharedTimer);
        freeSharedTimer();
    }
    // Drops the loader and the connection pointer too, without closing the connection; both must
    // be set again before use.
    state() = ContextState();
    setApplicationTerminating(false);
}

int currentCompany()
{
    TRyApplicationContextCompanyData company;
    TRyApplicationContext::GetCompanyData(company);
    // 0 before any company is set, where the connection accessors would throw.
    return company.companyCode;
}

QString currentNickname()
{
    TRyApplicationContextUserData user;
    TRyApplicationContext::GetUserData(user);
    return user.nickname;
}

} // namespace tarvo::db
