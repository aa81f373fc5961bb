#include "invoicing/tributos_pedido.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

TEST(GravaInfoFiscalItemPedido, FailsUntilTheTaxCalculationExists)
{
    TestDatabase t{{app::registerAppSchema}};
    QString mensagem;
    EXPECT_FALSE(invoicing::GravaInfoFiscalItemPedido(t.db(), 1, 2, 3, u"SP"_s, 1, 4, 1, 5, u"N"_s,
                                                      10, mensagem));
    EXPECT_TRUE(mensagem.endsWith(u"ainda não disponível."_s)) << mensagem.toStdString();
}

} // namespace
