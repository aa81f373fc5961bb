/*
 * Drives the user register window as a clerk would, with clicks, typed keys and action triggers,
 * and checks both the widgets and the rows left in the tables. A fixture opens a test database,
 * signs a user in and captures message boxes; a test builds it first and then asks it for a
 * window, so the window is destroyed before the database it reads. Later tests add a product
 * catalogue for the rights page, or a main window service that records style changes. The
 * signed-in user and the hash limits are global state, which the fixture sets on the way in and
 * restores or resets on the way out.
 */
#include "admin/acesso_app_conferencia.h"
#include "admin/admin_schema.h"
#include "admin/configuracao_usuario.h"
#include "admin/direitos_usuario.h"
#include "admin/ui/frm_acesso_usuario.h"
#include "admin/ui/frm_altera_senha.h"
#include "admin/ui/frm_copia_acesso_usuarios.h"
#include "admin/ui/frm_usuarios.h"
#include "admin/ui/ry_usuario_app_conferencia.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/menu_catalogue.h"
#include "framework/app/senha_usuario.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/main_window_service.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::admin;
using namespace tarvo::admin::ui;
using namespace Qt::StringLiterals;

namespace {

// Administrator 7 "ANA" of company 1 and user 3 "CARLOS" with the conference app (digest of
// "ABC"); user 4 "DORA" of company 2. Branches and supervisors of both companies.
struct UsersWindow {
    // Must stay the first member: db below refers into it, and being declared first it is also
    // destroyed last.
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, registerAdminSchema}};
    db::Database &db = t.db();
    // Messages land here instead of waiting for a person. A test queues an answer before the
    // action that asks, then reads the texts shown.
    tarvo::testing::ScriptedMessages caixas;
    // Member initialisers run before the constructor body, so this keeps the limits in force
    // before they are lowered, ready for the destructor to put back.
    PasswordHashLimits limites = passwordHashLimits();

    // Prepares the context first and the rows second. The window must be opened only after this
    // has run, because it takes the company and the user from the context.
    UsersWindow()
    {
        // Hashing at the minimum limits keeps the tests that set passwords quick. The setting is
        // global, so it would leak into other tests if the destructor did not undo it.
        setPasswordHashLimits(minimumPasswordHashLimits());
        // The context is static and outlives a test, so it is emptied before being filled; nothing
        // set by an earlier test can show through.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 7;
        usuario.name = u"ANA"_s;
        usuario.nickname = u"Ana"_s;
        db::TRyApplicationContext::SetUserData(usuario);
        app::seedMenuCatalogue(db);
        // Inserted only if the seeded catalogue has no item 13.4 yet, so the window's own menu
        // entry exists once in either case.
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) SELECT 'Principal', 13, 4, 'Usuários', 'S', 'S', 1 WHERE NOT EXISTS"
                " (SELECT 1 FROM TMENU WHERE SISTEMA = 'Principal' AND MENU = 13 AND ITEM = 4)"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, ATIVO) VALUES"
                " (1, 7, 'ANA', 'ANA', 'S'), (1, 3, 'CARLOS', 'CARLOS', 'S'),"
                " (2, 4, 'DORA', 'DORA', 'S')"_s);
        // One statement with two placeholders, menu and item, grants ANA both of her rights with
        // all three permissions.
        const QString direito = u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA,"
                                " MENU, ITEM, INCLUIR, ALTERAR, EXCLUIR) VALUES"
                                " (1, 7, 'Principal', ?, ?, 'S', 'S', 'S')"_s;
        db.exec(direito, {13, 4});
        // Right 99.1 is the difference between ANA and a plain user: with it the full access
        // button is shown, and CARLOS, who lacks it, does not get the button.
        db.exec(direito, {99, 1});
        // Branch 5 belongs to company 2 and is there to be left out: a list that forgot to filter
        // by company would show three branches instead of two.
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'MATRIZ'), (1, 2, 'FILIAL NORTE'), (2, 5, 'OUTRA EMPRESA')"_s);
        db.exec(u"INSERT INTO SUPERVISOR_VENDAS (COD_EMP, COD_SUP_VDA, NOME) VALUES"
                " (1, 10, 'SUPERVISOR COM VENDEDOR'), (1, 11, 'SUPERVISOR SEM VENDEDOR'),"
                " (2, 12, 'SUPERVISOR DE OUTRA')"_s);
        // The only seller reports to supervisor 10. Supervisor 11 is left with none, which is the
        // case the register refuses to link.
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, COD_SUP_VDA) VALUES"
                " (1, 1, 'VENDEDOR', 10)"_s);
        // Level 1 is what the app page shows as a ticked ckbRecConferente. The stored digest lets
        // tests check that it is masked on screen and survives a save that does not touch it.
        db.exec(u"INSERT INTO TUSUARIOS_SIS_WEB (COD_EMPRESA, COD_USER, COD_SIS_WEB, SENHA,"
                " NIVEL_ACESSO, ATIVO) VALUES (1, 3, 1, '902FBDD2B1DF0C4F70B4A5D23525E932', 1,"
                " 'S')"_s);
    }
    // Runs before the members are destroyed, so the context lets go of the connection while the
    // database still exists.
    ~UsersWindow()
    {
        setPasswordHashLimits(limites);
        db::TRyApplicationContext::ResetForTesting();
    }

    // Returns a shown window owned by the caller. Several can be open at once, as the full access
    // test does to compare two signed-in users.
    std::unique_ptr<TfrmUsuarios> janela()
    {
        auto w = std::make_unique<TfrmUsuarios>(db);
        // The unique_ptr owns the window. If closing also deleted it, a test that calls close()
        // would end in a second delete.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    // For counts and whole numbers; a null or missing result comes back as 0, so use db.scalar
    // directly where null has to be told apart from 0.
    int conta(const QString &sql) { return db.scalar(sql).toInt(); }

    // Keeps the order of the list, so comparing with a literal QStringList checks the sorting as
    // well as the contents.
    static QStringList nomes(QListWidget *lista)
    {
        QStringList out;
        for (int i = 0; i < lista->count(); ++i)
            out << lista->item(i)->text();
        return out;
    }
};

