/*
 * Exercises saving, reading and deleting users together with their rights, their branch and
 * supervisor links, their conference-app access and their mail settings. The tests take a
 * CadastroUsuario, either a new one or the seeded user 3, pass it with an AutorCadastro to
 * GravaUsuario or ExcluiUsuario, and compare the refusal text, the stored rows and the audit
 * trail. The author decides whether a write is allowed, so the same kind of change can pass for
 * one user and be refused for another. Two tests work through two connections at once and are
 * skipped when the database is not PostgreSQL.
 */
#include "admin/admin_schema.h"
#include "admin/cadastro_usuario.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/menu_catalogue.h"
#include "framework/app/senha_usuario.h"
#include "framework/core/errors.h"
#include "framework/core/password_hash.h"
#include "framework/core/secret_store.h"
#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/fake_smtp_server.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace tarvo;
using namespace tarvo::admin;
using namespace Qt::StringLiterals;

namespace {

// Company 1: administrator 7 "ANA" (every right of the users routine and the administrator
// right), clerk 8 "BIA" (only the users routine), user 3 "CARLOS" with a right, visibility
// links and conference-app access; company 2: user 4 "DORA". Branches 1 and 2 of company 1 and
// branch 5 of company 2; supervisor 10 of company 1 has a seller, 11 has none.
struct UsersRegister : ::testing::Test {
    // The NF-e mail settings as the NF-e area declares them (only the columns read here).
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, registerAdminSchema}, uR"(
CREATE TABLE NFE_PARAMETROS (
  NFE_COD_DIV INTEGER NOT NULL,
  HOST VARCHAR(100),
  PORTA_EMAIL INTEGER,
  EMAIL_CRIPTOGRAFIA VARCHAR(10),
  PRIMARY KEY (NFE_COD_DIV)
);
CREATE TABLE NFE_STATUS (
  COD_DIV_PADRAO INTEGER
))"_s};
    db::Database &db = t.db();
    // Taken before the constructor body lowers the limits, so the destructor can restore them.
    PasswordHashLimits limites = passwordHashLimits();
    // The author carries the code that the rights are looked up by and the name that is written to
    // the audit trail.
    const AutorCadastro ana{7, u"ANA"_s};
    const AutorCadastro bia{8, u"BIA"_s};

    UsersRegister()
    {
        setPasswordHashLimits(minimumPasswordHashLimits());
        app::seedMenuCatalogue(db);
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) SELECT 'Principal', 13, 4, 'Usuários', 'S', 'S', 1 WHERE NOT EXISTS"
                " (SELECT 1 FROM TMENU WHERE SISTEMA = 'Principal' AND MENU = 13 AND ITEM = 4)"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, ATIVO) VALUES"
                " (1, 7, 'ANA', 'Ana', 'S'), (1, 8, 'BIA', 'Bia', 'S'),"
                " (1, 3, 'CARLOS', 'Carlos', 'S'), (2, 4, 'DORA', 'Dora', 'S')"_s);
        // The company is a placeholder too, unlike the fixed one of many such inserts: {1, 7, 99,
        // 1} is company 1, user 7, menu 99, item 1.
        const QString direito = u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA,"
                                " MENU, ITEM, INCLUIR, ALTERAR, EXCLUIR) VALUES"
                                " (?, ?, 'Principal', ?, ?, 'S', 'S', 'S')"_s;
        db.exec(direito, {1, 7, 13, 4});
        db.exec(direito, {1, 7, 99, 1});
        db.exec(direito, {1, 8, 13, 4});
        db.exec(direito, {1, 3, 13, 2});
        // User 3 has a right in company 2 without being a user there. The deletion test uses this
        // row to show that only company 1 is cleared.
        db.exec(direito, {2, 3, 13, 2});
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'MATRIZ'), (1, 2, 'FILIAL NORTE'), (2, 5, 'OUTRA EMPRESA')"_s);
        db.exec(u"INSERT INTO SUPERVISOR_VENDAS (COD_EMP, COD_SUP_VDA, NOME) VALUES"
                " (1, 10, 'SUPERVISOR COM VENDEDOR'), (1, 11, 'SUPERVISOR SEM VENDEDOR'),"
                " (2, 12, 'SUPERVISOR DE OUTRA')"_s);
        // The seller of company 2 carries supervisor code 11 on purpose: a lookup that ignored the
        // company would count supervisor 11 of company 1 as having a seller.
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, COD_SUP_VDA) VALUES"
                " (1, 1, 'VENDEDOR', 10), (2, 2, 'VENDEDOR DE OUTRA', 11)"_s);
        // No columns are named, so the values follow the order of the table: company, user, linked
        // code.
        db.exec(u"INSERT INTO TUSUARIOS_VISFILIAL VALUES (1, 3, 1), (2, 3, 5)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_VISSUPER VALUES (1, 3, 10)"_s);
        // With this row user 3 already has app access, so editing or deleting the user also
        // touches TUSUARIOS_SIS_WEB, which the failure test depends on.
        db.exec(u"INSERT INTO TUSUARIOS_SIS_WEB (COD_EMPRESA, COD_USER, COD_SIS_WEB, SENHA,"
                " NIVEL_ACESSO, ATIVO) VALUES (1, 3, 1, '902FBDD2B1DF0C4F70B4A5D23525E932', 1,"
                " 'S')"_s);
    }
    ~UsersRegister() override { setPasswordHashLimits(limites); }

    int count(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params).toInt();
    }
    // Counts the whole audit table without a filter, so a test sees every row written since the
    // fixture was built.
    int auditRows() { return count(u"SELECT COUNT(*) FROM TLOG_CADASTRO"_s); }

    // Builds a user of company 1 that can be saved as it is, with the password and its
    // confirmation equal; a test then changes just the field it is about. Nothing is stored here.
    CadastroUsuario novo(const QString &nome)
    {
        CadastroUsuario u = NovoCadastroUsuario(1);
        u.nome = nome;
        u.apelido = u"Novo"_s;
        u.senhaInicial = u"Primeira 1"_s;
        u.confirmacaoSenha = u.senhaInicial;
        return u;
    }
    // Reads the user again on each call, so changes made to an earlier copy are lost unless they
    // were saved. It dereferences the result, so user 3 must still exist.
    CadastroUsuario carlos() { return *LeCadastroUsuario(db, 1, 3); }
    // Makes a real save and turns its outcome into text: an empty string means the user was
    // stored. Every Error is caught, so a failed write gives its message just as a broken rule
    // does.
    QString refusal(const CadastroUsuario &u, const AutorCadastro &autor)
    {
        try {
            GravaUsuario(db, u, autor);
        } catch (const Error &e) {
            return e.message();
        }
        return {};
    }
};

} // namespace

