#include "framework/testing/test_database.h"

#include "framework/db/framework_schema.h"
#include "framework/db/schema.h"

#include <QAtomicInteger>
#include <QCoreApplication>

namespace tarvo::testing {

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
    } else {
        // Host, port, user and database come from PGHOST, PGPORT, PGUSER, PGDATABASE.
        settings_.host = qEnvironmentVariable("PGHOST", QStringLiteral("127.0.0.1"));
        settings_.port = qEnvironmentVariableIntValue("PGPORT");
        settings_.user = qEnvironmentVariable("PGUSER", QStringLiteral("postgres"));
        settings_.database = qEnvironmentVariable("PGDATABASE", QStringLiteral("postgres"));
        settings_.password = qEnvironmentVariable("PGPASSWORD");
        static QAtomicInteger<int> counter;
        schema_ = QStringLiteral("t_%1_%2").arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
        admin_ = db::Database::open(settings_, QStringLiteral("admin"));
        admin_->exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema_));
        admin_->exec(QStringLiteral("CREATE SCHEMA %1").arg(schema_));
        settings_.searchPath = schema_;
    }
    db_ = db::Database::open(settings_, QStringLiteral("test"));
    db::applySchema(*db_);
}

TestDatabase::~TestDatabase()
{
    db_.reset();
    if (admin_ && !schema_.isEmpty()) {
        try {
            admin_->exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema_));
        } catch (const std::exception &) {
            // a leftover schema of a crashed test does not matter on a throw-away cluster
        }
    }
}

std::unique_ptr<db::Database> TestDatabase::openAnother(const QString &purpose) const
{
    return db::Database::open(settings_, purpose);
}

} // namespace tarvo::testing
