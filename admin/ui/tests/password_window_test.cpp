/*
 * Drives the password and user configuration window through its own widgets against a test
 * database, then checks the message boxes, the focus, the stored password and what reaches the
 * main window. A Tela seeds company 1, puts the signed-in user in the application context and
 * installs a recorder as the main window service, so it is built before the form. To act as
 * another user, a test overwrites the context and builds a second form on the same database.
 */
#include "admin/admin_schema.h"
#include "admin/configuracao_usuario.h"
#include "admin/ui/frm_altera_senha.h"
#include "framework/app/app_schema.h"
#include "framework/app/senha_usuario.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/main_window_service.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::admin;
using namespace tarvo::admin::ui;
using namespace Qt::StringLiterals;

namespace {

// What the window asked of the main window.
struct MainWindowRecorder final : tarvo::ui::MainWindowService {
    // Calls are kept in order as plain text, so a test can compare the last one. An empty font
    // colour leaves a trailing space, as in "cores $00F39621 ".
    QStringList calls;
    void aplicaCoresCabecalho(const QString &barra, const QString &fonte) override
    {
        calls << u"cores %1 %2"_s.arg(barra, fonte);
    }
    void aplicaLogo(const QString &path) override { calls << u"logo "_s + path; }
    void aplicaEstiloMenu(int estilo) override { calls << u"estilo %1"_s.arg(estilo); }
};

// Company 1: ANA (1, the administrator) and BRUNO (2, password "Velha 1", style 15).
struct Tela {
    // Declared first because db refers to it. Members go in reverse order, so the database
    // outlives everything declared after it.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerAdminSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;
    MainWindowRecorder main;
    // Read while the members are initialised, before the constructor body lowers the limits, so
    // the destructor has the former value to put back.
    PasswordHashLimits limites = passwordHashLimits();

    explicit Tela(int signedIn)
    {
        // Comes before the hashing below, so that the seeded passwords are already made under the
        // minimum limits.
        setPasswordHashLimits(minimumPasswordHashLimits());
        const QString user = u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, SENHA,"
                             " ATIVO, TIPO_MENU, ESTILO_MENU, COR_BARRA_SUPERIOR) VALUES"
                             " (1, ?, ?, ?, ?, 'S', 1, 15, '$0095BD72')"_s;
        // The bound values are the user code, the names and the hash. Company, style 15 and bar
        // colour $0095BD72 are fixed in the statement, so both users start with the same menu
        // settings.
        db.exec(user, {1, u"ANA"_s, u"ANA"_s, app::HashSenhaUsuario(u"Admin"_s)});
        db.exec(user, {2, u"BRUNO"_s, u"BRU"_s, app::HashSenhaUsuario(u"Velha 1"_s)});
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO) VALUES"
                " ('Principal', 99, 1, 'Administrador do sistema')"_s);
        // This row for item 99.1 is what tells the administrator from BRUNO, who gets none.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM)"
                " VALUES (1, 1, 'Principal', 99, 1)"_s);
        SemeiaEstilosMenu(db);
        db::TRyApplicationContextCompanyData c;
        c.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(c);
        db::TRyApplicationContextUserData u;
        u.companyCode = 1;
        u.userCode = signedIn;
        db::TRyApplicationContext::SetUserData(u);
        tarvo::ui::installMainWindowService(&main);
    }
    ~Tela()
    {
        // The service was given the address of a member, so it is taken out here, before the
        // members are destroyed.
        tarvo::ui::installMainWindowService(nullptr);
        db::TRyApplicationContext::SetUserData({});
        setPasswordHashLimits(limites);
    }
};

// setText also works on a disabled field, which lets the tests without a current password use this
// helper too.
void senhas(TfrmAlterarSenha &f, const QString &atual, const QString &nova, const QString &conf)
{
    f.edtSenhaAtual->setText(atual);
    f.edtNovaSenha->setText(nova);
    f.edtConfirmacao->setText(conf);
}

} // namespace

TEST(TfrmAlterarSenha, TheOwnPasswordNeedsTheCurrentOneAndTheLoginTakesTheNewOne)
{
    Tela tela(2);
    TfrmAlterarSenha form(tela.db, nullptr);
    form.show();
    EXPECT_EQ(form.windowTitle(), u":: Configuração do Usuário ::"_s);
    EXPECT_EQ(form.edtUsuario->text(), u"BRU"_s);
    EXPECT_TRUE(form.edtSenhaAtual->isEnabled());
    struct Caso {
        const char16_t *atual, *nova, *conf, *mensagem;
        // A pointer to member lets the table name the expected widget without a form; it is
        // resolved later with form.*c.foco.
        QLineEdit *TfrmAlterarSenha::*foco;
    };
    // The first two cases stop at the current password. The third gives the right one, "Velha 1",
    // and stops because "Nova 2" differs from "Nova 3", so the focus goes to the confirmation
    // instead.
    const Caso casos[] = {
        {u"", u"Nova 2", u"Nova 2", u"Informe a senha atual", &TfrmAlterarSenha::edtSenhaAtual},
        {u"errada", u"Nova 2", u"Nova 2", u"Senha atual inválida",
         &TfrmAlterarSenha::edtSenhaAtual},
        {u"Velha 1", u"Nova 2", u"Nova 3", u"A confirmação de senha não confere",
         &TfrmAlterarSenha::edtConfirmacao},
    };
    for (const Caso &c : casos) {
        tela.boxes.clear();
        senhas(form, QString::fromUtf16(c.atual), QString::fromUtf16(c.nova),
               QString::fromUtf16(c.conf));
        form.BitBtn1->click();
        EXPECT_EQ(tela.boxes.texts(), QStringList{QString::fromUtf16(c.mensagem)});
        EXPECT_EQ(form.focusWidget(), form.*c.foco) << QString::fromUtf16(c.mensagem).toStdString();
    }
    // After three refusals the old password must still be the stored one.
    EXPECT_TRUE(app::ConfereSenhaAcesso(tela.db, 1, 2, u"Velha 1"_s));
    // The layout is checked here because the successful change below hides the window.
    tarvo::testing::expectFitsClerkScreens(&form, u"configuracao-usuario"_s);

    tela.boxes.clear();
    senhas(form, u"Velha 1"_s, u"Nova 2"_s, u"Nova 2"_s);
    form.BitBtn1->click();
    EXPECT_EQ(tela.boxes.texts(), QStringList{u"Senha alterada com sucesso"_s});
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(app::ConfereSenhaAcesso(tela.db, 1, 2, u"Nova 2"_s));
    EXPECT_FALSE(app::ConfereSenhaAcesso(tela.db, 1, 2, u"Velha 1"_s));
}