// Selects by visible text. With no match the current row stays as it was, and with equal texts the
// last one wins.
void escolhe(QListWidget *lista, const QString &texto)
{
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->text() == texto)
            lista->setCurrentRow(i);
}

} // namespace

// Covers opening, browsing and editing without a save. The two records expected are ANA and
// CARLOS; DORA is of company 2 and must not be counted.
TEST(FrmUsuarios, OpensWithTheCompanysUsersAndFitsOnEveryPage)
{
    UsersWindow f;
    auto w = f.janela();
    EXPECT_EQ(w->windowTitle(), u" :: Usuários ::"_s);
    EXPECT_EQ(w->menu(), 13);
    EXPECT_EQ(w->item(), 4);
    EXPECT_EQ(w->adodtsUsuarios.RecordCount(), 2);
    // No password of any kind is read into the window's records.
    EXPECT_FALSE(w->adodtsUsuarios.FindField(u"SENHA"_s));
    EXPECT_FALSE(w->adodtsUsuarios.FindField(u"EMAIL_SENHA"_s));
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmUsuarios"_s);
    // CARLOS is chosen because he has an app password and a level, which the checks on the app
    // page further down need.
    w->adodtsUsuarios.Locate(u"COD_USER"_s, 3);
    w->actAlterar->trigger();
    // Turns to each option page in turn and measures the window again, since a page's fields count
    // for the layout only once it is shown. Names are padded to two digits: page 3 becomes
    // TfrmUsuarios-03.
    for (int i = 0; i < w->pgcOpcoes->count(); ++i) {
        w->pgcOpcoes->setCurrentIndex(i);
        tarvo::testing::expectFitsClerkScreens(w.get(),
                                               u"TfrmUsuarios-%1"_s.arg(i, 2, 10, QChar(u'0')));
    }
    // Only the current company's branches and supervisors are offered.
    EXPECT_EQ(UsersWindow::nomes(w->grdFiliaisDisponiveis),
              (QStringList{u"FILIAL NORTE"_s, u"MATRIZ"_s}));
    EXPECT_EQ(UsersWindow::nomes(w->grdSupervisoresDisponiveis),
              (QStringList{u"SUPERVISOR COM VENDEDOR"_s, u"SUPERVISOR SEM VENDEDOR"_s}));
    // A stored app password shows the marker, never the digest.
    EXPECT_EQ(w->app->edtSenha1->text(), MarcadorSenhaGuardada());
    EXPECT_TRUE(w->app->ckbRecConferente->isChecked());
    w->actCancelar->trigger();
}

