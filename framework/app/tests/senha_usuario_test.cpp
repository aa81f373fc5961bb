#include "framework/app/senha_usuario.h"

#include "framework/app/app_schema.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::app;
using namespace Qt::StringLiterals;

namespace {

struct Usuarios {
    tarvo::testing::TestDatabase t{app::registerAppSchema};
    db::Database &db = t.db();
    PasswordHashLimits antes = passwordHashLimits();
    Usuarios() { setPasswordHashLimits(minimumPasswordHashLimits()); }
    ~Usuarios() { setPasswordHashLimits(antes); }
    void usuario(int empresa, int codigo, const QString &senha, const char *ativo = "S")
    {
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, SENHA, ATIVO)"
                " VALUES (?, ?, 'ANA', ?, ?)"_s,
                {empresa, codigo, HashSenhaUsuario(senha), QString::fromLatin1(ativo)});
    }
    QString guardada(int empresa, int codigo)
    {
        return db
            .scalar(u"SELECT SENHA FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
                    {empresa, codigo})
            .toString();
    }
};

} // namespace

TEST(AcessoUsuario, OnlyTheExactPasswordOfTheCompanysActiveUserIsAccepted)
{
    Usuarios u;
    u.usuario(1, 1, u"Segredo 1"_s);
    u.usuario(1, 2, u"Segredo 1"_s, "N");
    u.usuario(2, 3, u"outra"_s);
    struct Caso {
        int empresa, usuario;
        const char16_t *senha;
        bool aceita;
    };
    const Caso casos[] = {
        {1, 1, u"Segredo 1", true}, {1, 1, u"segredo 1", false}, {1, 1, u"Segredo 1 ", false},
        {1, 1, u"", false},         {1, 2, u"Segredo 1", false}, {2, 1, u"Segredo 1", false},
        {1, 3, u"outra", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(QString::fromUtf16(c.senha).toStdString());
        EXPECT_EQ(ConfereSenhaAcesso(u.db, c.empresa, c.usuario, QString::fromUtf16(c.senha)),
                  c.aceita);
        if (c.empresa == 1 && c.usuario == 1) {
            EXPECT_EQ(SenhaUsuarioConfere(u.guardada(1, 1), QString::fromUtf16(c.senha)), c.aceita);
        }
    }
}

// A hash of an older cost is renewed at the next good login, still salted and slow, never the
// password itself; a refused password leaves it as it was.
TEST(AcessoUsuario, AHashOfAnOlderCostIsRenewedAtAGoodLogin)
{
    Usuarios u;
    PasswordHashLimits antigo = minimumPasswordHashLimits();
    antigo.opsLimit += 1;
    setPasswordHashLimits(antigo);
    u.usuario(1, 1, u"Segredo 1"_s);
    setPasswordHashLimits(minimumPasswordHashLimits());
    const QString velha = u.guardada(1, 1);
    ASSERT_TRUE(passwordHashNeedsRehash(velha));

    EXPECT_FALSE(ConfereSenhaAcesso(u.db, 1, 1, u"errada"_s));
    EXPECT_EQ(u.guardada(1, 1), velha);
    EXPECT_TRUE(ConfereSenhaAcesso(u.db, 1, 1, u"Segredo 1"_s));
    const QString nova = u.guardada(1, 1);
    EXPECT_NE(nova, velha);
    EXPECT_FALSE(nova.contains(u"Segredo"_s));
    EXPECT_FALSE(passwordHashNeedsRehash(nova));
    EXPECT_TRUE(verifyPassword(nova, u"Segredo 1"_s));
}
