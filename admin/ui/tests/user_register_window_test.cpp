#include "admin/acesso_app_conferencia.h"
#include "admin/admin_schema.h"
#include "admin/ui/frm_usuarios.h"
#include "admin/ui/ry_usuario_app_conferencia.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/menu_catalogue.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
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
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, registerAdminSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    PasswordHashLimits limites = passwordHashLimits();

    UsersWindow()
    {
        setPasswordHashLimits(minimumPasswordHashLimits());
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
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) SELECT 'Principal', 5, 3, 'Usuários', 'S', 'S', 1 WHERE NOT EXISTS"
                " (SELECT 1 FROM TMENU WHERE SISTEMA = 'Principal' AND MENU = 5 AND ITEM = 3)"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, ATIVO) VALUES"
                " (1, 7, 'ANA', 'ANA', 'S'), (1, 3, 'CARLOS', 'CARLOS', 'S'),"
                " (2, 4, 'DORA', 'DORA', 'S')"_s);
        const QString direito = u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA,"
                                " MENU, ITEM, INCLUIR, ALTERAR, EXCLUIR) VALUES"
                                " (1, 7, 'Principal', ?, ?, 'S', 'S', 'S')"_s;
        db.exec(direito, {5, 3});
        db.exec(direito, {99, 1});
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'MATRIZ'), (1, 2, 'FILIAL NORTE'), (2, 5, 'OUTRA EMPRESA')"_s);
        db.exec(u"INSERT INTO SUPERVISOR_VENDAS (COD_EMP, COD_SUP_VDA, NOME) VALUES"
                " (1, 10, 'SUPERVISOR COM VENDEDOR'), (1, 11, 'SUPERVISOR SEM VENDEDOR'),"
                " (2, 12, 'SUPERVISOR DE OUTRA')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, COD_SUP_VDA) VALUES"
                " (1, 1, 'VENDEDOR', 10)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_SIS_WEB (COD_EMPRESA, COD_USER, COD_SIS_WEB, SENHA,"
                " NIVEL_ACESSO, ATIVO) VALUES (1, 3, 1, '902FBDD2B1DF0C4F70B4A5D23525E932', 1,"
                " 'S')"_s);
    }
    ~UsersWindow()
    {
        setPasswordHashLimits(limites);
        db::TRyApplicationContext::ResetForTesting();
    }

    std::unique_ptr<TfrmUsuarios> janela()
    {
        auto w = std::make_unique<TfrmUsuarios>(db);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    int conta(const QString &sql) { return db.scalar(sql).toInt(); }

    static QStringList nomes(QListWidget *lista)
    {
        QStringList out;
        for (int i = 0; i < lista->count(); ++i)
            out << lista->item(i)->text();
        return out;
    }
};

void escolhe(QListWidget *lista, const QString &texto)
{
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->text() == texto)
            lista->setCurrentRow(i);
}

} // namespace