// Follows a new user from the empty record to the first password, checking the register, the
// supervisor link, the app access and the login password as separate results.
TEST(FrmUsuarios, ANewUserIsSavedWithItsLinksAppAccessAndPassword)
{
    UsersWindow f;
    auto w = f.janela();
    w->actNovo->trigger();
    ASSERT_EQ(w->adodtsUsuarios.State(), db::DatasetState::Insert);
    // Typed in lower case on purpose: the message and the query below expect EDUARDO, and the
    // password window expects EDU.
    QTest::keyClicks(w->dbeNome, u"eduardo"_s);
    QTest::keyClicks(w->dbeApelido, u"edu"_s);
    w->opcoes[u"HABVISSUPER"_s]->click();
    // Adding this one supervisor is refused with a message, because no seller reports to him.
    // Adding all of them then takes supervisor 10 and leaves 11 out.
    escolhe(w->grdSupervisoresDisponiveis, u"SUPERVISOR SEM VENDEDOR"_s);
    w->btnIncluirSupervisorClick();
    EXPECT_EQ(f.caixas.shown().last().text, MensagemSupervisorSemVendedores());
    w->btnIncluirTodosSupervisoresClick();
    EXPECT_EQ(UsersWindow::nomes(w->grdSupervisoresSelecionados),
              QStringList{u"SUPERVISOR COM VENDEDOR"_s});
    w->ckbUsaApp->click();
    w->app->ckbInvSupervisor->click();
    w->app->ckbEtqConferente->click();
    // Both fields must be filled, as the second confirms the first. The text is the one whose
    // digest the fixture stores, so the saved column can be compared with the same value.
    w->app->edtSenha1->setText(u"ABC"_s);
    w->app->edtSenha2->setText(u"ABC"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(w->statusText(), u"Gravado"_s);
    EXPECT_EQ(f.caixas.shown().last().text,
              u"O usuário EDUARDO deve sair do sistema e entrar novamente para as alterações"
              " terem efeito."_s);
    const int cod = f.conta(u"SELECT COD_USER FROM TUSUARIOS WHERE NOME = 'EDUARDO'"_s);
    // The highest code in the seeded rows is 7, so the new user gets 8; the queries that follow
    // rely on that number.
    EXPECT_EQ(cod, 8);
    // Saved without a password, nobody signs in as the new user until the password window,
    // opened by the save for that user without the current password, sets the first one.
    EXPECT_TRUE(f.db.scalar(u"SELECT SENHA FROM TUSUARIOS WHERE COD_USER = 8"_s).isNull());
    EXPECT_FALSE(app::ConfereSenhaAcesso(f.db, 1, 8, QString()));
    // ASSERT rather than EXPECT, because the lines below use the window through this pointer and
    // would crash if the save had not opened it.
    ASSERT_TRUE(w->redefineSenha);
    // A QPointer turns null when its window is destroyed, so a copy kept by the test never
    // dangles.
    QPointer<TfrmAlterarSenha> senha = w->redefineSenha;
    EXPECT_TRUE(senha->isVisible());
    EXPECT_EQ(senha->windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(senha->edtSenhaAtual->isEnabled());
    EXPECT_EQ(senha->edtUsuario->text().trimmed(), u"EDU"_s);
    senha->edtNovaSenha->setText(u"Senha 1"_s);
    senha->edtConfirmacao->setText(u"Senha 1"_s);
    senha->BitBtn1->click();
    EXPECT_EQ(f.caixas.shown().last().text, u"Senha alterada com sucesso"_s);
    senha->close();
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM TUSUARIOS_VISSUPER WHERE COD_EMP = 1 AND"
                      " COD_USER = 8 AND COD_SUPVDA = 10"_s),
              1);
    // The two boxes ticked above are stored together as one number in a single column.
    EXPECT_EQ(f.conta(u"SELECT NIVEL_ACESSO FROM TUSUARIOS_SIS_WEB WHERE COD_USER = 8"_s), 11000);
    EXPECT_EQ(f.db.scalar(u"SELECT SENHA FROM TUSUARIOS_SIS_WEB WHERE COD_USER = 8"_s).toString(),
              u"902FBDD2B1DF0C4F70B4A5D23525E932"_s);
    // The login password is checked through verifyPassword and not by comparing texts, unlike the
    // app password above, whose stored form is a fixed digest.
    EXPECT_TRUE(verifyPassword(
        f.db.scalar(u"SELECT SENHA FROM TUSUARIOS WHERE COD_USER = 8"_s).toString(), u"Senha 1"_s));
    // The digest reached no message.
    for (const auto &m : f.caixas.shown())
        EXPECT_FALSE(m.text.contains(u"902FBDD2"_s));
}