TEST_F(UsersRegister, TheLoginAcceptsANewUsersFirstPasswordExactlyAsTyped)
{
    CadastroUsuario u = novo(u"EDUARDO"_s);
    // The spaces at both ends belong to the password. The cases below show that neither trimming
    // nor a change of case is tolerated at login.
    u.senhaInicial = u" Primeira Senha "_s;
    u.confirmacaoSenha = u.senhaInicial;
    const int cod = GravaUsuario(db, u, ana);
    const struct {
        QString digitada;
        bool aceita;
    } casos[] = {{u" Primeira Senha "_s, true},
                 {u"Primeira Senha"_s, false},
                 {u" PRIMEIRA SENHA "_s, false},
                 {QString(), false}};
    for (const auto &c : casos)
        EXPECT_EQ(app::ConfereSenhaAcesso(db, 1, cod, c.digitada), c.aceita)
            << c.digitada.toStdString();
    // The same user code in another company is another user.
    EXPECT_FALSE(app::ConfereSenhaAcesso(db, 2, cod, u" Primeira Senha "_s));
}

TEST_F(UsersRegister, ANewUserTakesTheNextCodeTheNewValuesAndAHashOfItsPassword)
{
    const int cod = GravaUsuario(db, novo(u"EDUARDO"_s), ana);
    // The highest code in company 1 is 8, so the next is 9; the unused codes below it are not
    // filled.
    EXPECT_EQ(cod, 9);
    const QString hash = db.scalar(u"SELECT SENHA FROM TUSUARIOS WHERE COD_EMPRESA = 1 AND"
                                   " COD_USER = ?"_s,
                                   {cod})
                             .toString();
    EXPECT_TRUE(verifyPassword(hash, u"Primeira 1"_s));
    // Complements the check above: the stored text verifies the password without containing it.
    EXPECT_FALSE(hash.contains(u"Primeira"_s));
    const CadastroUsuario lido = *LeCadastroUsuario(db, 1, cod);
    EXPECT_EQ(lido.ativo, u"S"_s);
    EXPECT_EQ(lido.opcoes.value(u"HAB_REABERTURA_PED"_s), u"S"_s);
    EXPECT_EQ(lido.opcoes.value(u"EDIT_PRECO_PEDVENDA"_s), u"N"_s);
    // This option is expected to be absent from the map altogether, not present with the value
    // 'N'.
    EXPECT_FALSE(lido.opcoes.contains(u"DESC_FORA_LISTA"_s));
    EXPECT_EQ(lido.corBarraSuperior, u"$0095BD72"_s);
    EXPECT_EQ(lido.emailCriptografia, u"SSL"_s);
    // A new user is not written to the audit trail.
    EXPECT_EQ(auditRows(), 0);
    // The first user of a company without users starts at 1.
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
            " ALTERAR, EXCLUIR) VALUES (3, 7, 'Principal', 13, 4, 'S', 'S', 'S'),"
            " (3, 7, 'Principal', 99, 1, 'S', 'S', 'S')"_s);
    // Company 3 has rights for ANA but no user rows, so numbering has nothing to continue from and
    // starts at 1.
    CadastroUsuario primeiro = novo(u"FABIO"_s);
    primeiro.codEmpresa = 3;
    EXPECT_EQ(GravaUsuario(db, primeiro, ana), 1);
}

