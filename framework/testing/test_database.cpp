#include "framework/testing/test_database.h"

#include "framework/db/framework_schema.h"
#include "framework/db/schema.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <cstdio>
#include <stdexcept>
#include <utility>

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

// PostgreSQL: a copy of a template writes the whole database through the server's log, most of
// what a short test costs the server. So a test's database is kept when the test ends and
// handed to the process's next test over the same template, emptied, when what it holds shows
// cheaply that only rows of tables empty in the template changed: the catalogue, sequences,
// settings, large objects and the template's own rows as they were in the fresh copy. Anything
// else gets a new copy, as before. Copies of one template share their object ids, so the fresh
// state is taken once per template and process.
struct PostgresReuseTemplate {
    bool taken = false;  // the fresh state below was read
    QString checkSql;    // the fingerprint below, and the tables a test filled
    QString fingerprint; // of a fresh copy, with the template's own rows
    QString idle;        // a finished test's database, waiting for the next one
};

struct PostgresReuse {
    QThread *thread = nullptr; // the admin connection's
    std::unique_ptr<db::Database> admin;
    QHash<QString, PostgresReuseTemplate> templates;
    bool dropAtExit = false; // registered with the application
    bool ended = false;      // the application is gone: nothing is kept any more
};

PostgresReuse &postgresReuse()
{
    // Never destroyed: the end of the application drops what is left (dropIdleDatabases).
    static auto *reuse = new PostgresReuse;
    return *reuse;
}

// Every change to a catalogue but pg_class (which an emptying table changes) writes rows of a
// newer transaction or removes rows, so their count and newest writer show it; pg_class, the
// namespaces and the shared rows of this database are compared by their columns (and by whether
// a table was ever analysed: the next test must plan as over a database without statistics).
// Temporary objects go with their sessions and never count.
const char *const kPostgresCatalogTables[] = {
    "pg_attribute",
    "pg_attrdef",
    "pg_index",
    "pg_constraint",
    "pg_rewrite",
    "pg_trigger",
    "pg_proc",
    "pg_type",
    "pg_depend",
    "pg_description",
    "pg_inherits",
    "pg_sequence",
    "pg_statistic",
    "pg_statistic_ext",
    "pg_policy",
    "pg_event_trigger",
    "pg_default_acl",
    "pg_init_privs",
    "pg_extension",
    "pg_publication",
    "pg_enum",
    "pg_operator",
    "pg_cast",
    "pg_collation",
    "pg_opclass",
    "pg_opfamily",
    "pg_aggregate",
    "pg_language",
    "pg_conversion",
    "pg_ts_config",
    "pg_ts_dict",
    "pg_foreign_server",
    "pg_foreign_table",
    "pg_user_mapping",
    "pg_largeobject_metadata",
    "pg_largeobject",
};

const char *const kPostgresCatalogFingerprint = R"sql(
WITH tmp AS (SELECT oid FROM pg_namespace WHERE nspname ~ '^pg_(toast_)?temp_')
SELECT concat_ws('/',
 (SELECT md5(string_agg(concat_ws(',', oid, relname, relnamespace, reltype, reloftype, relowner,
    relam, relkind, relnatts, relchecks, relhasrules, relhastriggers, relrowsecurity,
    relforcerowsecurity, relpersistence, relreplident, relispartition, relacl, reloptions,
    relpartbound, relpages = 0 AND reltuples >= 0), ';' ORDER BY oid)) FROM pg_class
    WHERE oid >= 16384 AND relnamespace NOT IN (SELECT oid FROM tmp)),
 (SELECT md5(string_agg(n::text, ';' ORDER BY oid)) FROM pg_namespace n
    WHERE oid NOT IN (SELECT oid FROM tmp)),
 (SELECT md5(string_agg(s::text, ';' ORDER BY schemaname, sequencename)) FROM pg_sequences s),
 (SELECT md5(string_agg(concat_ws(',', setrole, setconfig), ';' ORDER BY setrole))
    FROM pg_db_role_setting g JOIN pg_database b ON b.oid = g.setdatabase
    WHERE b.datname = current_database()),
 (SELECT concat_ws(',', datallowconn, datconnlimit, datacl) FROM pg_database
    WHERE datname = current_database())%1%2)
)sql";

