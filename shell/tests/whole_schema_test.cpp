#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"
#include "shell/database_upgrade.h"
#include "shell/shell_schemas.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

using namespace tarvo;

// Every area's schema.sql, registered as the program registers them, applies on the test's engine
// and applies again without change (an existing database brought up to date).
TEST(WholeSchema, AppliesOnBothEnginesAndAgain)
{
    tarvo::testing::TestDatabase t({app::registerAppSchema, shell::registerAreaSchemas});
    db::applySchema(t.db());
    for (const char *table : {"TEMPRESA", "TCPG_ITENS", "VD_TIPOMOVTO", "CX_PORTADOR_USUARIO",
                              "CP_CUSTOS", "VD_LISTAPRECO", "NF_LANC", "PDAS_CONFIG"}) {
        ASSERT_NE(db::findTable(QString::fromLatin1(table)), nullptr) << table;
        t.db().exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table)));
    }
}

// A database of an earlier version whose cash holders keep their bank as an integer: the
// program's upgrade at start turns it into the three digits with their leading zeros.
TEST(WholeSchema, TheUpgradeAtStartKeepsTheHoldersBankAsThreeDigits)
{
    tarvo::testing::TestDatabase t({app::registerAppSchema, shell::registerAreaSchemas});
    db::Database &db = t.db();
    db.exec(QStringLiteral("DROP TABLE CX_PORTADOR"));
    db.exec(QStringLiteral("CREATE TABLE CX_PORTADOR (COD_EMP INTEGER NOT NULL, COD_FIL INTEGER"
                           " NOT NULL, COD_PORT INTEGER NOT NULL, DESCRICAO VARCHAR(10), COD_BAN"
                           " INTEGER, PRIMARY KEY (COD_EMP, COD_FIL, COD_PORT))"));
    db.exec(QStringLiteral("INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO,"
                           " COD_BAN) VALUES (1, 1, 1, 'BRASIL', 1)"));
    db.exec(QStringLiteral("UPDATE TARVO_ESQUEMA SET VERSAO = 'anterior'"));
    ASSERT_TRUE(shell::bringDatabaseUpToDate(db));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COD_BAN FROM CX_PORTADOR WHERE COD_PORT = 1"))
                  .toString(),
              QStringLiteral("001"));
    EXPECT_EQ(db::storedSchemaVersion(db), db::schemaVersion());
    EXPECT_FALSE(shell::bringDatabaseUpToDate(db));
}