// Opened by the user register for another user, no current password is asked: only the
// administrator may do that.
TEST(TfrmAlterarSenha, AnotherUsersPasswordWithoutTheCurrentOneIsTheAdministrators)
{
    Tela tela(2);
    TfrmAlterarSenha form(tela.db, nullptr);
    form.setUsuario(1);
    form.show();
    // With the field disabled the window does not ask for the current password. Left enabled, an
    // empty one would end in "Informe a senha atual" and the administrator rule would not be
    // reached.
    form.edtSenhaAtual->setEnabled(false);
    senhas(form, QString(), u"Tomada"_s, u"Tomada"_s);
    form.BitBtn1->click();
    EXPECT_EQ(tela.boxes.texts(),
              QStringList{u"Esta operação é permitida somente ao administrador do sistema."_s});
    EXPECT_TRUE(app::ConfereSenhaAcesso(tela.db, 1, 1, u"Admin"_s));

    // Signs ANA in over BRUNO. The refused attempt changed nothing, so she now resets BRUNO's
    // password in the same database.
    db::TRyApplicationContextUserData u;
    u.companyCode = 1;
    u.userCode = 1;
    db::TRyApplicationContext::SetUserData(u);
    tela.boxes.clear();
    TfrmAlterarSenha admin(tela.db, nullptr);
    admin.setUsuario(2);
    admin.show();
    admin.edtSenhaAtual->setEnabled(false);
    senhas(admin, QString(), u"Reposta"_s, u"Reposta"_s);
    admin.BitBtn1->click();
    EXPECT_EQ(tela.boxes.texts(), QStringList{u"Senha alterada com sucesso"_s});
    EXPECT_TRUE(app::ConfereSenhaAcesso(tela.db, 1, 2, u"Reposta"_s));
}

TEST(TfrmAlterarSenha, MenuStyleNoticeColoursPreviewAndTheBoletoPrinter)
{
    Tela tela(2);
    TfrmAlterarSenha form(tela.db, nullptr);
    form.show();
    // The boleto printer is the administrator's.
    EXPECT_TRUE(form.cbxImpBoleto->isHidden());
    EXPECT_FALSE(form.cbxTipoMenu->isEnabled());
    EXPECT_FALSE(form.grpEstilo->isHidden());

    form.btnAlterar[1]->click();
    EXPECT_TRUE(form.cbxEstiloMenu->isEnabled());
    // setCurrentIndex does not emit activated, which Qt sends only when the user picks an entry,
    // so the signal is emitted by hand below to trigger the preview.
    form.cbxCorBarra->setCurrentIndex(form.cbxCorBarra->findText(u"Azul"_s));
    Q_EMIT form.cbxCorBarra->activated(form.cbxCorBarra->currentIndex());
    EXPECT_EQ(tela.main.calls.last(), u"cores $00F39621 "_s);
    // Cancelling sends the seeded colour to the main window again, which undoes the preview.
    form.btnCancelar[1]->click();
    EXPECT_EQ(tela.main.calls.last(), u"cores $0095BD72 "_s);

    form.btnAlterar[1]->click();
    // Going from style 15 to 3 brings the notice to reopen the system. The second change, from 3
    // to 4 in the same window, is stored without a message.
    form.cbxEstiloMenu->setCurrentIndex(form.cbxEstiloMenu->findData(3));
    form.btnSalvar[1]->click();
    EXPECT_EQ(tela.boxes.texts(),
              QStringList{u"BRUNO, por favor feche o sistema e abra novamente para atualização"
                          " do estilo do menu."_s});
    tela.boxes.clear();
    form.btnAlterar[1]->click();
    form.cbxEstiloMenu->setCurrentIndex(form.cbxEstiloMenu->findData(4));
    form.btnSalvar[1]->click();
    EXPECT_TRUE(tela.boxes.empty());
    EXPECT_EQ(LeConfiguracaoUsuario(tela.db, 1, 2).estiloMenu, 4);

    db::TRyApplicationContextUserData u;
    u.companyCode = 1;
    u.userCode = 1;
    db::TRyApplicationContext::SetUserData(u);
    // Built after the context has changed, so this window shows the boleto printer and the pages
    // below are measured with it.
    TfrmAlterarSenha admin(tela.db, nullptr);
    admin.show();
    EXPECT_FALSE(admin.cbxImpBoleto->isHidden());
    admin.pgcPrincipal->setCurrentIndex(1);
    tarvo::testing::expectFitsClerkScreens(&admin, u"configuracao-usuario-impressoras"_s);
    admin.pgcPrincipal->setCurrentIndex(2);
    tarvo::testing::expectFitsClerkScreens(&admin, u"configuracao-usuario-menu"_s);
}