// Two refusals in a row and then a save that passes, in one edit. It shows that a refused save
// keeps the record open with what was typed, so the clerk can correct it and try again.
TEST(FrmUsuarios, ANameOfAnotherCompanyAndAnEmptyBranchListStopTheSave)
{
    UsersWindow f;
    auto w = f.janela();
    w->adodtsUsuarios.Locate(u"COD_USER"_s, 3);
    w->actAlterar->trigger();
    // keyClicks inserts into the text already there, so without clearing the field the name would
    // become a mix of CARLOS and DORA.
    w->dbeNome->clear();
    QTest::keyClicks(w->dbeNome, u"DORA"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(f.caixas.shown().last().text,
              u"Já existe um usuário cadastrado com o mesmo nome !"_s);
    // DORA is a user of company 2 only, so the name check reaches beyond the current company.
    EXPECT_EQ(w->adodtsUsuarios.State(), db::DatasetState::Edit);
    w->dbeNome->clear();
    QTest::keyClicks(w->dbeNome, u"CARLOS"_s);
    // Switches branch viewing on while no branch is linked, the combination the save must reject.
    w->opcoes[u"HABVISFIL"_s]->click();
    w->actSalvar->trigger();
    EXPECT_EQ(f.caixas.shown().last().text,
              u"Visualização de Filiais habilitada. Vincule ao menos uma filial ao usuário."_s);
    // The refusal also turns to the page where the branch has to be chosen.
    EXPECT_EQ(w->pgcOpcoes->currentWidget(), w->tbsVisualizacao);
    // Still no log row after two refused saves; the one that succeeds below writes exactly one.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM TLOG_CADASTRO"_s), 0);
    escolhe(w->grdFiliaisDisponiveis, u"MATRIZ"_s);
    w->btnIncluirFilialClick();
    w->actSalvar->trigger();
    EXPECT_EQ(w->statusText(), u"Gravado"_s);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM TUSUARIOS_VISFILIAL WHERE COD_USER = 3"_s), 1);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM TLOG_CADASTRO"_s), 1);
    // The app's stored password stayed.
    EXPECT_EQ(f.db.scalar(u"SELECT SENHA FROM TUSUARIOS_SIS_WEB WHERE COD_USER = 3"_s).toString(),
              u"902FBDD2B1DF0C4F70B4A5D23525E932"_s);
}

// The same action is run twice with opposite answers, so the difference in the tables comes from
// the answer alone.
TEST(FrmUsuarios, DeletingAskesFirstAndNoWritesNothing)
{
    UsersWindow f;
    auto w = f.janela();
    w->adodtsUsuarios.Locate(u"COD_USER"_s, 3);
    // The answer has to be queued before the trigger, since the question is asked while the action
    // runs.
    f.caixas.answerNo();
    w->actExcluir->trigger();
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM TUSUARIOS WHERE COD_USER = 3"_s), 1);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM TLOG_CADASTRO"_s), 0);
    f.caixas.answerYes();
    w->actExcluir->trigger();
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM TUSUARIOS WHERE COD_USER = 3"_s), 0);
    // No filter is needed: CARLOS had the only app access row, so an empty table means the delete
    // took his link with it.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM TUSUARIOS_SIS_WEB"_s), 0);
    EXPECT_EQ(w->statusText(), u"Excluido"_s);
}

