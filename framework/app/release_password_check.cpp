#include "framework/app/release_password_check.h"

#include "framework/app/usage_log.h"
#include "framework/core/password_hash.h"
#include "framework/db/ry_application_context.h"

#include <chrono>

namespace tarvo::app {

namespace {

qint64 steadyClock()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void logAttempt(db::Database &db, bool granted, const QString &detail)
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const QString text = (granted ? QStringLiteral("Liberação por senha concedida ")
                                  : QStringLiteral("Liberação por senha recusada ")) +
                         detail;
    GravaAuditoriaRotina(db, user.name.isEmpty() ? user.nickname : user.name, text);
}

} // namespace

ReleasePasswordCheck::ReleasePasswordCheck() : clock_(steadyClock) {}

ReleasePasswordCheck::ReleasePasswordCheck(Clock clock)
    : clock_(clock ? std::move(clock) : Clock(steadyClock))
{
}

bool ReleasePasswordCheck::waitingAt(const QString &key, qint64 now) const
{
    const auto it = attempts_.find(key);
    return it != attempts_.end() && now < it->second.releasedAt;
}

ResultadoLiberacao ReleasePasswordCheck::check(db::Database &db, const QString &key,
                                               const std::function<QString()> &storedHash,
                                               const QString &typed, const QString &logDetail)
{
    {
        std::lock_guard lock(mutex_);
        if (waitingAt(key, clock_()))
            return ResultadoLiberacao::Aguardando;
    }
    // An unset password never matches: verifyPassword refuses an empty or damaged hash.
    const bool granted = verifyPassword(storedHash(), typed);
    {
        std::lock_guard lock(mutex_);
        Attempts &a = attempts_[key];
        if (granted) {
            a = Attempts{};
        } else {
            ++a.refusals;
            a.releasedAt = clock_() + passwordFailureDelayMs(a.refusals);
        }
    }
    logAttempt(db, granted, logDetail);
    return granted ? ResultadoLiberacao::Concedida : ResultadoLiberacao::Recusada;
}

bool ReleasePasswordCheck::waiting(const QString &key) const
{
    std::lock_guard lock(mutex_);
    return waitingAt(key, clock_());
}

int ReleasePasswordCheck::refusals(const QString &key) const
{
    std::lock_guard lock(mutex_);
    const auto it = attempts_.find(key);
    return it == attempts_.end() ? 0 : it->second.refusals;
}

void ReleasePasswordCheck::setClock(Clock clock)
{
    std::lock_guard lock(mutex_);
    clock_ = clock ? std::move(clock) : Clock(steadyClock);
}

void ReleasePasswordCheck::forgetRefusals()
{
    std::lock_guard lock(mutex_);
    attempts_.clear();
}

} // namespace tarvo::app
