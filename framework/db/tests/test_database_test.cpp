#include "framework/db/named_lock.h"
#include "framework/db/schema.h"
#include "framework/testing/test_database.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

using namespace tarvo;
using namespace tarvo::db;
using tarvo::testing::TestDatabase;
using namespace Qt::StringLiterals;

namespace {

const QString reuseSchema =
    u"CREATE TABLE REUSO_ITEM (COD INTEGER NOT NULL, NOME VARCHAR(40), PRIMARY KEY (COD));\n"
    "CREATE TABLE REUSO_SALDO (COD INTEGER NOT NULL, QTD NUMERIC(15,3), PRIMARY KEY (COD));\n"
    "CREATE INDEX IX_REUSO_ITEM_NOME ON REUSO_ITEM (NOME);\n"
    "CREATE VIEW VW_REUSO_ITEM AS SELECT COD, NOME FROM REUSO_ITEM"_s;

// The database a test was given: its name on PostgreSQL, its file on SQLite.
QString databaseOf(const TestDatabase &t)
{
    return TestDatabase::onPostgres() ? t.settings().database : t.settings().sqliteFile;
}

QStringList rows(Database &db, const QString &sql)
{
    QStringList out;
    QSqlQuery q = db.exec(sql);
    while (q.next()) {
        QStringList fields;
        for (int i = 0; i < q.record().count(); ++i)
            fields << q.value(i).toString();
        out << fields.join(u'|');
    }
    return out;
}

// What a test can see of the database besides its rows.
QStringList structureOf(Database &db)
{
    if (db.engine() == Engine::Sqlite)
        return rows(db, u"SELECT type, name, sql FROM sqlite_master ORDER BY type, name"_s);
    QStringList out =
        rows(db, u"SELECT table_name, column_name, data_type, character_maximum_length, "
                 "numeric_precision, numeric_scale FROM information_schema.columns "
                 "WHERE table_schema = 'public' ORDER BY table_name, ordinal_position"_s);
    out << rows(db, u"SELECT indexname, indexdef FROM pg_indexes WHERE schemaname = 'public' "
                    "ORDER BY indexname"_s);
    out << rows(db, u"SELECT viewname, definition FROM pg_views WHERE schemaname = 'public' "
                    "ORDER BY viewname"_s);
    out << rows(db, u"SELECT relname FROM pg_class WHERE relkind = 'S' ORDER BY relname"_s);
    out << rows(db, u"SELECT proname FROM pg_proc WHERE pronamespace = "
                    "'public'::regnamespace ORDER BY proname"_s);
    out << rows(db, u"SELECT current_setting('work_mem'), "
                    "(SELECT COUNT(*) FROM pg_largeobject_metadata)"_s);
    return out;
}

int count(Database &db, const QString &table)
{
    return db.scalar(u"SELECT COUNT(*) FROM "_s + table).toInt();
}

struct TestDatabaseReuseCase {
    const char *what;
    QStringList statements; // run by the first test
    bool reused;            // whether the next test gets the same database (PostgreSQL)
    bool postgresOnly = false;
};

const QList<TestDatabaseReuseCase> reuseCases{
    {"rows written",
     {u"INSERT INTO REUSO_ITEM (COD, NOME) VALUES (1, 'CAIXA')"_s,
      u"INSERT INTO REUSO_SALDO (COD, QTD) VALUES (1, 2.5)"_s},
     true},
    {"rows written, then deleted",
     {u"INSERT INTO REUSO_ITEM (COD, NOME) VALUES (1, 'CAIXA')"_s, u"DELETE FROM REUSO_ITEM"_s},
     true},
    {"a temporary table",
     {u"CREATE TEMP TABLE REUSO_TEMP (X INTEGER)"_s, u"INSERT INTO REUSO_TEMP (X) VALUES (1)"_s},
     true},
    {"a column added",
     {u"ALTER TABLE REUSO_ITEM ADD COLUMN OBS VARCHAR(10)"_s,
      u"INSERT INTO REUSO_ITEM (COD, NOME, OBS) VALUES (1, 'CAIXA', 'x')"_s},
     false},
    {"a table created", {u"CREATE TABLE REUSO_EXTRA (X INTEGER)"_s}, false},
    {"an index dropped", {u"DROP INDEX IX_REUSO_ITEM_NOME"_s}, false},
    {"a view replaced",
     {u"DROP VIEW VW_REUSO_ITEM"_s, u"CREATE VIEW VW_REUSO_ITEM AS SELECT COD FROM REUSO_ITEM"_s},
     false},
    {"the template's own rows changed", {u"UPDATE TARVO_ESQUEMA SET VERSAO = 'outra'"_s}, false},
    {"the template's own rows written again as they were",
     {u"UPDATE TARVO_ESQUEMA SET VERSAO = VERSAO"_s},
     true},
    {"a sequence used",
     {u"CREATE SEQUENCE REUSO_SEQ"_s, u"SELECT nextval('REUSO_SEQ')"_s},
     false,
     true},
    {"a function created",
     {u"CREATE FUNCTION reuso_um() RETURNS INTEGER AS 'SELECT 1' LANGUAGE sql"_s},
     false,
     true},
    {"a database setting",
     {u"DO $$ BEGIN EXECUTE format('ALTER DATABASE %I SET work_mem = ''7MB''', "
      "current_database()); END $$"_s},
     false,
     true},
    {"a large object", {u"SELECT lo_create(0)"_s}, false, true},
    // The next test plans as over a database without statistics.
    {"statistics gathered", {u"ANALYZE REUSO_ITEM"_s}, false, true},
};

} // namespace