TEST(FrmUsuarios, OpensWithTheCompanysUsersAndFitsOnEveryPage)
{
    UsersWindow f;
    auto w = f.janela();
    EXPECT_EQ(w->windowTitle(), u" :: Usuários ::"_s);
    EXPECT_EQ(w->item(), 3);
    EXPECT_EQ(w->adodtsUsuarios.RecordCount(), 2);
    // No password of any kind is read into the window's records.
    EXPECT_FALSE(w->adodtsUsuarios.FindField(u"SENHA"_s));
    EXPECT_FALSE(w->adodtsUsuarios.FindField(u"EMAIL_SENHA"_s));
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmUsuarios"_s);
    w->adodtsUsuarios.Locate(u"COD_USER"_s, 3);
    w->actAlterar->trigger();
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

TEST(FrmUsuarios, ANewUserIsSavedWithItsLinksAppAccessAndPassword)
{
    UsersWindow f;
    auto w = f.janela();
    w->actNovo->trigger();
    ASSERT_EQ(w->adodtsUsuarios.State(), db::DatasetState::Insert);
    QTest::keyClicks(w->dbeNome, u"eduardo"_s);
    QTest::keyClicks(w->dbeApelido, u"edu"_s);
    w->edtSenhaInicial->setText(u"Senha 1"_s);
    w->edtConfirmaSenha->setText(u"Senha 1"_s);
    w->opcoes[u"HABVISSUPER"_s]->click();
    escolhe(w->grdSupervisoresDisponiveis, u"SUPERVISOR SEM VENDEDOR"_s);
    w->btnIncluirSupervisorClick();
    EXPECT_EQ(f.caixas.shown().last().text, MensagemSupervisorSemVendedores());
    w->btnIncluirTodosSupervisoresClick();
    EXPECT_EQ(UsersWindow::nomes(w->grdSupervisoresSelecionados),
              QStringList{u"SUPERVISOR COM VENDEDOR"_s});
    w->ckbUsaApp->click();
    w->app->ckbInvSupervisor->click();
    w->app->ckbEtqConferente->click();
    w->app->edtSenha1->setText(u"ABC"_s);
    w->app->edtSenha2->setText(u"ABC"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(w->statusText(), u"Gravado"_s);
    EXPECT_EQ(f.caixas.shown().last().text,
              u"O usuário EDUARDO deve sair do sistema e entrar novamente para as alterações"
              " terem efeito."_s);
    const int cod = f.conta(u"SELECT COD_USER FROM TUSUARIOS WHERE NOME = 'EDUARDO'"_s);
    EXPECT_EQ(cod, 8);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM TUSUARIOS_VISSUPER WHERE COD_EMP = 1 AND"
                      " COD_USER = 8 AND COD_SUPVDA = 10"_s),
              1);
    EXPECT_EQ(f.conta(u"SELECT NIVEL_ACESSO FROM TUSUARIOS_SIS_WEB WHERE COD_USER = 8"_s), 11000);
    EXPECT_EQ(f.db.scalar(u"SELECT SENHA FROM TUSUARIOS_SIS_WEB WHERE COD_USER = 8"_s).toString(),
              u"902FBDD2B1DF0C4F70B4A5D23525E932"_s);
    EXPECT_TRUE(verifyPassword(
        f.db.scalar(u"SELECT SENHA FROM TUSUARIOS WHERE COD_USER = 8"_s).toString(), u"Senha 1"_s));
    // The digest reached no message.
    for (const auto &m : f.caixas.shown())
        EXPECT_FALSE(m.text.contains(u"902FBDD2"_s));
}

TEST(FrmUsuarios, ANameOfAnotherCompanyAndAnEmptyBranchListStopTheSave)
{
    UsersWindow f;
    auto w = f.janela();
    w->adodtsUsuarios.Locate(u"COD_USER"_s, 3);
    w->actAlterar->trigger();
    w->dbeNome->clear();
    QTest::keyClicks(w->dbeNome, u"DORA"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(f.caixas.shown().last().text,
              u"Já existe um usuário cadastrado com o mesmo nome !"_s);
    EXPECT_EQ(w->adodtsUsuarios.State(), db::DatasetState::Edit);
    w->dbeNome->clear();
    QTest::keyClicks(w->dbeNome, u"CARLOS"_s);
    w->opcoes[u"HABVISFIL"_s]->click();
    w->actSalvar->trigger();
    EXPECT_EQ(f.caixas.shown().last().text,
              u"Visualização de Filiais habilitada. Vincule ao menos uma filial ao usuário."_s);
    EXPECT_EQ(w->pgcOpcoes->currentWidget(), w->tbsVisualizacao);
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

TEST(FrmUsuarios, DeletingAskesFirstAndNoWritesNothing)
{
    UsersWindow f;
    auto w = f.janela();
    w->adodtsUsuarios.Locate(u"COD_USER"_s, 3);
    f.caixas.answerNo();
    w->actExcluir->trigger();
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM TUSUARIOS WHERE COD_USER = 3"_s), 1);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM TLOG_CADASTRO"_s), 0);
    f.caixas.answerYes();
    w->actExcluir->trigger();
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM TUSUARIOS WHERE COD_USER = 3"_s), 0);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM TUSUARIOS_SIS_WEB"_s), 0);
    EXPECT_EQ(w->statusText(), u"Excluido"_s);
}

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
        f.caixas.clear();
        w->dbePercDesc->selectAll();
        QTest::keyClicks(w->dbePercDesc, k.digitado);
        w->dbePercDesc->editingFinished();
        EXPECT_DOUBLE_EQ(w->adodtsUsuarios.FieldByName(u"DESC_FORA_LISTA_PERCENT_MAX"_s).AsFloat(),
                         k.fica);
        EXPECT_EQ(f.caixas.texts().isEmpty(), k.fica > 0) << k.digitado.toStdString();
    }
    w->actCancelar->trigger();
}

// The search finds the company's users only, by code, name or nickname, equal or containing.
TEST(FrmUsuarios, TheSearchIsOverTheCompanysUsers)
{
    UsersWindow f;
    auto w = f.janela();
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