// Checks the limit on both sides: 101 falls back to 0 with a message, while 100 is kept without
// one.
TEST(FrmUsuarios, AKitDiscountAboveAHundredGoesBackToZero)
{
    UsersWindow f;
    auto w = f.janela();
    w->adodtsUsuarios.Locate(u"COD_USER"_s, 3);
    w->actAlterar->trigger();
    const struct {
        QString digitado;
        double fica;
    } casos[] = {{u"101"_s, 0}, {u"100"_s, 100}};
    for (const auto &k : casos) {
        // Drops the messages of the case before, so that the emptiness check speaks for this value
        // only.
        f.caixas.clear();
        // Selecting the old text makes the typed digits replace it; otherwise 100 would be added
        // to what the first case left.
        w->dbePercDesc->selectAll();
        QTest::keyClicks(w->dbePercDesc, k.digitado);
        // Typing alone does not end the edit. The signal is raised by hand in place of Enter or a
        // loss of focus.
        w->dbePercDesc->editingFinished();
        EXPECT_DOUBLE_EQ(w->adodtsUsuarios.FieldByName(u"DESC_FORA_LISTA_PERCENT_MAX"_s).AsFloat(),
                         k.fica);
        // One check for both cases: the message list must be empty exactly when the value was
        // kept, so 100 expects none and 101 expects at least one.
        EXPECT_EQ(f.caixas.texts().isEmpty(), k.fica > 0) << k.digitado.toStdString();
    }
    w->actCancelar->trigger();
}

// The search finds the company's users only, by code, name or nickname, equal or containing.
TEST(FrmUsuarios, TheSearchIsOverTheCompanysUsers)
{
    UsersWindow f;
    auto w = f.janela();
    // The three radio buttons stand for code, name and nickname. "arl" finds CARLOS only as a
    // partial match and whatever the case, and DORA gives 0 because she is in company 2.
    const struct {
        QRadioButton *opcao;
        QString texto;
        bool semelhanca;
        int achados;
    } casos[] = {
        {w->rdbOpc1, u"3"_s, false, 1},  {w->rdbOpc2, u"CARLOS"_s, false, 1},
        {w->rdbOpc2, u"arl"_s, true, 1}, {w->rdbOpc2, u"arl"_s, false, 0},
        {w->rdbOpc3, u"AN"_s, true, 1},  {w->rdbOpc2, u"DORA"_s, false, 0},
    };
    for (const auto &k : casos) {
        k.opcao->setChecked(true);
        w->ckbPorSemelhanca->setChecked(k.semelhanca);
        w->edtTxtPesquisa->setText(k.texto);
        w->PesquisaUsuarios(false);
        EXPECT_EQ(w->adodtsUsuarios.RecordCount(), k.achados) << k.texto.toStdString();
    }
}

// The typed text is data: LIKE's own characters match only themselves, and quotes, ";" and
// "--" neither break the statement nor widen the search.
TEST(FrmUsuarios, TheSearchTakesTheTypedTextLiterally)
{
    UsersWindow f;
    // The first two names differ only where one has "_" and the other "X". Used as a wildcard, "_"
    // would match both; taken literally it finds just LUIZ_B.
    f.db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, ATIVO) VALUES"
              " (1, 41, 'LUIZ_B', 'L1', 'S'), (1, 42, 'LUIZXB', 'L2', 'S'),"
              " (1, 43, 'D''ARC; -- 5%', 'L3', 'S')"_s);
    auto w = f.janela();
    w->rdbOpc2->setChecked(true);
    // Counts are out of five users. A "%" read as a wildcard would find all five instead of one,
    // and the OR text would do the same if it got out of its quotes.
    const struct {
        QString texto;
        bool semelhanca;
        int achados;
    } casos[] = {
        {u"luiz_"_s, true, 1},          {u"_"_s, true, 1},
        {u"5%"_s, true, 1},             {u"%"_s, true, 1},
        {u"d'arc"_s, true, 1},          {u"; --"_s, true, 1},
        {u"' OR '1' = '1"_s, true, 0},  {u"D'ARC; -- 5%"_s, false, 1},
        {u"' OR '1' = '1"_s, false, 0},
    };
    for (const auto &k : casos) {
        w->ckbPorSemelhanca->setChecked(k.semelhanca);
        w->edtTxtPesquisa->setText(k.texto);
        w->PesquisaUsuarios(false);
        EXPECT_EQ(w->adodtsUsuarios.RecordCount(), k.achados) << k.texto.toStdString();
    }
}