// Tables and materialised views of this database with pages, except temporary ones.
QString postgresTablesWithPages(const QString &columns, const QString &filter = QString())
{
    return QStringLiteral("SELECT %1 FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                          "WHERE c.oid >= 16384 AND c.relkind IN ('r', 'm') "
                          "AND c.relpersistence <> 't' AND pg_relation_size(c.oid) > 0%2")
        .arg(columns, filter);
}

// Runs straight on the Qt connection: the statements the test's connection keeps stay as a
// fresh connection's.
QSqlQuery postgresRaw(db::Database &db, const QString &sql)
{
    QSqlQuery query(db.qt());
    query.setForwardOnly(true);
    if (!query.exec(sql))
        throw std::runtime_error(query.lastError().text().toStdString());
    return query;
}

// Reads what a fresh copy holds; without it the template's copies are never reused.
void takePostgresFreshState(db::Database &db, PostgresReuseTemplate &t)
{
    t.taken = true;
    try {
        QSqlQuery seeded = postgresRaw(
            db,
            postgresTablesWithPages(QStringLiteral("c.oid, format('%I.%I', n.nspname, c.relname)"),
                                    QStringLiteral(" ORDER BY c.oid")));
        QStringList ids;
        QString rows;
        while (seeded.next()) {
            ids << QString::number(seeded.value(0).toLongLong());
            // the name as the server quoted it
            rows += QStringLiteral(",\n (SELECT md5(string_agg(x::text, chr(10) ORDER BY x::text)) "
                                   "FROM %1 x)")
                        .arg(seeded.value(1).toString());
        }
        seeded.finish();
        QString catalogs;
        for (const char *catalog : kPostgresCatalogTables)
            catalogs += QStringLiteral(
                            ",\n (SELECT COUNT(*) || ':' || COALESCE(MAX(xmin::text::bigint), 0) "
                            "FROM %1)")
                            .arg(QLatin1String(catalog));
        const QString fingerprint =
            QString::fromLatin1(kPostgresCatalogFingerprint).arg(catalogs, rows);
        const QString filled = postgresTablesWithPages(
            QStringLiteral("string_agg(format('%I.%I', n.nspname, c.relname), ', ')"),
            ids.isEmpty()
                ? QString()
                : QStringLiteral(" AND c.oid NOT IN (%1)").arg(ids.join(QLatin1Char(','))));
        t.checkSql = QStringLiteral("SELECT f.f, (%1) FROM (%2) f (f)").arg(filled, fingerprint);
        QSqlQuery check = postgresRaw(db, t.checkSql);
        if (check.next() && check.value(1).isNull())
            t.fingerprint = check.value(0).toString();
    } catch (const std::exception &) {
        t.fingerprint.clear();
    }
}

