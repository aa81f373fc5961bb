#include "framework/app/release_password_check.h"

#include "framework/app/usage_log.h"
#include "framework/core/errors.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

#include <exception>

namespace tarvo::app {

namespace {

// The server's wall clock read as UTC: every workstation turns it into the same figure,
// whatever its own time zone.
qint64 serverClock(db::Database &db)
{
    const QDateTime now = db.serverDateTime();
    return QDateTime(now.date(), now.time(), Qt::UTC).toMSecsSinceEpoch();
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

struct Attempts {
    int refusals = 0;
    qint64 waitsUntil = 0;
};

// The key's row, created empty when missing, locked until the caller's transaction ends.
Attempts lockAttempts(db::Database &db, const QString &key)
{
    const QString select = QStringLiteral(
        "SELECT RECUSAS, AGUARDA_ATE FROM TSENHA_LIBERACAO_RECUSAS WHERE CHAVE = ?");
    QSqlQuery q = db::lockRows(db, select, {key});
    if (!q.next()) {
        q.finish();
        // The key's first try: another workstation making the row at the same moment makes it
        // first, and this insert, refused by the key, leaves that row to be locked.
        try {
            db::Savepoint savepoint(db);
            db.exec(QStringLiteral("INSERT INTO TSENHA_LIBERACAO_RECUSAS (CHAVE, RECUSAS,"
                                   " AGUARDA_ATE) VALUES (?, 0, 0)"),
                    {key});
            savepoint.release();
        } catch (const db::DbError &) {
        }
        q = db::lockRows(db, select, {key});
        if (!q.next())
            throw Error(QStringLiteral("Não foi possível registrar a tentativa de liberação."));
    }
    Attempts a;
    a.refusals = q.value(0).toInt();
    a.waitsUntil = q.value(1).toLongLong();
    q.finish();
    return a;
}

} // namespace

ReleasePasswordCheck::ReleasePasswordCheck() = default;

ReleasePasswordCheck::ReleasePasswordCheck(Clock clock) : clock_(std::move(clock)) {}

qint64 ReleasePasswordCheck::now(db::Database &db) const
{
    Clock clock;
    {
        std::lock_guard lock(mutex_);
        clock = clock_;
    }
    return clock ? clock() : serverClock(db);
}

QString ReleasePasswordCheck::storedKey(const QString &key) const
{
    std::lock_guard lock(mutex_);
    return generation_ == 0 ? key : key + QLatin1Char('#') + QString::number(generation_);
}

ResultadoLiberacao ReleasePasswordCheck::check(db::Database &db, const QString &key,
                                               const std::function<QString()> &storedHash,
                                               const QString &typed, const QString &logDetail)
{
    const QString row = storedKey(key);
    // The try is claimed under the row's lock: a key still waiting answers at once; otherwise
    // the wait a refusal would start begins now, and holds a try elsewhere meanwhile.
    Attempts before;
    qint64 claimedUntil = 0;
    {
        db::Transaction tx(db);
        before = lockAttempts(db, row);
        const qint64 at = now(db);
        if (at < before.waitsUntil) {
            tx.commit();
            return ResultadoLiberacao::Aguardando;
        }
        claimedUntil = at + passwordFailureDelayMs(before.refusals + 1);
        db.exec(QStringLiteral("UPDATE TSENHA_LIBERACAO_RECUSAS SET AGUARDA_ATE = ? "
                               "WHERE CHAVE = ?"),
                {claimedUntil, row});
        tx.commit();
    }

    bool granted = false;
    try {
        // An unset password never matches: verifyPassword refuses an empty or damaged hash.
        granted = verifyPassword(storedHash(), typed);
    } catch (...) {
        // Nothing was checked: the claim is given back, unless another try moved it since.
        const std::exception_ptr failure = std::current_exception();
        try {
            db.exec(QStringLiteral("UPDATE TSENHA_LIBERACAO_RECUSAS SET AGUARDA_ATE = ? "
                                   "WHERE CHAVE = ? AND AGUARDA_ATE = ?"),
                    {before.waitsUntil, row, claimedUntil});
        } catch (...) {
            // The caller's transaction may be lost already; the reading failure is the news.
        }
        std::rethrow_exception(failure);
    }

    if (granted) {
        db.exec(QStringLiteral("UPDATE TSENHA_LIBERACAO_RECUSAS SET RECUSAS = 0, AGUARDA_ATE = 0 "
                               "WHERE CHAVE = ?"),
                {row});
    } else {
        // Counted on the row itself, so that refusals on two workstations both count.
        db::Transaction tx(db);
        const int refusals =
            db.scalar(QStringLiteral("UPDATE TSENHA_LIBERACAO_RECUSAS SET RECUSAS = RECUSAS + 1 "
                                     "WHERE CHAVE = ? RETURNING RECUSAS"),
                      {row})
                .toInt();
        db.exec(QStringLiteral("UPDATE TSENHA_LIBERACAO_RECUSAS SET AGUARDA_ATE = ? "
                               "WHERE CHAVE = ?"),
                {now(db) + passwordFailureDelayMs(refusals), row});
        tx.commit();
    }
    logAttempt(db, granted, logDetail);
    return granted ? ResultadoLiberacao::Concedida : ResultadoLiberacao::Recusada;
}

bool ReleasePasswordCheck::waiting(db::Database &db, const QString &key) const
{
    const QVariant until = db.scalar(
        QStringLiteral("SELECT AGUARDA_ATE FROM TSENHA_LIBERACAO_RECUSAS WHERE CHAVE = ?"),
        {storedKey(key)});
    return !until.isNull() && now(db) < until.toLongLong();
}

int ReleasePasswordCheck::refusals(db::Database &db, const QString &key) const
{
    return db
        .scalar(QStringLiteral("SELECT RECUSAS FROM TSENHA_LIBERACAO_RECUSAS WHERE CHAVE = ?"),
                {storedKey(key)})
        .toInt();
}

void ReleasePasswordCheck::setClock(Clock clock)
{
    std::lock_guard lock(mutex_);
    clock_ = std::move(clock);
}

void ReleasePasswordCheck::forgetRefusals()
{
    std::lock_guard lock(mutex_);
    ++generation_;
}

} // namespace tarvo::app
