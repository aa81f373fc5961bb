#include "framework/app/app_schema.h"
#include "framework/db/schema.h"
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
