#include "framework/db/server_clock.h"

#include "framework/core/dates.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"

#include <QtGlobal>

#include <mutex>

namespace tarvo::db {

QDateTime DataHoraServidor(Database &db) { return db.serverDateTime(); }

QDateTime DataServidor(Database &db) { return db.serverDateTime().date().startOfDay(); }

QDateTime HoraServidor(Database &db)
{
    return QDateTime(QDate(1900, 1, 1), db.serverDateTime().time());
}

QDateTime DataHoraFiscal(Database &db, const QString &uf)
{
    if (!db.hasFixedClock()) {
        if (db.dialect().clockIsLocal())
            return HoraNaUF(QDateTime::currentDateTimeUtc(), uf);
        // The server's moment, not its wall clock: the server's zone need not be the issuer's.
        const qint64 ms = db.serverInstantMs();
        return HoraNaUF(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC), uf);
    }
    const QDateTime agora = db.serverDateTime();
    return agora.timeSpec() == Qt::LocalTime ? agora : HoraNaUF(agora, uf);
}

QDateTime DataHoraFiscal(Database &db, int company, int branch)
{
    const QString uf =
        db.scalar(QStringLiteral("SELECT UF FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"),
                  {company, branch})
            .toString()
            .trimmed();
    return DataHoraFiscal(db, uf);
}

void leFusoDoSistemaUmaVez()
{
    // Without TZ, glibc looks at /etc/localtime again at every local-time conversion (each date
    // read from the embedded database's text). TZ naming that same file has glibc read it once
    // per process: the zone and its daylight-saving rules stay the system's, and Qt takes
    // ":/etc/localtime" for the system zone as well.
    static std::once_flag once;
    std::call_once(once, [] {
        if (!qEnvironmentVariableIsSet("TZ"))
            qputenv("TZ", ":/etc/localtime");
    });
}

QDateTime localClock()
{
    leFusoDoSistemaUmaVez();
    return QDateTime::currentDateTime();
}

} // namespace tarvo::db