TEST_F(UsersRegister, ANameIsUniqueAcrossCompaniesAndAnUnchangedNameIsNotLookedFor)
{
    const QString duplicado = u"Já existe um usuário cadastrado com o mesmo nome !"_s;
    // DORA belongs to company 2 while the new user goes to company 1, so the search for the name
    // must not stop at the company.
    EXPECT_EQ(refusal(novo(u"DORA"_s), ana), duplicado);
    // Outer spaces and small letters do not make a new name.
    EXPECT_EQ(refusal(novo(u" dora "_s), ana), duplicado);
    CadastroUsuario c = carlos();
    c.nome = u"DORA"_s;
    EXPECT_EQ(refusal(c, ana), duplicado);
    // Neither the two new users nor the renamed CARLOS was stored: the seeded DORA is still the
    // only one.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TUSUARIOS WHERE NOME = 'DORA'"_s), 1);
    EXPECT_EQ(auditRows(), 0);

    // Names repeated by an older version stay editable while the name is left alone.
    db.exec(u"UPDATE TUSUARIOS SET NOME = 'DORA' WHERE COD_EMPRESA = 1 AND COD_USER = 3"_s);
    // The duplicate was written straight into the table, past the check. Only the nickname changes
    // now, and the save must not trip over the name.
    c = carlos();
    c.apelido = u"Dorinha"_s;
    EXPECT_EQ(refusal(c, ana), QString());
    // Altering a user leaves one audit row, whereas creating one leaves none.
    EXPECT_EQ(auditRows(), 1);
}

// A name kept with accented small letters is the same name typed in capitals, on both engines.
TEST_F(UsersRegister, ANameDifferingOnlyInTheCaseOfAnAccentedLetterIsTheSameName)
{
    const QString duplicado = u"Já existe um usuário cadastrado com o mesmo nome !"_s;
    // Stored directly, so the mixed case is kept exactly as written for the comparisons that
    // follow.
    db.exec(u"UPDATE TUSUARIOS SET NOME = ? WHERE COD_EMPRESA = 1 AND COD_USER = 3"_s,
            {u"João Estêvão"_s});
    for (const QString &nome : {u"JOÃO ESTÊVÃO"_s, u"joão estêvão"_s, u"João ESTÊVÃO"_s}) {
        SCOPED_TRACE(nome.toStdString());
        EXPECT_EQ(refusal(novo(nome), ana), duplicado);
    }
    // The counterpart of the loop: the same letters without accents are another name, and the user
    // is saved.
    EXPECT_EQ(refusal(novo(u"JOAO ESTEVAO"_s), ana), QString()) << "accents still tell names apart";
}

