#include "shell/ui/frm_acesso.h"

#include "framework/app/app_schema.h"
#include "framework/app/context_loader.h"
#include "framework/app/menu_catalogue.h"
#include "framework/core/environment.h"
#include "framework/testing/test_database.h"
#include "shell/shell_schemas.h"
#include "shell/tdm_kelm.h"
#include "shell_ui_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace tarvo::shell::testing {
namespace {

// Company 1 with users 1 (ANA, password "Segredo 1") and 2 (BRUNO, inactive); company 2 with
// user 3 (CARLOS, password "outra").
class TfrmAcessoTest : public ShellUiTest {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerAreaSchemas}};
    db::Database &db = t.db();
    std::unique_ptr<Tdm_kelm> dm;

    TfrmAcessoTest()
    {
        app::seedMenuCatalogue(db);
        db.exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL, FANTASIA) VALUES "
                "(1, 'DISTRIBUIDORA UM LTDA', 'UM'), (2, 'DISTRIBUIDORA DOIS LTDA', 'DOIS')"_s);
        const QString user = u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, "
                             "SENHA, ATIVO) VALUES (?, ?, ?, ?, ?, ?)"_s;
        db.exec(user, {1, 1, u"Ana"_s, u"ANA"_s, hashPassword(u"Segredo 1"_s), u"S"_s});
        db.exec(user, {1, 2, u"Bruno"_s, u"BRUNO"_s, hashPassword(u"bruno"_s), u"N"_s});
        db.exec(user, {2, 3, u"Carlos"_s, u"CARLOS"_s, hashPassword(u"outra"_s), u"S"_s});
        db.exec(u"INSERT INTO TPARAMETROS (COD_EMP) VALUES (1), (2)"_s);
        db.exec(u"INSERT INTO NF_PARAMETROS (COD_EMP) VALUES (1), (2)"_s);
        app::installContextLoader([this] { return t.openAnother(u"contexto"_s); });
        dm = std::make_unique<Tdm_kelm>(t.openAnother(u"principal"_s));
    }
    ~TfrmAcessoTest() override { dm.reset(); }

    static int loadedUser()
    {
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        return user.userCode;
    }

    static void choose(QComboBox *combo, int code)
    {
        combo->setCurrentIndex(combo->findData(code));
    }
};

TEST_F(TfrmAcessoTest, OnlyTheExactPasswordIsAcceptedAndTheContextWaitsForIt)
{
    TfrmAcesso form(*dm);
    form.show();
    choose(form.cbxUsuario(), 1);

    struct Case {
        QString typed;
        QString message;
    };
    const QList<Case> refused{
        {u""_s, u"A senha está em branco!"_s},    {u"errada"_s, u"Senha incorreta"_s},
        {u"SEGREDO 1"_s, u"Senha incorreta"_s},   // no upper-casing
        {u" Segredo 1 "_s, u"Senha incorreta"_s}, // no trimming
        {u"segredo 1"_s, u"Senha incorreta"_s},
    };
    for (const Case &c : refused) {
        form.edtSenha()->setText(c.typed);
        QString message;
        QWidget *control = nullptr;
        EXPECT_FALSE(form.ValidaAcesso(message, control)) << c.typed.toStdString();
        EXPECT_EQ(message, c.message) << c.typed.toStdString();
        EXPECT_EQ(loadedUser(), 0) << "the context is loaded only after the right password";
    }

    form.edtSenha()->setText(u"Segredo 1"_s);
    QString message;
    QWidget *control = nullptr;
    EXPECT_TRUE(form.ValidaAcesso(message, control));
    EXPECT_TRUE(message.isEmpty());
    EXPECT_EQ(loadedUser(), 1);
    EXPECT_EQ(dm->tbUsuario.FieldByName(u"COD_USER"_s).Value().toInt(), 1);
    EXPECT_EQ(form.Failures(), 0);
}

