/*
 * Checks how the database connection of a branch is stored in its TDIVISAO row and read back as
 * connection settings. GravaConexaoDaFilial writes the values, ConexaoDaFilial turns them into
 * settings, and coluna looks at the raw column in between to see whether the login is sealed.
 * Results depend on the engine: on SQLite the server text is the file and no login is read, so two
 * tests are skipped there.
 */
#include "framework/app/app_schema.h"
#include "framework/app/conexao_filial.h"
#include "framework/core/errors.h"
#include "framework/core/secret_store.h"
#include "framework/core/text_scrambler.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

// Each test gets its own database. t must stay declared before db, which refers to it. The branch
// row is inserted up front because saving a connection needs an existing branch.
struct ConexaoFilialTest : ::testing::Test {
    tarvo::testing::TestDatabase t{app::registerAppSchema};
    db::Database &db = t.db();

    ConexaoFilialTest()
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 2, 'FILIAL')"_s);
    }
    // The column name becomes part of the SQL text, so pass only fixed names. A null column comes
    // back as an empty string.
    QString coluna(const QString &c)
    {
        return db.scalar(u"SELECT "_s + c + u" FROM TDIVISAO WHERE COD_EMP = 1 AND COD_DIV = 2"_s)
            .toString();
    }
};

TEST_F(ConexaoFilialTest, StoresLoginAndPasswordSealedAndFillsTheSettingsFieldByField)
{
    app::GravaConexaoDaFilial(db, 1, 2, {u"srv.filial:6543"_s, u"tarvo_filial"_s, u"joao"_s,
                                         u"se;nha=x"_s});
    EXPECT_TRUE(SecretStore::isSealed(coluna(u"BD_USUARIO"_s)));
    EXPECT_TRUE(SecretStore::isSealed(coluna(u"BD_SENHA"_s)));
    EXPECT_FALSE(coluna(u"BD_SENHA"_s).contains(u"se;nha"_s));

    const auto s = app::ConexaoDaFilial(db, 1, 2);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->engine, db.engine());
    if (db.engine() == db::Engine::Sqlite) {
        EXPECT_EQ(s->sqliteFile, u"srv.filial:6543"_s);
        EXPECT_TRUE(s->password.isEmpty());
        return;
    }
    EXPECT_EQ(s->host, u"srv.filial"_s);
    EXPECT_EQ(s->port, 6543);
    EXPECT_EQ(s->database, u"tarvo_filial"_s);
    EXPECT_EQ(s->user, u"joao"_s);
    EXPECT_EQ(s->password, u"se;nha=x"_s); // a value, never part of a connection text
}

TEST_F(ConexaoFilialTest, ServerTextGivesHostAndPort)
{
    if (db.engine() == db::Engine::Sqlite)
        GTEST_SKIP() << "SQLite takes the server text as the file";
    struct Caso {
        QString servidor, host;
        int porta;
    };
    // A colon or a comma may introduce the port. 70000 is above the highest port, 65535, so that
    // text stays whole as the host, as does a name with a backslash; port 0 means none was given.
    for (const Caso &c : {Caso{u"10.0.0.5"_s, u"10.0.0.5"_s, 0},
                          Caso{u"srv,1433"_s, u"srv"_s, 1433},
                          Caso{u"srv:70000"_s, u"srv:70000"_s, 0},
                          Caso{u"srv\\SQL"_s, u"srv\\SQL"_s, 0}}) {
        app::GravaConexaoDaFilial(db, 1, 2, {c.servidor, u"b"_s, {}, {}});
        const auto s = app::ConexaoDaFilial(db, 1, 2);
        ASSERT_TRUE(s.has_value()) << c.servidor.toStdString();
        EXPECT_EQ(s->host, c.host) << c.servidor.toStdString();
        EXPECT_EQ(s->port, c.porta) << c.servidor.toStdString();
        EXPECT_TRUE(s->user.isEmpty());
    }
}

TEST_F(ConexaoFilialTest, NothingStoredOrNoBranchGivesNoSettings)
{
    // Branch 2 exists but has no connection stored; the other two calls name rows that do not
    // exist. All three give an empty result and no exception.
    EXPECT_FALSE(app::ConexaoDaFilial(db, 1, 2).has_value());
    EXPECT_FALSE(app::ConexaoDaFilial(db, 1, 9).has_value());
    EXPECT_FALSE(app::ConexaoDaFilial(db, 3, 2).has_value());
}

TEST_F(ConexaoFilialTest, AScrambledValueOfAnOlderVersionIsSealedOnFirstRead)
{
    if (db.engine() == db::Engine::Sqlite)
        GTEST_SKIP() << "SQLite reads no login";
    // Written by plain SQL, past GravaConexaoDaFilial, which would have sealed the values.
    db.exec(u"UPDATE TDIVISAO SET BD_DATASOURCE = 'srv', BD_BASE = 'b', BD_USUARIO = ?,"
            " BD_SENHA = ? WHERE COD_EMP = 1 AND COD_DIV = 2"_s,
            {CriptografaTexto(u"ana"_s, u"E"_s), CriptografaTexto(u"velha"_s, u"E"_s)});
    const auto s = app::ConexaoDaFilial(db, 1, 2);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->user, u"ana"_s);
    EXPECT_EQ(s->password, u"velha"_s);
    EXPECT_TRUE(SecretStore::isSealed(coluna(u"BD_SENHA"_s)));
    // The second read starts from the sealed value that the first one wrote back, and must give
    // the same password.
    EXPECT_EQ(app::ConexaoDaFilial(db, 1, 2)->password, u"velha"_s);
}

TEST_F(ConexaoFilialTest, RefusesTooLongValuesNamingTheFieldAndAnUnknownBranch)
{
    try {
        app::GravaConexaoDaFilial(db, 1, 2, {QString(201, u'x'), u"b"_s, {}, {}});
        FAIL() << "too long accepted";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(u"Servidor"_s)) << e.message().toStdString();
    }
    // The value is refused before anything is written, so the column is still null.
    EXPECT_TRUE(coluna(u"BD_DATASOURCE"_s).isEmpty());
    EXPECT_THROW(app::GravaConexaoDaFilial(db, 1, 9, {u"s"_s, u"b"_s, {}, {}}), Error);
}

} // namespace