TEST_F(UsersRegister, WritesNeedTheUsersRightAndAFirstPasswordTheAdministrator)
{
    const QString administrador = u"Esta operação é permitida somente ao administrador do"
                                  " sistema."_s;
    // BIA may use the routine, but a new user comes with a first password, and setting that takes
    // the administrator right.
    EXPECT_EQ(refusal(novo(u"EDUARDO"_s), bia), administrador);
    // Just the four seeded users, so the refused one was not stored.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TUSUARIOS"_s), 4);
    // The clerk may alter users without touching a login password.
    CadastroUsuario c = carlos();
    c.apelido = u"Carlão"_s;
    EXPECT_EQ(refusal(c, bia), QString());
    // A user without the routine changes nothing.
    db.exec(u"DELETE FROM TUSUARIOS_MENU WHERE COD_USER = 8"_s);
    c.apelido = u"Outro"_s;
    // Any refusal will do here; the text is not fixed, only that the save does not go through.
    EXPECT_FALSE(refusal(c, bia).isEmpty());
    EXPECT_THROW(ExcluiUsuario(db, 1, 3, bia), Error);
    // The nickname from the allowed save is still there, and "Outro" from the refused one is not.
    EXPECT_EQ(carlos().apelido, u"Carlão"_s);
}

TEST_F(UsersRegister, AFailingAppAccessRowLeavesNoUserRightsOrAuditRow)
{
    // Writes to the app access table fail until the end of the test, which covers a new user, an
    // edit and a deletion in turn.
    tarvo::testing::FalhaAoGravar falha(db, u"TUSUARIOS_SIS_WEB"_s, u"disco cheio"_s);
    CadastroUsuario n = novo(u"EDUARDO"_s);
    // App access has to be on for the save to write the row that fails.
    n.app.ativo = true;
    n.app.senha1 = n.app.senha2 = u"ABC"_s;
    n.app.perfis.inventarioConferente = true;
    const QString semApp = refusal(n, ana);
    EXPECT_TRUE(semApp.startsWith(u"Erro ao inserir os parâmetros para o Aplicativo de"
                                  " Conferência para o usuário."_s))
        << semApp.toStdString();
    // The message opens with a fixed sentence for the user and still carries the cause reported by
    // the database.
    EXPECT_TRUE(semApp.contains(u"disco cheio"_s));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TUSUARIOS WHERE NOME = 'EDUARDO'"_s), 0);

    CadastroUsuario c = carlos();
    c.apelido = u"Mudou"_s;
    // The branches change along with the nickname, so the checks below can show that the links
    // were rolled back as well as the user row.
    c.filiais = {1, 2};
    EXPECT_FALSE(refusal(c, ana).isEmpty());
    EXPECT_EQ(carlos().apelido, u"Carlos"_s);
    EXPECT_EQ(FiliaisDoUsuario(db, 1, 3), QList<int>{1});

    EXPECT_THROW(ExcluiUsuario(db, 1, 3, ana), Error);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TUSUARIOS WHERE COD_USER = 3"_s), 1);
    // One right in company 1 and one in company 2, as seeded, so the failed deletion removed
    // neither.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TUSUARIOS_MENU WHERE COD_USER = 3"_s), 2);
    EXPECT_EQ(auditRows(), 0);
}

TEST_F(UsersRegister, DeletingAUserRemovesItsRowsOfTheCompanyWithOneAuditRow)
{
    ExcluiUsuario(db, 1, 3, ana);
    // The tables are checked in two groups because their company column differs: COD_EMPRESA in
    // these three, COD_EMP in the two visibility tables.
    for (const QString &tabela : {u"TUSUARIOS"_s, u"TUSUARIOS_MENU"_s, u"TUSUARIOS_SIS_WEB"_s})
        EXPECT_EQ(
            count(u"SELECT COUNT(*) FROM %1 WHERE COD_EMPRESA = 1 AND COD_USER = 3"_s.arg(tabela)),
            0)
            << tabela.toStdString();
    for (const QString &tabela : {u"TUSUARIOS_VISFILIAL"_s, u"TUSUARIOS_VISSUPER"_s})
        EXPECT_EQ(
            count(u"SELECT COUNT(*) FROM %1 WHERE COD_EMP = 1 AND COD_USER = 3"_s.arg(tabela)), 0)
            << tabela.toStdString();
    // Another company's rows of the same code stay.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TUSUARIOS_MENU WHERE COD_EMPRESA = 2"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TUSUARIOS_VISFILIAL WHERE COD_EMP = 2"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ACAO = 'EXCLUIR' AND"
                    " TABELA = 'TUSUARIOS' AND ROTINA = 'UF_frmUsuarios' AND USUARIO = 'ANA'"_s),
              1);
    // The rights, links and app access go without audit rows of their own, so the single row for
    // the user is the whole trail.
    EXPECT_EQ(auditRows(), 1);
}