TEST_F(TfrmAcessoTest, EachRefusedPasswordMakesTheNextTryWaitLonger)
{
    const QList<int> delays{TfrmAcesso::FailureDelayMs(0), TfrmAcesso::FailureDelayMs(1),
                            TfrmAcesso::FailureDelayMs(2), TfrmAcesso::FailureDelayMs(3),
                            TfrmAcesso::FailureDelayMs(50)};
    EXPECT_EQ(delays, (QList<int>{0, 1000, 2000, 4000, 30000}));

    TfrmAcesso form(*dm);
    form.show();
    choose(form.cbxUsuario(), 1);
    form.edtSenha()->setText(u"errada"_s);
    form.btnOkClick();
    EXPECT_EQ(boxes.texts(), QStringList{u"Senha incorreta"_s});
    EXPECT_EQ(form.Failures(), 1);
    EXPECT_TRUE(form.Waiting());
    EXPECT_FALSE(form.btnOk()->isEnabled());

    // OK is ignored while waiting, even with the right password.
    form.edtSenha()->setText(u"Segredo 1"_s);
    form.btnOkClick();
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_FALSE(form.isHidden() && form.result() == QDialog::Accepted);
    EXPECT_EQ(loadedUser(), 0);
}

TEST_F(TfrmAcessoTest, NoUserSelectedIsRefused)
{
    TfrmAcesso form(*dm);
    form.show();
    form.cbxUsuario()->setCurrentIndex(-1);
    form.edtSenha()->setText(u"Segredo 1"_s);
    QString message;
    QWidget *control = nullptr;
    EXPECT_FALSE(form.ValidaAcesso(message, control));
    EXPECT_EQ(message, u"Usuário não foi selecionado!"_s);
    EXPECT_EQ(control, form.cbxUsuario());
}

TEST_F(TfrmAcessoTest, TheUserListHoldsTheActiveUsersOfTheChosenCompany)
{
    TfrmAcesso form(*dm);
    form.show();
    EXPECT_EQ(form.cbxEmpresa()->currentData().toInt(), 1) << "no remembered company: 1";
    ASSERT_EQ(form.cbxUsuario()->count(), 1);
    EXPECT_EQ(form.cbxUsuario()->itemText(0), u"ANA"_s);
    EXPECT_EQ(form.cbxUsuario()->currentIndex(), -1) << "no remembered user";

    choose(form.cbxEmpresa(), 2);
    form.cbxEmpresaClick();
    ASSERT_EQ(form.cbxUsuario()->count(), 1);
    EXPECT_EQ(form.cbxUsuario()->itemText(0), u"CARLOS"_s);
}

TEST_F(TfrmAcessoTest, ASuccessfulLoginIsRememberedForTheNextStart)
{
    {
        TfrmAcesso form(*dm);
        form.show();
        choose(form.cbxEmpresa(), 2);
        form.cbxEmpresaClick();
        choose(form.cbxUsuario(), 3);
        form.edtSenha()->setText(u"outra"_s);
        form.btnOkClick();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_TRUE(boxes.empty());
    }
    EXPECT_EQ(LeCodEmpresaRegistro(), 2);
    EXPECT_EQ(LeCodUsuarioRegistro(), 3);

    TfrmAcesso next(*dm);
    next.show();
    EXPECT_EQ(next.cbxEmpresa()->currentData().toInt(), 2);
    EXPECT_EQ(next.cbxUsuario()->currentData().toInt(), 3);
}

TEST_F(TfrmAcessoTest, ARememberedInactiveUserIsNotPreselected)
{
    GravaCodEmpresaRegistro(1);
    GravaCodUsuarioRegistro(2);
    TfrmAcesso form(*dm);
    form.show();
    EXPECT_EQ(form.cbxUsuario()->currentIndex(), -1);
}

TEST_F(TfrmAcessoTest, ExecutaLoginRunsTheModalWindow)
{
    bool filled = false;
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<TfrmAcesso *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        choose(form->cbxUsuario(), 1);
        form->edtSenha()->setText(u"Segredo 1"_s);
        filled = true;
        form->btnOk()->click();
    });
    EXPECT_TRUE(TfrmAcesso::ExecutaLogin(*dm));
    EXPECT_TRUE(filled);
    EXPECT_EQ(loadedUser(), 1);

    QTimer::singleShot(0, [] {
        auto *form = qobject_cast<TfrmAcesso *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->btnCancel()->click();
    });
    EXPECT_FALSE(TfrmAcesso::ExecutaLogin(*dm));
}

} // namespace
} // namespace tarvo::shell::testing
