/*
 * Covers changing a user's password and saving the user's own settings. AlteraSenhaUsuario reports
 * a wrong or missing field as a returned refusal naming that field, but throws Error when the
 * acting user lacks the right; an empty result means the password was changed. The tests compare
 * the stored hash before and after, and use app::ConfereSenhaAcesso to prove what the login
 * accepts. Senhas is a plain struct created inside each test, and its constructor and destructor
 * lower and restore the password hash limits around it.
 */
#include "admin/admin_schema.h"
#include "admin/configuracao_usuario.h"
#include "framework/app/app_schema.h"
#include "framework/app/senha_usuario.h"
#include "framework/core/errors.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::admin;
using namespace Qt::StringLiterals;

namespace {

// Company 1: user 1 the administrator, user 2 a clerk whose password is "Velha 1".
struct Senhas {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerAdminSchema}};
    db::Database &db = t.db();
    // Initialised before the constructor body runs, so it holds the limits as they were before
    // being lowered.
    PasswordHashLimits antes = passwordHashLimits();
    Senhas()
    {
        // Has to come before the first HashSenhaUsuario call; otherwise the seeded passwords would
        // be hashed at the full cost and slow each test down.
        setPasswordHashLimits(minimumPasswordHashLimits());
        const QString user = u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, SENHA, ATIVO)"
                             " VALUES (1, ?, ?, ?, 'S')"_s;
        db.exec(user, {1, u"ANA"_s, app::HashSenhaUsuario(u"Admin"_s)});
        db.exec(user, {2, u"BRUNO"_s, app::HashSenhaUsuario(u"Velha 1"_s)});
        // Item 99/1 is the administrator right, granted below to user 1 and not to user 2.
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO) VALUES"
                " ('Principal', 99, 1, 'Administrador do sistema')"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM)"
                " VALUES (1, 1, 'Principal', 99, 1)"_s);
    }
    // The limits outlive this object, so without the restore later tests in the same process would
    // keep hashing at the minimum.
    ~Senhas() { setPasswordHashLimits(antes); }
    QString guardada(int user)
    {
        return db
            .scalar(u"SELECT SENHA FROM TUSUARIOS WHERE COD_EMPRESA = 1 AND COD_USER = ?"_s, {user})
            .toString();
    }
};

} // namespace

TEST(SenhaUsuario, EachFieldIsCheckedInTurnAndNothingIsStoredOnARefusal)
{
    Senhas s;
    const QString antes = s.guardada(2);
    // The rows follow the order of the checks: blank fields first, then the current password, then
    // the confirmation. Comparison is exact: "velha 1" and "Velha 1 " both fail against "Velha 1",
    // and "NOVA" does not confirm "Nova". campo names the field the refusal belongs to.
    struct Caso {
        const char16_t *atual, *nova, *confirmacao, *mensagem;
        CampoSenha campo;
    };
    const Caso casos[] = {
        {u"  ", u"Nova", u"Nova", u"Informe a senha atual", CampoSenha::Atual},
        {u"Velha 1", u" ", u"Nova", u"Informe a nova senha", CampoSenha::Nova},
        {u"Velha 1", u"Nova", u"", u"Informe a confirmação da senha", CampoSenha::Confirmacao},
        {u"velha 1", u"Nova", u"Nova", u"Senha atual inválida", CampoSenha::Atual},
        {u"Velha 1 ", u"Nova", u"Nova", u"Senha atual inválida", CampoSenha::Atual},
        {u"Velha 1", u"Nova", u"Nova ", u"A confirmação de senha não confere",
         CampoSenha::Confirmacao},
        {u"Velha 1", u"Nova", u"NOVA", u"A confirmação de senha não confere",
         CampoSenha::Confirmacao},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(QString::fromUtf16(c.mensagem).toStdString());
        // usuarioAcao is who performs the change and usuario is whose password changes; here they
        // are the same clerk.
        const auto recusa =
            AlteraSenhaUsuario(s.db, {.empresa = 1,
                                      .usuarioAcao = 2,
                                      .usuario = 2,
                                      .pedeSenhaAtual = true,
                                      .senhaAtual = QString::fromUtf16(c.atual),
                                      .novaSenha = QString::fromUtf16(c.nova),
                                      .confirmacao = QString::fromUtf16(c.confirmacao)});
        // ASSERT ends the test on an empty result, because the next lines dereference it.
        ASSERT_TRUE(recusa.has_value());
        EXPECT_EQ(recusa->mensagem, QString::fromUtf16(c.mensagem));
        EXPECT_EQ(recusa->campo, c.campo);
        // A new hash of the same password could differ in its text, so equality here shows that
        // nothing was written at all.
        EXPECT_EQ(s.guardada(2), antes);
    }
}

