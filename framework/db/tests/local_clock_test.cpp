#include "framework/db/database.h"
#include "framework/db/server_clock.h"
#include "framework/testing/test_database.h"

#include <QTimeZone>

#include <ctime>

#include <gtest/gtest.h>

using namespace tarvo;
using tarvo::testing::TestDatabase;

namespace {

// Read before any test runs: whether the process started without TZ.
const bool tzUnsetAtStart = !qEnvironmentVariableIsSet("TZ");

// Sets TZ for the scope and puts the previous value back.
class ZoneScope {
public:
    explicit ZoneScope(const QByteArray &tz)
        : wasSet_(qEnvironmentVariableIsSet("TZ")), previous_(qgetenv("TZ"))
    {
        qputenv("TZ", tz);
    }
    ~ZoneScope()
    {
        if (wasSet_)
            qputenv("TZ", previous_);
        else
            qunsetenv("TZ");
    }
    ZoneScope(const ZoneScope &) = delete;
    ZoneScope &operator=(const ZoneScope &) = delete;

private:
    bool wasSet_;
    QByteArray previous_;
};

} // namespace

TEST(DbLocalClock, TheEmbeddedServerTimeIsTheLocalTimeWithTheZoneNamedOnce)
{
    TestDatabase t;
    db::Database &db = t.db();
    if (tzUnsetAtStart) {
        // Dates read back as text convert without looking at the zone file again.
        EXPECT_EQ(qgetenv("TZ"), QByteArray(":/etc/localtime")) << "set by the connection";
    }
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime clock = db::localClock();
    const QDateTime server = db.serverDateTime();
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_EQ(clock.timeSpec(), Qt::LocalTime);
    EXPECT_LE(before, clock);
    EXPECT_LE(clock, after);
    if (tzUnsetAtStart) {
        EXPECT_EQ(qgetenv("TZ"), QByteArray(":/etc/localtime"));
    }
    EXPECT_EQ(QTimeZone::systemTimeZone().offsetFromUtc(clock), clock.offsetFromUtc());
    if (!TestDatabase::onPostgres()) {
        EXPECT_EQ(server.timeSpec(), Qt::LocalTime);
        EXPECT_LE(clock, server);
        EXPECT_LE(server, after);
    }
}

// A zone file named in TZ, as the clock names /etc/localtime, keeps the zone's daylight-saving
// rules: local times around the changes are those of the zone itself.
TEST(DbLocalClock, AZoneFileNamedOnceKeepsItsDaylightSavingChanges)
{
    struct Case {
        const char *zone;
        const char *utc; // ISO, around a change
    };
    const Case cases[] = {
        {"America/Sao_Paulo", "2018-11-04T02:59:59Z"},
        {"America/Sao_Paulo", "2018-11-04T03:00:00Z"},
        {"America/Sao_Paulo", "2019-02-17T01:59:59Z"},
        {"America/Sao_Paulo", "2019-02-17T02:00:00Z"},
        {"America/Sao_Paulo", "2026-06-01T12:00:00Z"},
        {"Europe/Lisbon", "2024-03-31T00:59:59Z"},
        {"Europe/Lisbon", "2024-03-31T01:00:00Z"},
        {"Europe/Lisbon", "2024-10-27T00:59:59Z"},
        {"Europe/Lisbon", "2024-10-27T01:00:00Z"},
    };
    for (const Case &c : cases) {
        const QByteArray file = QByteArray("/usr/share/zoneinfo/") + c.zone;
        const QTimeZone zone(c.zone);
        ASSERT_TRUE(zone.isValid()) << c.zone;
        const QDateTime utc = QDateTime::fromString(QString::fromLatin1(c.utc), Qt::ISODate);
        ASSERT_TRUE(utc.isValid()) << c.utc;
        const ZoneScope scope(":" + file);
        const QDateTime local = utc.toLocalTime();
        const QDateTime expected = utc.toTimeZone(zone);
        EXPECT_EQ(local.date(), expected.date()) << c.zone << ' ' << c.utc;
        EXPECT_EQ(local.time(), expected.time()) << c.zone << ' ' << c.utc;
        EXPECT_EQ(local.offsetFromUtc(), expected.offsetFromUtc()) << c.zone << ' ' << c.utc;
    }
}