namespace {

// Product 1 "ERP" with a stock module of one group; CARLOS also keeps the register's right.
void catalogoDoProduto(UsersWindow &f)
{
    f.db.exec(u"INSERT INTO TSISTEMAS (COD_EMP, COD_SISTEMA, DESCRICAO) VALUES (1, 1, 'ERP')"_s);
    // Item 0 is the group's own heading and items 1 and 2 are its routines. The rights tests
    // expect the heading to be granted together with a routine.
    f.db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, PRODUTO)"
              " VALUES ('Estoques', 1, 0, 'Cadastros', 'S', 1),"
              " ('Estoques', 1, 1, 'Produtos', 'S', 1), ('Estoques', 1, 2, 'Unidades', 'S', 1)"_s);
    f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
              " ALTERAR, EXCLUIR) VALUES (1, 3, 'Principal', 13, 4, 'S', 'S', 'S')"_s);
}

// Same helper for combos. Here a text that is not found gives index -1 and clears the choice,
// where the list version leaves it alone.
void escolhe(QComboBox *combo, const QString &texto)
{
    combo->setCurrentIndex(combo->findText(texto));
}

// Gives the user's stock rights as "menu.item" texts, such as 1.1 for Produtos. The query sorts
// them, so a test can compare with a fixed list.
QStringList direitosEstoque(UsersWindow &f, int usuario)
{
    QStringList out;
    QSqlQuery q = f.db.exec(u"SELECT MENU, ITEM FROM TUSUARIOS_MENU WHERE COD_EMPRESA = 1 AND"
                            " COD_USER = ? AND SISTEMA = 'Estoques' ORDER BY MENU, ITEM"_s,
                            {usuario});
    while (q.next())
        out << u"%1.%2"_s.arg(q.value(0).toInt()).arg(q.value(1).toInt());
    return out;
}

} // namespace

// The rights page is part of the register: it is closed while browsing, opens with the edit, acts
// on the user being altered and closes again on save.
TEST(FrmUsuarios, TheRightsPageGrantsToTheUserBeingAlteredAndKeepsTheDeveloperProfile)
{
    UsersWindow f;
    catalogoDoProduto(f);
    auto w = f.janela();
    ASSERT_NE(w->fraAcesso, nullptr);
    EXPECT_EQ(w->fraAcesso->dblckSistemas->currentText(), u"ERP"_s);
    // Browsing: the page is closed and takes nothing.
    w->pgcPrincipal->setCurrentWidget(w->tbsDetalhe);
    w->pgcOpcoes->setCurrentWidget(w->fraAcesso);
    EXPECT_FALSE(w->fraAcesso->isEnabled());
    EXPECT_TRUE(f.caixas.empty());

    w->adodtsUsuarios.Locate(u"COD_USER"_s, 3);
    w->actAlterar->trigger();
    w->pgcOpcoes->setCurrentWidget(w->fraAcesso);
    EXPECT_TRUE(w->fraAcesso->isEnabled());
    escolhe(w->fraAcesso->dblckModulo, u"Estoques"_s);
    // Setting a combo's index from code does not emit activated(), so the handler for the clerk's
    // choice is called directly.
    w->fraAcesso->dblckModuloClick();
    escolhe(w->fraAcesso->grdDisponiveis, u"Produtos"_s);
    w->fraAcesso->sbtInclui->click();
    // One routine was granted, yet two rights are expected: 1.0 is the heading of its group. Both
    // can be read from the table before the register is saved.
    EXPECT_EQ(direitosEstoque(f, 3), (QStringList{u"1.0"_s, u"1.1"_s}));
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmUsuarios-acesso"_s);

    escolhe(w->fraAcesso->dblckModulo, moduloGeradorRelatorios());
    w->fraAcesso->dblckModuloClick();
    // The profile box is shown for the report generator module; clicking it while hidden would
    // prove nothing, so the test stops here if it is.
    ASSERT_FALSE(w->fraAcesso->chkPerfilDesenvolvedor->isHidden());
    w->fraAcesso->chkPerfilDesenvolvedor->click();
    w->actSalvar->trigger();
    EXPECT_EQ(w->statusText(), u"Gravado"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT HAB_ADMIN_MORVICREL FROM TUSUARIOS WHERE COD_EMPRESA = 1 AND"
                          " COD_USER = 3"_s)
                  .toString(),
              u"S"_s);
    // Saved: the page closes, its module cleared and the profile box hidden.
    EXPECT_FALSE(w->fraAcesso->isEnabled());
    EXPECT_EQ(w->fraAcesso->dblckModulo->currentIndex(), -1);
    EXPECT_TRUE(w->fraAcesso->chkPerfilDesenvolvedor->isHidden());
    EXPECT_EQ(LeCadastroUsuario(f.db, 1, 3)->habAdminMorvicrel, u"S"_s);
}