TEST_F(UsersRegister, TheCompanysOnlyAdministratorIsNotDeleted)
{
    // User 7 holds the only administrator right of company 1, so deleting it would leave the
    // company without one.
    EXPECT_THROW(ExcluiUsuario(db, 1, 7, ana), Error);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TUSUARIOS WHERE COD_USER = 7"_s), 1);
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
            " ALTERAR, EXCLUIR) VALUES (1, 8, 'Principal', 99, 1, 'S', 'S', 'S')"_s);
    // BIA became an administrator just above, so one remains and the same deletion is now
    // accepted.
    ExcluiUsuario(db, 1, 7, bia);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TUSUARIOS WHERE COD_USER = 7"_s), 0);
}

// Two workstations each deleting one of the company's two administrators: one is refused, so
// the company keeps one.
TEST_F(UsersRegister, TwoWorkstationsNeverDeleteBothAdministrators)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "two connections at once need PostgreSQL";
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
            " ALTERAR, EXCLUIR) VALUES (1, 8, 'Principal', 99, 1, 'S', 'S', 'S'),"
            " (1, 3, 'Principal', 13, 4, 'S', 'S', 'S')"_s);
    // CARLOS gets the users routine but not the administrator right. He can delete on both
    // workstations and is not himself counted among the two administrators.
    const AutorCadastro carlos{3, u"CARLOS"_s};
    // Atomic because the body runs on both workstations and either may add to it.
    std::atomic<int> recusas = 0;
    tarvo::testing::onTwoWorkstations(t, u"exclui administrador"_s, [&](int w, db::Database &d) {
        try {
            // Each workstation deletes a different administrator, so there is no conflict over one
            // user; the check for a remaining administrator has to hold across both transactions.
            ExcluiUsuario(d, 1, w == 0 ? 7 : 8, carlos);
        } catch (const Error &e) {
            // The text is checked so that some other failure, for example one caused by the two
            // connections meeting, does not pass as the expected refusal.
            EXPECT_EQ(e.message(),
                      u"Não é possível excluir o único administrador do sistema desta empresa."_s);
            ++recusas;
        }
    });
    EXPECT_EQ(recusas, 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TUSUARIOS WHERE COD_USER IN (7, 8)"_s), 1);
    // The deleted administrator's right is gone too, so exactly one such right is left in the
    // table.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TUSUARIOS_MENU WHERE MENU = 99 AND ITEM = 1"_s), 1);
}

// Two workstations creating users of one name at once: one is refused.
TEST_F(UsersRegister, TwoWorkstationsNeverSaveOneNameTwice)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "two connections at once need PostgreSQL";
    std::atomic<int> recusas = 0;
    tarvo::testing::onTwoWorkstations(t, u"grava usuario"_s, [&](int, db::Database &d) {
        try {
            // Both workstations save a new user of the same name, so neither finds the other's row
            // before it is committed unless the saves wait for each other.
            GravaUsuario(d, novo(u"GUSTAVO"_s), ana);
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), u"Já existe um usuário cadastrado com o mesmo nome !"_s);
            ++recusas;
        }
    });
    EXPECT_EQ(recusas, 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TUSUARIOS WHERE NOME = 'GUSTAVO'"_s), 1);
}

TEST_F(UsersRegister, TheNfeMailSettingsAreThoseOfTheDefaultBranch)
{
    // With both tables empty there is no default branch and no settings, so the result is empty.
    EXPECT_FALSE(ConfigEmailNfePadrao(db));
    db.exec(u"INSERT INTO NFE_PARAMETROS VALUES (1, 'smtp.um', 465, 'SSL'),"
            " (2, 'smtp.dois', 587, 'TLS')"_s);
    // Settings alone are not enough: until NFE_STATUS names a default branch, none of the rows is
    // chosen.
    EXPECT_FALSE(ConfigEmailNfePadrao(db));
    db.exec(u"INSERT INTO NFE_STATUS VALUES (2)"_s);
    const auto c = ConfigEmailNfePadrao(db);
    ASSERT_TRUE(c);
    // Branch 2 was named, so the second row is returned although the row of branch 1 comes first.
    EXPECT_EQ(c->host, u"smtp.dois"_s);
    EXPECT_EQ(c->porta.toInt(), 587);
    EXPECT_EQ(c->criptografia, u"TLS"_s);
}

