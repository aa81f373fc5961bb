#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "shell/database_size.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace tarvo::shell::testing {
namespace {

using namespace Qt::StringLiterals;

class DatabaseSizeTest : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{u"CREATE TABLE X (A INTEGER)"_s};
    tarvo::testing::ScriptedMessages boxes;
};

TEST_F(DatabaseSizeTest, TheEngineReportsItsOwnSize)
{
    const double size = TamanhoBancoGB(t.db());
    EXPECT_GT(size, 0.0);
    EXPECT_LT(size, 1.0);
}

TEST_F(DatabaseSizeTest, WithoutAnEditionLimitNothingIsReadNorShown)
{
    VerificaTamanhoBanco(t.db(), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DatabaseSizeTest, NearTheEditionLimitTheSizeIsShownAsAnError)
{
    VerificaTamanhoBanco(t.db(), 10);
    EXPECT_TRUE(boxes.empty());

    // Any database is within 2 GB of a 2 GB limit.
    VerificaTamanhoBanco(t.db(), 2);
    ASSERT_EQ(boxes.count(), 1);
    const QString text = boxes.last().text;
    // The size itself depends on the engine and on what else the test server holds.
    static const QRegularExpression shape(
        u"^O tamanho do Banco de Dados está próximo do limite referente versão suportada pelo "
        "SQL Server Express de 10GB\\. Comunicar Suporte Técnico, tamanho atual: "
        "\\d{1,3}(\\.\\d{3})*,\\d{4}GB$"_s);
    EXPECT_TRUE(shape.match(text).hasMatch()) << text.toStdString();
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
}

TEST_F(DatabaseSizeTest, AClosedConnectionIsLeftAlone)
{
    t.db().close();
    VerificaTamanhoBanco(t.db(), 2);
    EXPECT_TRUE(boxes.empty());
}

} // namespace
} // namespace tarvo::shell::testing