// Whether the next test gets a used database emptied or a new copy, it sees the template's
// structure and rows and none of the rows the last test wrote.
TEST(TestDatabaseReuse, TheNextTestSeesTheTemplateWhateverTheLastOneChanged)
{
    QStringList fresh;
    {
        TestDatabase t(reuseSchema);
        fresh = structureOf(t.db());
    }
    for (const TestDatabaseReuseCase &c : reuseCases) {
        if (c.postgresOnly && !TestDatabase::onPostgres())
            continue;
        SCOPED_TRACE(c.what);
        QString first;
        {
            TestDatabase t(reuseSchema);
            first = databaseOf(t);
            for (const QString &sql : c.statements)
                t.db().exec(sql);
        }
        TestDatabase next(reuseSchema);
        if (TestDatabase::onPostgres()) {
            EXPECT_EQ(databaseOf(next) == first, c.reused);
        }
        EXPECT_EQ(structureOf(next.db()), fresh);
        EXPECT_EQ(count(next.db(), u"REUSO_ITEM"_s), 0);
        EXPECT_EQ(count(next.db(), u"REUSO_SALDO"_s), 0);
        EXPECT_EQ(storedSchemaVersion(next.db()), schemaVersion());
        // and it writes as a fresh one would
        next.db().exec(u"INSERT INTO REUSO_ITEM (COD, NOME) VALUES (1, 'CAIXA')"_s);
        EXPECT_EQ(count(*next.openAnother(), u"VW_REUSO_ITEM"_s), 1);
    }
}

// A test that leaves a connection open, inside a transaction and holding a named lock, does not
// hold up the next one nor pass its lock on.
TEST(TestDatabaseReuse, AConnectionLeftOpenDoesNotHoldUpTheNextTest)
{
    std::unique_ptr<Database> left;
    std::unique_ptr<NamedLock> lock;
    QString first;
    {
        TestDatabase t(reuseSchema);
        first = databaseOf(t);
        left = t.openAnother(u"deixada aberta"_s);
        left->qt().transaction();
        left->exec(u"INSERT INTO REUSO_ITEM (COD, NOME) VALUES (1, 'CAIXA')"_s);
        left->exec(u"UPDATE REUSO_ITEM SET NOME = 'LATA'"_s);
        lock = NamedLock::tryAcquire(*left, u"REUSO"_s);
        ASSERT_TRUE(lock);
    }
    TestDatabase next(reuseSchema);
    if (TestDatabase::onPostgres()) {
        EXPECT_EQ(databaseOf(next), first);
    }
    EXPECT_EQ(count(next.db(), u"REUSO_ITEM"_s), 0);
    next.db().exec(u"INSERT INTO REUSO_ITEM (COD, NOME) VALUES (1, 'CAIXA')"_s);
    EXPECT_TRUE(NamedLock::tryAcquire(next.db(), u"REUSO"_s));
}

// Two databases alive at once are two databases, also when one of them is a used one.
TEST(TestDatabaseReuse, TwoDatabasesAtOnceAreApart)
{
    {
        TestDatabase used(reuseSchema);
        used.db().exec(u"INSERT INTO REUSO_ITEM (COD, NOME) VALUES (1, 'CAIXA')"_s);
    }
    TestDatabase a(reuseSchema);
    TestDatabase b(reuseSchema);
    EXPECT_NE(databaseOf(a), databaseOf(b));
    a.db().exec(u"INSERT INTO REUSO_ITEM (COD, NOME) VALUES (1, 'CAIXA')"_s);
    EXPECT_EQ(count(b.db(), u"REUSO_ITEM"_s), 0);
}

// A test database kept in a static (as a benchmark keeps its big one) outlives the application,
// whose end closes every Qt connection: it is dropped while they still work, without a statement
// on a closed connection, and its SQLite file goes with its folder. Run in a child process of
// this executable, which ends with it kept.
TEST(TestDatabaseAtExit, OneKeptPastTheApplicationIsDroppedQuietly)
{
    if (qEnvironmentVariableIsSet("TARVO_KEEP_PAST_EXIT")) {
        static std::unique_ptr<TestDatabase> kept;
        kept = std::make_unique<TestDatabase>(reuseSchema);
        kept->db().exec(u"INSERT INTO REUSO_ITEM (COD, NOME) VALUES (1, 'CAIXA')"_s);
        std::printf("kept %s\n", qPrintable(databaseOf(*kept)));
        return;
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"TARVO_KEEP_PAST_EXIT"_s, u"1"_s);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {u"--gtest_filter=TestDatabaseAtExit.OneKeptPastTheApplicationIsDroppedQuietly"_s});
    ASSERT_TRUE(child.waitForFinished(300000));
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(child.readAllStandardError());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString() << err.toStdString();
    EXPECT_FALSE(err.contains(u"not open"_s)) << err.toStdString();
    static const QRegularExpression keptLine(u"^kept (\\S+)$"_s,
                                             QRegularExpression::MultilineOption);
    const QString kept = keptLine.match(out).captured(1);
    ASSERT_FALSE(kept.isEmpty()) << out.toStdString();
    if (TestDatabase::onPostgres()) {
        TestDatabase t;
        EXPECT_EQ(t.db().scalar(u"SELECT COUNT(*) FROM pg_database WHERE datname = ?"_s, {kept})
                      .toInt(),
                  0);
    } else {
        EXPECT_FALSE(QFileInfo::exists(kept));
    }
}