TEST_F(UsersRegister, VisibilityListsAreTheCompanysAndLinksFollowTheirRules)
{
    QStringList filiais, supervisores;
    for (const ItemVisibilidade &i : FiliaisDaEmpresa(db, 1))
        filiais << i.nome;
    for (const ItemVisibilidade &i : SupervisoresDaEmpresa(db, 1))
        supervisores << i.nome;
    // FILIAL NORTE comes before MATRIZ although it was inserted after it, so the list is in name
    // order; the branch of company 2 is left out.
    EXPECT_EQ(filiais, (QStringList{u"FILIAL NORTE"_s, u"MATRIZ"_s}));
    EXPECT_EQ(supervisores,
              (QStringList{u"SUPERVISOR COM VENDEDOR"_s, u"SUPERVISOR SEM VENDEDOR"_s}));
    // A seller of another company does not count for supervisor 11.
    EXPECT_EQ(SupervisoresComVendedores(db, 1), QList<int>{10});

    const struct {
        const char *caso;
        QString habFil, habSuper;
        QList<int> filiais, supervisores;
        QString recusa;
    } casos[] = {
        {"branches on, none linked",
         u"S"_s,
         u"N"_s,
         {},
         {},
         u"Visualização de Filiais habilitada. Vincule ao menos uma filial ao usuário."_s},
        {"supervisors on, none linked",
         u"N"_s,
         u"S"_s,
         {},
         {},
         u"Visualização de Supervisor de Vendas habilitada. Vincule ao menos um supervisor de"
         " vendas ao usuário."_s},
        {"a supervisor without sellers",
         u"N"_s,
         u"S"_s,
         {},
         {11},
         MensagemSupervisorSemVendedores()},
        {"another company's branch",
         u"S"_s,
         u"N"_s,
         {5},
         {},
         u"A filial 5 não pertence à empresa 1!"_s},
        {"another company's supervisor",
         u"N"_s,
         u"S"_s,
         {},
         {12},
         MensagemSupervisorSemVendedores()},
        {"both lists of the company", u"S"_s, u"S"_s, {1, 2}, {10}, QString()},
    };
    // Each case sets both switches and both lists on a fresh copy of user 3. A supervisor of
    // another company gives the same message as one without sellers, while a foreign branch is
    // named with its company. Only the last case is stored.
    for (const auto &k : casos) {
        CadastroUsuario c = carlos();
        c.opcoes[u"HABVISFIL"_s] = k.habFil;
        c.opcoes[u"HABVISSUPER"_s] = k.habSuper;
        c.filiais = k.filiais;
        c.supervisores = k.supervisores;
        EXPECT_EQ(refusal(c, ana), k.recusa) << k.caso;
    }
    // These are the lists of the accepted case; branch 2 is new, so the links were really written.
    EXPECT_EQ(FiliaisDoUsuario(db, 1, 3), (QList<int>{1, 2}));
    EXPECT_EQ(SupervisoresDoUsuario(db, 1, 3), QList<int>{10});
}

TEST_F(UsersRegister, TheKitDiscountPercentageStopsAtAHundred)
{
    CadastroUsuario c = carlos();
    // The rule is asked directly, without a save. 100.01 is just over the limit and is refused,
    // and exactly 100 is still accepted.
    c.descForaListaPercentMax = 100.01;
    EXPECT_EQ(RecusaCadastroUsuario(c), u"Percentual de desconto não pode ser maior que 100%"_s);
    c.descForaListaPercentMax = 100;
    EXPECT_EQ(RecusaCadastroUsuario(c), QString());
}

