#pragma once

// The check behind every supervisor release password: the typed text against a stored Argon2id
// hash (constant time), with refusals counted per key so that each refused try makes the next
// one of the same key wait longer (passwordFailureDelayMs, as at the login). The counts live in
// the process, so closing and reopening a dialog does not skip the wait. Every grant and refusal
// goes to the routine-usage log under the session's user, never the password.
//
// Each area keeps its own instance, its keys and where its hashes are stored.

#include <QString>

#include <functional>
#include <map>
#include <mutex>

namespace tarvo::db {
class Database;
}

namespace tarvo::app {

// The areas' own result names.
enum class ResultadoLiberacao {
    Concedida,
    Recusada,
    // A refused try is still being waited out: nothing was read, checked nor logged.
    Aguardando
};

class ReleasePasswordCheck {
public:
    // Milliseconds of a steady clock; tests drive their own.
    using Clock = std::function<qint64()>;

    ReleasePasswordCheck();
    // None: the steady clock.
    explicit ReleasePasswordCheck(Clock clock);

    // Unless the key is waiting, reads the stored hash, checks the typed text against it,
    // counts a refusal (and starts its wait) or clears the count on a grant, and logs
    // "Liberação por senha concedida " or "Liberação por senha recusada " followed by logDetail.
    // A failure to read or to log reaches the caller, and then no release is granted.
    ResultadoLiberacao check(db::Database &db, const QString &key,
                             const std::function<QString()> &storedHash, const QString &typed,
                             const QString &logDetail);

    bool waiting(const QString &key) const;
    int refusals(const QString &key) const;

    // Tests only: another clock (none: the steady clock again), every count forgotten.
    void setClock(Clock clock);
    void forgetRefusals();

private:
    struct Attempts {
        int refusals = 0;
        qint64 releasedAt = 0;
    };
    bool waitingAt(const QString &key, qint64 now) const;

    mutable std::mutex mutex_;
    Clock clock_;
    std::map<QString, Attempts> attempts_;
};

} // namespace tarvo::app
