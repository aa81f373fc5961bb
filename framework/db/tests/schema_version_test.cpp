#include "framework/db/framework_schema.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"

#include <atomic>
#include <chrono>
#include <latch>
#include <thread>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::db;
using tarvo::testing::onTwoWorkstations;
using tarvo::testing::TestDatabase;
using namespace Qt::StringLiterals;

namespace {

const QString itemsSchema = u"CREATE TABLE ITEM_TESTE (COD INTEGER NOT NULL, NOME VARCHAR(40), "
                            "PRIMARY KEY (COD));\n"
                            "CREATE VIEW VW_ITEM_TESTE AS SELECT COD, NOME FROM ITEM_TESTE"_s;

// The starting connection gives up after a second instead of queueing behind a lock: a start
// that waited on the other's open transaction fails with the lock's error, never by a clock.
void waitAtMostASecond(Database &db)
{
    if (db.engine() == Engine::Postgres)
        db.exec(u"SET lock_timeout = '1s'"_s);
    else
        db.exec(u"PRAGMA busy_timeout = 1000"_s);
}

} // namespace

TEST(SchemaVersion, AFreshDatabaseHoldsTheVersionOfItsSchema)
{
    TestDatabase t(itemsSchema);
    EXPECT_EQ(storedSchemaVersion(t.db()), schemaVersion());
    EXPECT_EQ(schemaVersion().size(), 64);
    EXPECT_FALSE(bringSchemaUpToDate(t.db(), [](Database &) { FAIL() << "seeded again"; }));
}

TEST(SchemaVersion, AStartDoesNotWaitOnAnotherConnectionsOpenTransaction)
{
    TestDatabase t(itemsSchema);
    std::unique_ptr<Database> other = t.openAnother(u"outra_estacao"_s);
    Transaction busy(*other);
    other->exec(u"INSERT INTO ITEM_TESTE (COD, NOME) VALUES (1, 'CAIXA')"_s);
    other->exec(u"SELECT COUNT(*) FROM VW_ITEM_TESTE"_s);

    std::unique_ptr<Database> starting = t.openAnother(u"inicio"_s);
    waitAtMostASecond(*starting);
    int seeded = 0;
    EXPECT_FALSE(bringSchemaUpToDate(*starting, [&](Database &) { ++seeded; }));
    EXPECT_EQ(seeded, 0);
    EXPECT_EQ(starting->scalar(u"SELECT COUNT(*) FROM VW_ITEM_TESTE"_s).toInt(), 0);
    busy.rollback();
}

TEST(SchemaVersion, AChangedSchemaIsAppliedAndSeededOnce)
{
    TestDatabase t(itemsSchema);
    Database &db = t.db();
    const QString before = schemaVersion();
    clearSchemas();
    registerFrameworkSchema();
    registerSchema(
        u"test"_s,
        QString(itemsSchema).replace(u"NOME VARCHAR(40),"_s, u"NOME VARCHAR(40), OBS TEXT,"_s));
    EXPECT_NE(schemaVersion(), before);

    int seeded = 0;
    const auto seed = [&](Database &d) {
        ++seeded;
        d.exec(u"INSERT INTO ITEM_TESTE (COD, NOME, OBS) VALUES (?, 'SEMENTE', 'nova')"_s,
               {seeded});
    };
    EXPECT_TRUE(bringSchemaUpToDate(db, seed));
    EXPECT_EQ(storedSchemaVersion(db), schemaVersion());
    EXPECT_FALSE(bringSchemaUpToDate(db, seed));
    EXPECT_EQ(seeded, 1);
    EXPECT_EQ(db.scalar(u"SELECT OBS FROM ITEM_TESTE WHERE COD = 1"_s).toString(), u"nova"_s);
}

// A seed that fails leaves the old version stored, so the next start tries again.
TEST(SchemaVersion, AFailedSeedKeepsTheOldVersion)
{
    TestDatabase t(itemsSchema);
    Database &db = t.db();
    const QString before = storedSchemaVersion(db);
    registerSchema(u"outra"_s, u"CREATE TABLE OUTRA_TESTE (COD INTEGER)"_s);
    EXPECT_ANY_THROW(bringSchemaUpToDate(
        db, [](Database &d) { d.exec(u"INSERT INTO TABELA_QUE_NAO_EXISTE (X) VALUES (1)"_s); }));
    EXPECT_EQ(storedSchemaVersion(db), before);
    EXPECT_TRUE(bringSchemaUpToDate(db));
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM OUTRA_TESTE"_s).toInt(), 0);
}

