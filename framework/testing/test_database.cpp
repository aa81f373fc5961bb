#include "framework/testing/test_database.h"

#include "framework/db/framework_schema.h"
#include "framework/db/schema.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace tarvo::testing {

namespace {

// Building the registered schema is most of a short test's time, and every test asking for the
// same declarations gets the same tables. So it is built once into a template and each test
// gets a copy of its own. Templates are shared by the test processes of one executable; one
// rebuilt (new size or time) builds new ones, since the DDL a declaration turns into lives in
// the code as well as in the declarations.
struct TemplateName {
    QString executable; // which test executable
    QString build;      // which build of it
    QString schema;     // which declarations
};

QString shortHash(const QByteArray &data)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex().left(12));
}

TemplateName templateName()
{
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    return {shortHash(exe.absoluteFilePath().toUtf8()),
            shortHash(QByteArray::number(exe.size()) + '/' +
                      QByteArray::number(exe.lastModified().toMSecsSinceEpoch())),
            shortHash(db::schemaVersion().toLatin1())};
}

// SQLite: a file beside the executable, built under a name of this process's own and renamed
// into place, so a process never copies a half-built one. Returns an empty text when the
// folder cannot be written.
QString sqliteTemplate(db::ConnectionSettings settings)
{
    const TemplateName name = templateName();
    QDir dir(QCoreApplication::applicationFilePath() + QStringLiteral(".schemas"));
    const QString file =
        dir.filePath(QStringLiteral("%1_%2.db").arg(name.build, name.schema));
    if (QFileInfo::exists(file))
        return file;
    if (!dir.mkpath(QStringLiteral(".")))
        return QString();
    // Templates of an earlier build of the executable are never used again.
    for (const QString &old : dir.entryList(QDir::Files))
        if (!old.startsWith(name.build))
            dir.remove(old);
    static QAtomicInteger<int> counter;
    const QString building = dir.filePath(QStringLiteral("%1_%2.%3.%4.tmp")
                                              .arg(name.build, name.schema)
                                              .arg(QCoreApplication::applicationPid())
                                              .arg(counter.fetchAndAddRelaxed(1)));
    settings.sqliteFile = building;
    try {
        auto db = db::Database::open(settings, QStringLiteral("schema template"));
        db::applySchema(*db);
    } catch (...) {
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(building + QLatin1String(suffix));
        throw;
    } // the last connection's close folds the write-ahead log into the file
    if (std::rename(QFile::encodeName(building).constData(), QFile::encodeName(file).constData()) != 0) {
        QFile::remove(building);
        return QString();
    }
    return file;
}

// PostgreSQL: a database on the server, copied by CREATE DATABASE … TEMPLATE. One process
// builds it while the others wait on an advisory lock.
QString postgresTemplate(db::Database &admin, db::ConnectionSettings settings)
{
    const TemplateName name = templateName();
    const QString prefix = QStringLiteral("tarvo_tpl_%1_").arg(name.executable);
    const QString tpl = prefix + name.build + QLatin1Char('_') + name.schema;
    static QStringList known;
    if (known.contains(tpl))
        return tpl;
    const auto exists = [&](const QString &database) {
        return admin.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"),
                            {database})
                   .toInt() > 0;
    };
    const QVariantList lockKey{name.schema.left(15).toLongLong(nullptr, 16)};
    admin.exec(QStringLiteral("SELECT pg_advisory_lock(CAST(? AS BIGINT))"), lockKey);
    try {
        if (!exists(tpl)) {
            // Templates of an earlier build of the executable are never used again.
            QSqlQuery stale = admin.exec(
                QStringLiteral("SELECT datname FROM pg_database WHERE datname LIKE ? AND datname NOT LIKE ?"),
                {prefix + QLatin1Char('%'), prefix + name.build + QLatin1Char('%')});
            QStringList old;
            while (stale.next())
                old << stale.value(0).toString();
            stale.finish();
            for (const QString &o : old)
                admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(o));
            const QString building =
                QStringLiteral("%1_b%2").arg(tpl).arg(QCoreApplication::applicationPid());
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(building));
            admin.exec(QStringLiteral("CREATE DATABASE %1").arg(building));
            settings.database = building;
            {
                auto db = db::Database::open(settings, QStringLiteral("schema template"));
                db::applySchema(*db);
            }
            admin.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, tpl));
        }
    } catch (...) {
        admin.exec(QStringLiteral("SELECT pg_advisory_unlock(CAST(? AS BIGINT))"), lockKey);
        throw;
    }
    admin.exec(QStringLiteral("SELECT pg_advisory_unlock(CAST(? AS BIGINT))"), lockKey);
    known << tpl;
    return tpl;
}

} // namespace

db::Engine TestDatabase::engine()
{
    return qEnvironmentVariable("TARVO_TEST_ENGINE").compare(QLatin1String("postgres"),
                                                             Qt::CaseInsensitive) == 0
               ? db::Engine::Postgres
               : db::Engine::Sqlite;
}

TestDatabase::TestDatabase(const QString &testSchemaSql) : TestDatabase({}, testSchemaSql) {}

TestDatabase::TestDatabase(std::initializer_list<void (*)()> registrars, const QString &testSchemaSql)
{
    db::clearSchemas();
    db::registerFrameworkSchema();
    for (auto registrar : registrars)
        registrar();
    if (!testSchemaSql.isEmpty())
        db::registerSchema(QStringLiteral("test"), testSchemaSql);

    settings_.engine = engine();
    if (settings_.engine == db::Engine::Sqlite) {
        settings_.sqliteFile = dir_.filePath(QStringLiteral("test.db"));
        const QString tpl = sqliteTemplate(settings_);
        if (!tpl.isEmpty() && QFile::copy(tpl, settings_.sqliteFile)) {
            db_ = db::Database::open(settings_, QStringLiteral("test"));
            return;
        }
    } else {
        // Host, port, user and database come from PGHOST, PGPORT, PGUSER, PGDATABASE; the test
        // gets a database of its own on that server.
        settings_.host = qEnvironmentVariable("PGHOST", QStringLiteral("127.0.0.1"));
        settings_.port = qEnvironmentVariableIntValue("PGPORT");
        settings_.user = qEnvironmentVariable("PGUSER", QStringLiteral("postgres"));
        settings_.database = qEnvironmentVariable("PGDATABASE", QStringLiteral("postgres"));
        settings_.password = qEnvironmentVariable("PGPASSWORD");
        static QAtomicInteger<int> counter;
        admin_ = db::Database::open(settings_, QStringLiteral("admin"));
        const QString tpl = postgresTemplate(*admin_, settings_);
        database_ = QStringLiteral("t_%1_%2").arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
        admin_->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database_));
        admin_->exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(database_, tpl));
        settings_.database = database_;
        db_ = db::Database::open(settings_, QStringLiteral("test"));
        return;
    }
    db_ = db::Database::open(settings_, QStringLiteral("test"));
    db::applySchema(*db_);
}

TestDatabase::~TestDatabase()
{
    db_.reset();
    if (admin_ && !database_.isEmpty()) {
        try {
            admin_->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database_));
        } catch (const std::exception &) {
            // a leftover database of a crashed test does not matter on a throw-away cluster
        }
    }
}

std::unique_ptr<db::Database> TestDatabase::openAnother(const QString &purpose) const
{
    return db::Database::open(settings_, purpose);
}

} // namespace tarvo::testing
