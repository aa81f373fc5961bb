/*
 * Builds a test database from registerAppSchema, then writes a TEMPRESA row and reads it back, and
 * asks the registered schema, without passing a database, whether TUSUARIOS_MENU has the EXCLUIR
 * column.
 */
#include "framework/app/app_schema.h"
#include "framework/db/schema.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

using namespace tarvo;

TEST(AppSchema, AppliesOnTheTestEngine)
{
    tarvo::testing::TestDatabase t({app::registerAppSchema});
    t.db().exec(QStringLiteral("INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL) VALUES (?, ?)"),
                {1, QStringLiteral("Distribuidora Exemplo Ltda")});
    EXPECT_EQ(t.db().scalar(QStringLiteral("SELECT RAZAO_SOCIAL FROM TEMPRESA")).toString(),
              QStringLiteral("Distribuidora Exemplo Ltda"));
    EXPECT_TRUE(db::hasColumn(QStringLiteral("TUSUARIOS_MENU"), QStringLiteral("EXCLUIR")));
}