namespace {

bool hasIndex(Database &db, const QString &name)
{
    return db.engine() == Engine::Postgres
               ? db.scalar(u"SELECT COUNT(*) FROM pg_indexes WHERE indexname = ?"_s,
                           {name.toLower()})
                         .toInt() == 1
               : db.scalar(u"SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?"_s,
                           {name})
                         .toInt() == 1;
}

} // namespace

// An index a new version replaces is dropped from a database an older version made, and one
// never made there is dropped without fault.
TEST(SchemaVersion, ARetiredIndexIsDroppedAtTheUpgrade)
{
    TestDatabase t(itemsSchema + u";\nCREATE INDEX ITEM_TESTE_NOME ON ITEM_TESTE (NOME)"_s);
    Database &db = t.db();
    ASSERT_TRUE(hasIndex(db, u"ITEM_TESTE_NOME"_s));
    clearSchemas();
    registerFrameworkSchema();
    registerSchema(u"test"_s, itemsSchema + u";\nDROP INDEX ITEM_TESTE_NOME;\n"
                                            "drop index ITEM_TESTE_NUNCA_FEITO;\n"
                                            "CREATE INDEX ITEM_TESTE_NOME_COD ON ITEM_TESTE"
                                            " (NOME, COD)"_s);
    EXPECT_TRUE(bringSchemaUpToDate(db));
    EXPECT_FALSE(hasIndex(db, u"ITEM_TESTE_NOME"_s));
    EXPECT_TRUE(hasIndex(db, u"ITEM_TESTE_NOME_COD"_s));
    EXPECT_EQ(storedSchemaVersion(db), schemaVersion());
}

namespace {

// A new version of the test schema, as a new program release brings one.
void registerANewVersion()
{
    clearSchemas();
    registerFrameworkSchema();
    registerSchema(
        u"test"_s,
        QString(itemsSchema).replace(u"NOME VARCHAR(40),"_s, u"NOME VARCHAR(40), OBS TEXT,"_s));
}

} // namespace

// The second workstation starts while the first is still seeding the new version: it waits for
// the first's commit and then finds the work done.
TEST(SchemaVersion, ASecondStartWaitsForTheFirstAndSeedsNothing)
{
    TestDatabase t(itemsSchema);
    registerANewVersion();
    std::atomic<int> seeded{0};
    std::atomic<bool> seeding{false};
    bool applied[2] = {false, false};
    onTwoWorkstations(t, u"inicio"_s, [&](int estacao, Database &db) {
        if (estacao == 0) {
            applied[0] = bringSchemaUpToDate(db, [&](Database &) {
                ++seeded;
                seeding = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            });
            return;
        }
        while (!seeding)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        applied[1] = bringSchemaUpToDate(db, [&](Database &) { ++seeded; });
    });
    EXPECT_TRUE(applied[0]);
    EXPECT_FALSE(applied[1]);
    EXPECT_EQ(seeded.load(), 1);
    EXPECT_EQ(storedSchemaVersion(t.db()), schemaVersion());
}

// A database without its version table yet, started by two workstations at the same moment:
// one creates and seeds it, the other finds it done; neither fails.
TEST(SchemaVersion, TwoStartsOfADatabaseWithoutAVersionSeedItOnce)
{
    TestDatabase t(itemsSchema);
    t.db().exec(u"DROP TABLE TARVO_ESQUEMA"_s);
    registerANewVersion();
    std::atomic<int> seeded{0};
    std::latch juntas(2);
    onTwoWorkstations(t, u"inicio"_s, [&](int, Database &db) {
        juntas.arrive_and_wait();
        bringSchemaUpToDate(db, [&](Database &) { ++seeded; });
    });
    EXPECT_EQ(seeded.load(), 1);
    EXPECT_EQ(storedSchemaVersion(t.db()), schemaVersion());
}