TEST(SenhaUsuario, TheNewPasswordIsStoredAsAHashTheLoginAccepts)
{
    Senhas s;
    EXPECT_FALSE(AlteraSenhaUsuario(s.db, {.empresa = 1,
                                           .usuarioAcao = 2,
                                           .usuario = 2,
                                           .senhaAtual = u"Velha 1"_s,
                                           .novaSenha = u"Nova Senha"_s,
                                           .confirmacao = u"Nova Senha"_s}));
    const QString stored = s.guardada(2);
    // The prefix identifies the Argon2id encoded format, which carries its parameters and salt
    // along with the hash.
    EXPECT_TRUE(stored.startsWith(u"$argon2id$"_s));
    EXPECT_FALSE(stored.contains(u"Nova"_s, Qt::CaseInsensitive));
    EXPECT_TRUE(app::ConfereSenhaAcesso(s.db, 1, 2, u"Nova Senha"_s));
    EXPECT_FALSE(app::ConfereSenhaAcesso(s.db, 1, 2, u"Velha 1"_s));
    // Upper and lower case still matter at login: "NOVA SENHA" is not "Nova Senha".
    EXPECT_FALSE(app::ConfereSenhaAcesso(s.db, 1, 2, u"NOVA SENHA"_s));
}

// Without the current password, or for another user, only the administrator sets one.
TEST(SenhaUsuario, SettingAPasswordWithoutTheCurrentOneNeedsTheAdministratorRight)
{
    Senhas s;
    const QString antes = s.guardada(1);
    // Leaves out the current password, so the outcome depends on who acts for whom.
    const auto semAtual = [&](int acao, int usuario) {
        return AlteraSenhaUsuario(s.db, {.empresa = 1,
                                         .usuarioAcao = acao,
                                         .usuario = usuario,
                                         .pedeSenhaAtual = false,
                                         .novaSenha = u"Outra"_s,
                                         .confirmacao = u"Outra"_s});
    };
    try {
        semAtual(2, 1);
        ADD_FAILURE() << "not refused";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Esta operação é permitida somente ao administrador do sistema."_s);
    }
    // Even for their own password, the clerk may not skip the current one.
    EXPECT_THROW(semAtual(2, 2), Error);
    // The clerk supplies the administrator's correct current password and is still refused:
    // knowing it does not replace the right to act for another user.
    EXPECT_THROW(AlteraSenhaUsuario(s.db, {.empresa = 1,
                                           .usuarioAcao = 2,
                                           .usuario = 1,
                                           .senhaAtual = u"Admin"_s,
                                           .novaSenha = u"X"_s,
                                           .confirmacao = u"X"_s}),
                 Error);
    EXPECT_EQ(s.guardada(1), antes);

    // The administrator sets the clerk's password without knowing the old one, and the empty
    // result signals success.
    EXPECT_FALSE(semAtual(1, 2));
    EXPECT_TRUE(app::ConfereSenhaAcesso(s.db, 1, 2, u"Outra"_s));
}

TEST(ConfiguracaoUsuario, TheStyleRestartNoticeAndTheAdministratorsBoletoPrinter)
{
    Senhas s;
    // Fills TESTILO_MENU, whose style 15 is the one the restart notice turns on.
    SemeiaEstilosMenu(s.db);
    EXPECT_EQ(s.db.scalar(u"SELECT DESCRICAO FROM TESTILO_MENU WHERE COD_ESTILO = 15"_s).toString(),
              u"Clássico"_s);
    ConfiguracaoUsuario c = LeConfiguracaoUsuario(s.db, 1, 2);
    c.impressoraPedido = u"LPT1"_s;
    c.impressoraBoleto = u"BOLETOS"_s;
    struct Passo {
        int estilo;
        bool reinicio;
    };
    // Each step is saved over the previous one, so the order matters. The notice is due when style
    // 15 is entered or left: reaching 15 gives true, 15 to 3 gives true, 3 to 4 gives false, and 4
    // to 15 gives true again.
    for (const Passo p : {Passo{15, true}, Passo{3, true}, Passo{4, false}, Passo{15, true}}) {
        c.estiloMenu = p.estilo;
        EXPECT_EQ(GravaConfiguracaoUsuario(s.db, 1, 2, 2, c), p.reinicio) << p.estilo;
    }
    ConfiguracaoUsuario lida = LeConfiguracaoUsuario(s.db, 1, 2);
    EXPECT_EQ(lida.impressoraPedido, u"LPT1"_s);
    EXPECT_EQ(lida.estiloMenu, 15);
    // The clerk's own save leaves the boleto printer; the administrator sets it.
    EXPECT_TRUE(lida.impressoraBoleto.isEmpty());
    // The same record c is saved again, now with user 1 acting for user 2, so the acting user is
    // the only difference from the last save.
    GravaConfiguracaoUsuario(s.db, 1, 1, 2, c);
    EXPECT_EQ(LeConfiguracaoUsuario(s.db, 1, 2).impressoraBoleto, u"BOLETOS"_s);
    EXPECT_EQ(avisoReinicioEstilo(u"BRUNO"_s),
              u"BRUNO, por favor feche o sistema e abra novamente para atualização do estilo do "
              "menu."_s);

    // Another user's configuration is the administrator's; a value too long is refused.
    EXPECT_THROW(GravaConfiguracaoUsuario(s.db, 1, 2, 1, c), Error);
    // 81 characters exceed the field's width; the refusal names the field by its caption.
    c.impressoraNf = QString(81, u'X');
    try {
        GravaConfiguracaoUsuario(s.db, 1, 2, 2, c);
        ADD_FAILURE() << "not refused";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(u"Documentos Fiscais NF´s"_s));
    }
    // The refused save must leave the printer as it was, still empty.
    EXPECT_TRUE(LeConfiguracaoUsuario(s.db, 1, 2).impressoraNf.isEmpty());
}