// Tries the button outside an edit, inside one, and then as another user. Inside an edit it grants
// the rights and saves the record in one step, with no actSalvar.
TEST(FrmUsuarios, FullAccessIsTheAdministratorsAndSavesTheUser)
{
    UsersWindow f;
    catalogoDoProduto(f);
    auto w = f.janela();
    ASSERT_TRUE(w->actAcessoTotal->isVisible());
    w->adodtsUsuarios.Locate(u"COD_USER"_s, 3);
    // Outside an edit the button does nothing.
    w->actAcessoTotal->trigger();
    EXPECT_TRUE(direitosEstoque(f, 3).isEmpty());
    w->actAlterar->trigger();
    w->actAcessoTotal->trigger();
    EXPECT_EQ(direitosEstoque(f, 3), (QStringList{u"1.0"_s, u"1.1"_s, u"1.2"_s}));
    // Never the administrator's nor the help editor's right.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM TUSUARIOS_MENU WHERE COD_USER = 3 AND MENU = 99"
                      " AND ITEM IN (1, 2)"_s),
              0);
    EXPECT_TRUE(f.caixas.texts().contains(u"Acesso total ao sistema liberado ao usuário CARLOS !"_s))
        << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w->statusText(), u"Gravado"_s);
    EXPECT_EQ(w->adodtsUsuarios.State(), db::DatasetState::Browse);

    // A signed-in user without the administrator right does not see the button.
    db::TRyApplicationContextUserData carlos;
    carlos.companyCode = 1;
    carlos.userCode = 3;
    carlos.name = u"CARLOS"_s;
    db::TRyApplicationContext::SetUserData(carlos);
    // Takes back what full access has just granted and leaves only 13.4, so CARLOS can use the
    // register but is no administrator.
    f.db.exec(u"DELETE FROM TUSUARIOS_MENU WHERE COD_USER = 3 AND NOT (MENU = 13 AND ITEM = 4)"_s);
    // The signed-in user is changed before this window is built; the first window stays open and
    // is not looked at again.
    auto outra = f.janela();
    EXPECT_FALSE(outra->actAcessoTotal->isVisible());
}

// Follows the copy window's whole life: the register is minimised while it is open, refuses to
// close, and comes back once it is gone.
TEST(FrmUsuarios, TheCopyWindowOpensFromTheToolbarAndHoldsTheRegisterOpen)
{
    UsersWindow f;
    auto w = f.janela();
    w->actCopiaAcesso->trigger();
    ASSERT_TRUE(w->copiaAcesso);
    QPointer<TfrmCopiaAcessoUsuarios> copia = w->copiaAcesso;
    EXPECT_TRUE(w->isMinimized());
    // The current company's users only.
    EXPECT_EQ(copia->dblckUsuarioOrigem->count(), 2);
    tarvo::testing::expectFitsClerkScreens(copia.data(), u"TfrmUsuarios-copia"_s);
    // A second press opens no second window.
    w->actCopiaAcesso->trigger();
    EXPECT_EQ(w->copiaAcesso, copia);
    // Closing the register is refused silently while the copy is open.
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(f.caixas.empty());
    copia->close();
    // Deletion on close is only posted as an event. With no event loop running in the test it must
    // be delivered here, or the QPointer would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(copia);
    EXPECT_FALSE(w->isMinimized());
    EXPECT_TRUE(w->close());
}