// Empties a finished test's database for the next test; false when more than rows of tables
// empty in the template changed, or the check cannot run.
bool resetPostgresDatabase(db::Database &db, const PostgresReuseTemplate &t)
{
    if (t.fingerprint.isEmpty())
        return false;
    try {
        QSqlQuery check = postgresRaw(db, t.checkSql);
        if (!check.next() || check.value(0).toString() != t.fingerprint)
            return false;
        const QString filled = check.value(1).toString();
        check.finish();
        // One statement, so tables that refer to each other go together; a reference from a
        // table kept as it was fails it, and the database is copied again.
        if (!filled.isEmpty())
            postgresRaw(db, QStringLiteral("TRUNCATE ") + filled);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void dropPostgresDatabase(db::Database &admin, const QString &database)
{
    admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
}

// At the end of the application. The admin connection stays for test databases that outlive it.
void dropIdleDatabases()
{
    PostgresReuse &reuse = postgresReuse();
    reuse.ended = true;
    for (PostgresReuseTemplate &t : reuse.templates) {
        if (t.idle.isEmpty())
            continue;
        try {
            dropPostgresDatabase(*reuse.admin, std::exchange(t.idle, QString()));
        } catch (const std::exception &) {
            // the server went first: the throw-away cluster goes with it
        }
    }
}

// The test databases of the application's thread not yet destroyed.
struct LiveDatabases {
    QMutex mutex;
    QList<TestDatabase *> list;
    bool endRegistered = false;
};

LiveDatabases &liveDatabases()
{
    static auto *live = new LiveDatabases; // used at the very end of the process
    return *live;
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
    open(registrars, testSchemaSql);
    // Qt closes every connection from a routine of its own at the application's end, added
    // with the process's first connection; routines run latest first, so this one, added once
    // the connections are made, runs before it.
    if (const QCoreApplication *app = QCoreApplication::instance();
        app && app->thread() == QThread::currentThread()) {
        LiveDatabases &live = liveDatabases();
        const QMutexLocker lock(&live.mutex);
        live.list << this;
        live_ = true;
        if (!std::exchange(live.endRegistered, true))
            qAddPostRoutine(finishLive);
    }
}

void TestDatabase::open(std::initializer_list<void (*)()> registrars, const QString &testSchemaSql)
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
        PostgresReuse &reuse = postgresReuse();
        if (reuse.thread == QThread::currentThread() || !reuse.admin) {
            if (!reuse.admin) {
                reuse.admin = db::Database::open(settings_, QStringLiteral("admin"));
                reuse.thread = QThread::currentThread();
                // a backend that ended while being stopped is no news
                reuse.admin->exec(QStringLiteral("SET client_min_messages = error"));
            }
            admin_ = reuse.admin.get();
        } else {
            ownAdmin_ = db::Database::open(settings_, QStringLiteral("admin"));
            admin_ = ownAdmin_.get();
        }
        template_ = postgresTemplate(*admin_, settings_);
        PostgresReuseTemplate *reused = ownAdmin_ ? nullptr : &reuse.templates[template_];
        if (reused && !reused->idle.isEmpty()) {
            database_ = std::exchange(reused->idle, QString());
            settings_.database = database_;
            db_ = db::Database::open(settings_, QStringLiteral("test"));
            if (resetPostgresDatabase(*db_, *reused))
                return;
            db_.reset();
            dropPostgresDatabase(*admin_, database_);
        }
        static QAtomicInteger<int> counter;
        database_ = QStringLiteral("t_%1_%2").arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
        dropPostgresDatabase(*admin_, database_);
        admin_->exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(database_, template_));
        settings_.database = database_;
        db_ = db::Database::open(settings_, QStringLiteral("test"));
        if (reused && !reused->taken)
            takePostgresFreshState(*db_, *reused);
        return;
    }
    db_ = db::Database::open(settings_, QStringLiteral("test"));
    db::applySchema(*db_);
}

TestDatabase::~TestDatabase()
{
    if (live_) {
        LiveDatabases &live = liveDatabases();
        const QMutexLocker lock(&live.mutex);
        live.list.removeOne(this);
    }
    finish();
}

void TestDatabase::finishLive()
{
    // Nothing is handed to a next test any more: every database still there is dropped.
    postgresReuse().ended = true;
    LiveDatabases &live = liveDatabases();
    const QMutexLocker lock(&live.mutex);
    for (TestDatabase *t : std::as_const(live.list)) {
        t->finish();
        t->ownAdmin_.reset();
        t->admin_ = nullptr;
        t->live_ = false;
    }
    live.list.clear();
    live.endRegistered = false;
}

void TestDatabase::finish()
{
    db_.reset();
    if (!admin_ || database_.isEmpty())
        return;
    const QString database = std::exchange(database_, QString());
    try {
        PostgresReuse &reuse = postgresReuse();
        PostgresReuseTemplate *reused = ownAdmin_ ? nullptr : &reuse.templates[template_];
        if (reused && reused->idle.isEmpty() && !reused->fingerprint.isEmpty() && !reuse.ended) {
            // Connections the test left open (or a thread of it still closing) would hold
            // locks, advisory ones too, over into the next test.
            admin_->exec(
                QStringLiteral("SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity "
                               "WHERE datname = ? AND pid <> pg_backend_pid()"),
                {database});
            // An autovacuum worker the server started meanwhile holds nothing the next test
            // could meet; only the test's own connections count.
            if (admin_
                    ->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE"
                                            " datname = ? AND backend_type = 'client backend'"),
                             {database})
                    .toInt() == 0) {
                reused->idle = database;
                if (!reuse.dropAtExit && QCoreApplication::instance()) {
                    qAddPostRoutine(dropIdleDatabases);
                    reuse.dropAtExit = true;
                }
                return;
            }
        }
        dropPostgresDatabase(*admin_, database);
    } catch (const std::exception &) {
        // a leftover database of a crashed test does not matter on a throw-away cluster
    }
}

std::unique_ptr<db::Database> TestDatabase::openAnother(const QString &purpose) const
{
    return db::Database::open(settings_, purpose);
}

} // namespace tarvo::testing
