#pragma once

// The check behind every supervisor release password: the typed text against a stored Argon2id
// hash (constant time), with refusals counted per key so that each refused try makes the next
// one of the same key wait longer (passwordFailureDelayMs, as at the login). The counts live in
// the database (TSENHA_LIBERACAO_RECUSAS), so neither closing a dialog, nor restarting the
// program, nor trying on another workstation skips the wait. Every grant and refusal goes to
// the routine-usage log under the session's user, never the password.
//
// Each area keeps its own instance, its keys and where its hashes are stored.

#include <QString>

#include <functional>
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
    // Milliseconds; tests drive their own. By default the database server's clock, which every
    // workstation shares.
    using Clock = std::function<qint64()>;

    ReleasePasswordCheck();
    // None: the server's clock.
    explicit ReleasePasswordCheck(Clock clock);

    // Unless the key is waiting, reads the stored hash, checks the typed text against it,
    // counts a refusal (and starts its wait) or clears the count on a grant, and logs
    // "Liberação por senha concedida " or "Liberação por senha recusada " followed by logDetail.
    // While the typed text is checked the key waits already, so that a try of the same key on
    // another workstation meanwhile is held. A failure to read or to log reaches the caller,
    // and then no release is granted.
    ResultadoLiberacao check(db::Database &db, const QString &key,
                             const std::function<QString()> &storedHash, const QString &typed,
                             const QString &logDetail);

    bool waiting(db::Database &db, const QString &key) const;
    int refusals(db::Database &db, const QString &key) const;

    // Tests only: another clock (none: the server's again); every count forgotten, i.e. this
    // instance no longer reads the counts kept so far.
    void setClock(Clock clock);
    void forgetRefusals();

private:
    qint64 now(db::Database &db) const;
    QString storedKey(const QString &key) const;

    mutable std::mutex mutex_;
    Clock clock_;
    int generation_ = 0;
};

} // namespace tarvo::app