// Pressed while browsing, the button shows a message and opens nothing; during an edit it opens
// the password window for the user being altered.
TEST(FrmUsuarios, RedefinirSenhaSetsTheAlteredUsersPasswordWithoutTheCurrentOne)
{
    UsersWindow f;
    auto w = f.janela();
    w->adodtsUsuarios.Locate(u"COD_USER"_s, 3);
    w->btnRedefinirSenha->click();
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"É necessário estar em modo de edição para realizar esta operação!"_s});
    EXPECT_FALSE(w->redefineSenha);
    f.caixas.clear();
    w->actAlterar->trigger();
    w->btnRedefinirSenha->click();
    ASSERT_TRUE(w->redefineSenha);
    QPointer<TfrmAlterarSenha> senha = w->redefineSenha;
    EXPECT_FALSE(senha->edtSenhaAtual->isEnabled());
    EXPECT_EQ(senha->edtUsuario->text().trimmed(), u"CARLOS"_s);
    senha->edtNovaSenha->setText(u"Nova 3"_s);
    senha->edtConfirmacao->setText(u"Nova 3"_s);
    senha->BitBtn1->click();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Senha alterada com sucesso"_s});
    // Checked while the register is still in edit, which shows that the new password does not wait
    // for actSalvar.
    EXPECT_TRUE(app::ConfereSenhaAcesso(f.db, 1, 3, u"Nova 3"_s));
    senha->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(senha);
    w->actCancelar->trigger();
}

namespace {

// The styles the register asks the main window to show.
struct EstiloRecorder final : tarvo::ui::MainWindowService {
    // Styles in the order they were asked for, so a test can see repeats and unwanted calls as
    // well as the last value.
    QList<int> estilos;
    void aplicaCoresCabecalho(const QString &, const QString &) override {}
    void aplicaLogo(const QString &) override {}
    void aplicaEstiloMenu(int estilo) override { estilos << estilo; }
    // Installs itself for as long as it lives, and the destructor uninstalls it so that no pointer
    // to a dead object stays behind. Only one should exist at a time.
    EstiloRecorder() { tarvo::ui::installMainWindowService(this); }
    ~EstiloRecorder() override { tarvo::ui::installMainWindowService(nullptr); }
};

} // namespace

TEST(FrmUsuarios, ChoosingAStyleSwitchesTheMainWindowsBarsAtOnce)
{
    UsersWindow f;
    SemeiaEstilosMenu(f.db);
    // Created before the window and so destroyed after it, which keeps the service valid for
    // anything the window does while closing.
    EstiloRecorder principal;
    auto w = f.janela();
    w->adodtsUsuarios.Locate(u"COD_USER"_s, 3);
    // Showing a user's record switches nothing.
    EXPECT_TRUE(principal.estilos.isEmpty());
    w->actAlterar->trigger();
    w->rdbMenuAprimorado->click();
    ASSERT_FALSE(w->grpEstilo->isHidden());
    const int i = w->cbxEstilo->findData(15);
    ASSERT_GE(i, 0);
    w->cbxEstilo->setCurrentIndex(i);
    // activated() is raised by hand, because setCurrentIndex does not emit it. It stands for the
    // clerk's own choice, which is what must switch the bars.
    Q_EMIT w->cbxEstilo->activated(i);
    EXPECT_EQ(principal.estilos, QList<int>{15});
    // The colour group follows the style: shown for 15 and hidden again for 3.
    EXPECT_FALSE(w->grpCores->isHidden());
    const int j = w->cbxEstilo->findData(3);
    w->cbxEstilo->setCurrentIndex(j);
    Q_EMIT w->cbxEstilo->activated(j);
    EXPECT_EQ(principal.estilos, (QList<int>{15, 3}));
    EXPECT_TRUE(w->grpCores->isHidden());
    w->actCancelar->trigger();
}