TEST_F(UsersRegister, TheMailPasswordIsSealedAndAnEmptyEditKeepsIt)
{
    // An empty result means that the secrets are ready; sealing the mail password depends on them,
    // so the test stops otherwise.
    ASSERT_TRUE(db::prepareInstallationSecrets(db).isEmpty());
    // Reads the column as stored, so that the tests below see the sealed text and not the
    // password.
    const auto guardada = [&] {
        return db.scalar(u"SELECT EMAIL_SENHA FROM TUSUARIOS WHERE COD_USER = 3"_s).toString();
    };
    CadastroUsuario c = carlos();
    c.emailHost = u"127.0.0.1"_s;
    c.emailEndereco = u"vendas@exemplo.com.br"_s;
    c.emailSenhaDigitada = u"s3nha-secreta"_s;
    GravaUsuario(db, c, ana);
    const QString selada = guardada();
    EXPECT_TRUE(SecretStore::isSealed(selada));
    EXPECT_EQ(db::revealCredential(db, selada, {}), u"s3nha-secreta"_s);
    const QString audit =
        db.scalar(u"SELECT FLASH_ATUAL FROM TLOG_CADASTRO WHERE ACAO = 'SALVAR'"_s).toString();
    EXPECT_TRUE(audit.contains(u"EMAIL_HOST: 127.0.0.1|"_s)) << audit.toStdString();
    // The audit text lists the other mail fields, but neither the password nor its column name may
    // appear in it.
    EXPECT_FALSE(audit.contains(u"EMAIL_SENHA"_s));

    c = carlos();
    // Loading a user does not bring the password back, so an empty field has to mean "leave it as
    // it is".
    EXPECT_TRUE(c.emailSenhaDigitada.isEmpty());
    c.apelido = u"Carlinhos"_s;
    GravaUsuario(db, c, ana);
    // The sealed text is identical to the earlier one, so the edit did not touch the column.
    EXPECT_EQ(guardada(), selada);
}

TEST_F(UsersRegister, TheTestMailGoesThroughTheUsersSenderWithTheStoredPassword)
{
    ASSERT_TRUE(db::prepareInstallationSecrets(db).isEmpty());
    tarvo::testing::FakeSmtpServer smtp;
    db.exec(u"UPDATE TUSUARIOS SET EMAIL_SENHA = ? WHERE COD_USER = 3"_s,
            {db::sealCredential(db, u"s3nha-secreta"_s)});
    EmailOptions o;
    // The local mail server presents its own certificate, so the sender needs this file to accept
    // the TLS connection.
    o.caFile = tarvo::testing::FakeSmtpServer::certificateFile();
    // The typed password is empty, so the stored one has to be used, and the spaces around TLS
    // must not keep it from being recognised.
    TesteEmailUsuario teste{u"127.0.0.1"_s,   u"vendas@exemplo.com.br"_s, QString(), u" TLS "_s,
                            int(smtp.port()), u"DISTRIBUIDORA SUL LTDA"_s};
    EXPECT_EQ(TestaEmailUsuario(db, 1, 3, teste, o), QString());
    const auto mails = smtp.messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_TRUE(mails[0].overTls);
    EXPECT_EQ(mails[0].authenticatedUser, u"vendas@exemplo.com.br"_s);
    // The test message is sent to the user's own address, which is also the login on the server.
    EXPECT_EQ(mails[0].recipients, QStringList{u"vendas@exemplo.com.br"_s});
    EXPECT_TRUE(mails[0].data.contains("Mensagem de teste enviada durante"));

    // The three fields in order; a wrong password is the sender's failure.
    const struct {
        QString host, endereco;
        // User 7 has no stored mail password, so with an empty field there is nothing to fall back
        // on; user 3 has one, which leaves the host or the address as the missing field.
        int usuario;
        QString senha;
        QString esperado;
    } casos[] = {
        {QString(), u"vendas@exemplo.com.br"_s, 3, QString(), u"Informe o host do e-mail!"_s},
        {u"127.0.0.1"_s, QString(), 3, QString(), u"Informe o endereço de e-mail!"_s},
        {u"127.0.0.1"_s, u"vendas@exemplo.com.br"_s, 7, QString(), u"Informe a senha do e-mail!"_s},
    };
    for (const auto &k : casos) {
        TesteEmailUsuario t = teste;
        t.host = k.host;
        t.endereco = k.endereco;
        t.senhaDigitada = k.senha;
        EXPECT_EQ(TestaEmailUsuario(db, 1, k.usuario, t, o), k.esperado);
    }
    // A typed password takes precedence over the stored one: the stored one is correct, and still
    // the test must fail.
    teste.senhaDigitada = u"errada"_s;
    EXPECT_TRUE(TestaEmailUsuario(db, 1, 3, teste, o).startsWith(u"Falha no teste de e-mail!\n"_s));
    // Still only the first message: neither the incomplete settings nor the wrong password
    // delivered another.
    EXPECT_EQ(smtp.messages().size(), 1);
}