// The fiscal clock is the wall clock of the issuer's state on a machine in any zone: a moment
// that knows its zone is carried into the state's offset, a clock given without one is the
// issuer's own, and the embedded database's real clock reads the state's time of now.
TEST(DbLocalClock, TheFiscalClockIsTheIssuersStateTimeWhateverTheMachinesZone)
{
    struct Case {
        const char *uf;
        const char *moment;   // ISO, with its zone
        const char *expected; // the state's wall clock
        int offset;           // seconds from UTC
    };
    const Case cases[] = {
        {"SP", "2026-03-11T02:30:00Z", "2026-03-10T23:30:00", -3 * 3600},
        {"SP", "2026-03-11T03:30:00Z", "2026-03-11T00:30:00", -3 * 3600},
        {"AM", "2026-03-11T03:30:00Z", "2026-03-10T23:30:00", -4 * 3600},
        {"AC", "2026-03-11T03:30:00Z", "2026-03-10T22:30:00", -5 * 3600},
        {"", "2026-03-10T23:30:00-03:00", "2026-03-10T23:30:00", -3 * 3600},
        {"RS", "2026-03-11T08:30:00+09:00", "2026-03-10T20:30:00", -3 * 3600},
    };
    for (const char *tz : {"UTC", "America/Sao_Paulo", "Asia/Tokyo", "Pacific/Kiritimati"}) {
        const ZoneScope scope(tz);
        tzset();
        TestDatabase t;
        db::Database &db = t.db();
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(tz) + " " + c.uf + " " + c.moment);
            db.setFixedClock(QDateTime::fromString(QString::fromLatin1(c.moment), Qt::ISODate));
            const QDateTime fiscal = db::DataHoraFiscal(db, QString::fromLatin1(c.uf));
            EXPECT_EQ(fiscal.toString(Qt::ISODate).left(19), QString::fromLatin1(c.expected));
            EXPECT_EQ(fiscal.offsetFromUtc(), c.offset);
        }
        const QDateTime naive(QDate(2026, 3, 10), QTime(23, 30));
        db.setFixedClock(naive);
        EXPECT_EQ(db::DataHoraFiscal(db, QStringLiteral("AM")), naive) << tz;
        db.setFixedClock(std::nullopt);
        // The real clock: this machine's, or the server's moment whatever the server's zone.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        const QDateTime now = db::DataHoraFiscal(db, QStringLiteral("SP"));
        const QDateTime after = QDateTime::currentDateTimeUtc();
        EXPECT_EQ(now.offsetFromUtc(), -3 * 3600) << tz;
        EXPECT_LE(before, now) << tz;
        EXPECT_LE(now, after) << tz;
        if (TestDatabase::onPostgres()) {
            // A server in a zone of its own: the fiscal time is still the issuer's.
            db.exec(QStringLiteral("SET TIME ZONE 'Asia/Tokyo'"));
            const QDateTime antes = QDateTime::currentDateTimeUtc();
            const QDateTime agora = db::DataHoraFiscal(db, QStringLiteral("AM"));
            const QDateTime depois = QDateTime::currentDateTimeUtc();
            db.exec(QStringLiteral("RESET TIME ZONE"));
            EXPECT_EQ(agora.offsetFromUtc(), -4 * 3600) << tz;
            EXPECT_LE(antes, agora) << tz;
            EXPECT_LE(agora, depois) << tz;
        }
    }
    tzset();
}

// A time kept without a zone reads back as the wall clock it was written with, on both engines,
// whatever the zones of the machine and of the server: the issuer's time of a document stays
// its issuer's time.
TEST(DbLocalClock, ATimeWithoutAZoneKeepsItsWallClockWhateverTheMachinesZone)
{
    for (const char *tz : {"UTC", "America/Sao_Paulo", "Asia/Tokyo", "Pacific/Kiritimati"}) {
        const ZoneScope scope(tz);
        tzset();
        TestDatabase t;
        db::Database &db = t.db();
        db.exec(
            QStringLiteral("CREATE TABLE MOMENTO_TESTE (ID INTEGER NOT NULL, MOMENTO TIMESTAMP)"));
        db.setFixedClock(
            QDateTime::fromString(QStringLiteral("2026-03-11T02:30:00Z"), Qt::ISODate));
        const QDateTime fiscal = db::DataHoraFiscal(db, QStringLiteral("SP")); // 23:30 at -03:00
        const QDateTime local(QDate(2026, 3, 10), QTime(8, 15, 30, 125));
        db.exec(QStringLiteral("INSERT INTO MOMENTO_TESTE (ID, MOMENTO) VALUES (1, ?), (2, ?)"),
                {fiscal, local});
        const auto lido = [&](int id) {
            return db::toDateTime(
                       db.scalar(QStringLiteral("SELECT MOMENTO FROM MOMENTO_TESTE WHERE ID = ?"),
                                 {id}))
                .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        };
        EXPECT_EQ(lido(1), QStringLiteral("2026-03-10 23:30:00.000")) << tz;
        EXPECT_EQ(lido(2), QStringLiteral("2026-03-10 08:15:30.125")) << tz;
        // Found again by the same value.
        EXPECT_EQ(
            db.scalar(QStringLiteral("SELECT ID FROM MOMENTO_TESTE WHERE MOMENTO = ?"), {local})
                .toInt(),
            2)
            << tz;
    }
    tzset();
}
