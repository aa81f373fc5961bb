/*
 * Drives the main window's tools against a test database while hooks stand in for the outside
 * world: program launches, opened addresses and modal forms are noted in lists. The fixture
 * installs these hooks and a signed-in user before each test and takes them away afterwards. The
 * tools object is created only when a test first asks for it, so settings written to the registry
 * store before that are what its construction sees. Tests then read the effect in action
 * visibility, MDI sub-windows, message boxes, the recorded lists and database rows.
 */
#include "framework/app/app_schema.h"
#include "framework/app/usage_log.h"
#include "framework/core/registry_store.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/ry_connection_config.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "salesforce/ui/frm_monitor_captura.h"
#include "salesforce/ui/frm_msg_alertas.h"
#include "shell/db_refresh.h"
#include "shell/handheld_orders.h"
#include "shell/ui/main_tools.h"
#include "shell_ui_fixture.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QUrl>

namespace tarvo::shell::testing {
namespace {

// Program and arguments are kept apart so that a test can check where the configured command line
// was split.
struct Launch {
    QString program;
    QStringList arguments;
};

// Accepts at once and hands back the parameters it was given unchanged, counting the calls, so a
// test can tell a refused request (0) from one that reached the form (1).
class AcceptingConfigForm final : public db::ConfigFormPresenter {
public:
    db::TRyIniVerifyResult Execute(const db::TRyIniParameters &parameters, bool) override
    {
        ++opened;
        return {true, parameters};
    }
    int opened = 0;
};

// Is the installed handheld capture for exactly as long as it lives. Both rights answer from one
// flag, which a test may flip between two calls.
class CaptureRights final : public HandheldCapture {
public:
    CaptureRights() { installHandheldCapture(this); }
    // Without this the installed pointer would outlive the object, which tests keep on their
    // stack.
    ~CaptureRights() override { installHandheldCapture(nullptr); }
    bool VerificaDireitoCapturaPda(db::Database &, int, int) override { return allowed; }
    bool VerificaUsoCapturaPda(db::Database &, bool) override { return allowed; }
    bool allowed = true;
};

// The names the fixture's destructor blanks. A test that writes another name under the tools key
// must add it here, or the value stays in a store that existed before the run.
const QStringList kTools{u"Calculadora"_s, u"EditorTexto"_s, u"Planilha"_s, u"SuporteRemoto"_s,
                         u"SiteSuporte"_s};

class MainToolsTest : public ShellUiTest {
protected:
    // The hooks are static and their lambdas capture this fixture, so each one set here has to be
    // gone before the fixture's lists are destroyed.
    MainToolsTest()
    {
        app::registerUsageLogRoutines();
        MainTools::SetLauncher([this](const QString &program, const QStringList &arguments) {
            launches.append({program, arguments});
            return true;
        });
        MainTools::SetOpener([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
        // Takes over the form: the name is noted before the delete, and no modal loop starts that
        // would block the test.
        MainTools::SetModalRunner([this](QWidget *form) {
            modal.append(form->objectName());
            delete form;
        });
        // Company 1, user 7 and the name CARLA recur in the rows the tests insert and in the usage
        // log they query; change them together.
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 7;
        user.name = u"CARLA"_s;
        db::TRyApplicationContext::SetUserData(user);
    }
    // Restores the registry store according to what was there before: a store that already existed
    // keeps its file and only has the tools' values blanked, while one created during the test is
    // removed whole.
    ~MainToolsTest() override
    {
        if (registryExisted)
            for (const QString &name : kTools)
                registryWrite(MainTools::ToolsKey(), name, QString());
        else
            QFile::remove(registryFilePath());
        // Done in the destructor's body, while the members the lambdas append to still exist.
        MainTools::ResetHooks();
    }

    // Creates the tools on the first call and returns the same object afterwards, so one test sees
    // the same counters, threads and icons throughout.
    MainTools &tools()
    {
        if (!tools_)
            tools_ = new MainTools(window, &t.db());
        return *tools_;
    }
    // Inserts the right for menu 3, item 5 of 'Vendas', without which the customer centre answers
    // with a message instead of a window.
    void grantCustomerCentre()
    {
        t.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM) "
                    "VALUES (1, 7, 'Vendas', 3, 5)"_s);
    }
    // Names come from the widget inside each MDI frame, not from the frame itself.
    QStringList subWindows() const
    {
        QStringList names;
        for (QMdiSubWindow *sub : window.mdiArea()->subWindowList())
            names.append(sub->widget()->objectName());
        return names;
    }

    // Members are initialised in declaration order, so this must stay ahead of the window and the
    // database: it has to look for the file before they or a test can create it.
    const bool registryExisted = QFile::exists(registryFilePath());
    // Declared before the window so that it is destroyed after it.
    tarvo::testing::TestDatabase t{app::registerAppSchema};
    TF_kelm window;
    QList<Launch> launches;
    QList<QUrl> opened;
    QStringList modal;

private:
    MainTools *tools_ = nullptr;
};

TEST_F(MainToolsTest, TheWindowOpensWithinA1280By720Screen)
{
    window.show();
    // Showing can still change the size through the layout, so pending events run before the frame
    // is measured.
    QCoreApplication::processEvents();
    EXPECT_LE(window.frameGeometry().width(), 1280);
    EXPECT_LE(window.frameGeometry().height(), 720 - 30); // room for a title bar
    // The lower bound keeps the window from meeting the two limits merely by being tiny.
    EXPECT_GE(window.width(), 1024);
}

TEST_F(MainToolsTest, ActionsCarryTheirKeys)
{
    const QList<std::pair<QString, QKeySequence>> keys{
        {u"Usuario"_s, QKeySequence(Qt::Key_F6)},
        {u"Calc"_s, QKeySequence(Qt::Key_F5)},
        {u"Produtos"_s, QKeySequence(Qt::Key_F10)},
        {u"actWord"_s, QKeySequence(Qt::Key_F7)},
        {u"actExcel"_s, QKeySequence(Qt::Key_F8)},
        {u"actEnviarErro"_s, QKeySequence(Qt::Key_F3)},
        {u"actMorvicRel"_s, QKeySequence(Qt::CTRL | Qt::Key_F10)},
        {u"actClientes"_s, QKeySequence(Qt::Key_F11)},
        {u"actSuporte"_s, QKeySequence(Qt::Key_F12)},
        {u"actSuporteRemoto"_s, QKeySequence(Qt::Key_F9)},
        {u"actDbConfig"_s, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12)},
    };
    for (const auto &[name, key] : keys) {
        QAction *act = tools().action(name);
        ASSERT_NE(act, nullptr) << name.toStdString();
        EXPECT_EQ(act->shortcut(), key) << name.toStdString();
    }
}

// Only the text editor is configured, so actWord is the one outside tool shown. The first four
// buttons need no setting, and both lists also check the order of the buttons.
TEST_F(MainToolsTest, TheQuickMenuLinksTheToolsInItsOrderAndHidesTheUnconfigured)
{
    registryWrite(MainTools::ToolsKey(), u"EditorTexto"_s, u"editor"_s);
    // Called only for its effect: building the tools fills the quick menu.
    tools();
    auto *group = window.quickMenu()->findChild<QGroupBox *>(u"grpMenuRapido"_s);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), u"Menu Rápido"_s);
    QStringList shown;
    QStringList hidden;
    // isHidden() tells what was set on the button itself; isVisible() would also depend on the
    // window, which this test never shows.
    for (QToolButton *button : group->findChildren<QToolButton *>())
        (button->isHidden() ? hidden : shown).append(button->defaultAction()->objectName());
    EXPECT_EQ(shown, (QStringList{u"Produtos"_s, u"Usuario"_s, u"actMorvicRel"_s, u"actClientes"_s,
                                  u"actWord"_s}));
    EXPECT_EQ(hidden,
              (QStringList{u"Calc"_s, u"actSuporte"_s, u"actSuporteRemoto"_s, u"actExcel"_s}));
}

TEST_F(MainToolsTest, OutsideProgramsAreHiddenUntilConfiguredAndStartWithoutAShell)
{
    // Quotes group words and are dropped: the program becomes /opt/calc dir/calc, space included,
    // followed by two arguments, --modo and bem simples.
    registryWrite(MainTools::ToolsKey(), u"Calculadora"_s,
                  u"\"/opt/calc dir/calc\" --modo \"bem simples\""_s);
    registryWrite(MainTools::ToolsKey(), u"Planilha"_s, u"planilha; rm -rf /"_s);
    EXPECT_TRUE(tools().action(u"Calc"_s)->isVisible());
    EXPECT_TRUE(tools().action(u"actExcel"_s)->isVisible());
    EXPECT_FALSE(tools().action(u"actWord"_s)->isVisible());
    EXPECT_FALSE(tools().action(u"actSuporteRemoto"_s)->isVisible());
    EXPECT_FALSE(tools().action(u"actSuporte"_s)->isVisible());

    tools().action(u"Calc"_s)->trigger();
    tools().action(u"actExcel"_s)->trigger();
    tools().actWordExecute(); // not configured: nothing
    ASSERT_EQ(launches.size(), 2);
    EXPECT_EQ(launches[0].program, u"/opt/calc dir/calc"_s);
    EXPECT_EQ(launches[0].arguments, (QStringList{u"--modo"_s, u"bem simples"_s}));
    // The text after the program is only arguments, never a shell command.
    EXPECT_EQ(launches[1].program, u"planilha;"_s);
    EXPECT_EQ(launches[1].arguments, (QStringList{u"rm"_s, u"-rf"_s, u"/"_s}));
    // The unconfigured text editor is passed over silently, without a message.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MainToolsTest, TheSupportSiteOpensOnlyHttpAddresses)
{
    registryWrite(MainTools::ToolsKey(), u"SiteSuporte"_s, u"file:///etc/passwd"_s);
    tools().actSuporteExecute();
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);

    // The address is read on each execution, so the new value works on the tools object that has
    // just refused the old one.
    registryWrite(MainTools::ToolsKey(), u"SiteSuporte"_s, u"https://suporte.example.com/"_s);
    tools().actSuporteExecute();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl(u"https://suporte.example.com/"_s));
}

TEST_F(MainToolsTest, ProductListOpensOnceAndNotWhileAnOrderIsBeingEntered)
{
    {
        // The order entry is recognised by its object name alone; the widget is never shown. The
        // inner block destroys it, which lifts the refusal for the next call.
        QWidget order;
        order.setObjectName(u"Tfrm_pedido2"_s);
        tools().ProdutosExecute();
        EXPECT_TRUE(subWindows().isEmpty());
    }
    tools().ProdutosExecute();
    ASSERT_EQ(subWindows(), QStringList{u"TF_tabProd"_s});
    EXPECT_EQ(window.mdiArea()->subWindowList().first()->pos(), QPoint(20, 20));
    // A second execution must not add another frame beside the open one.
    tools().ProdutosExecute();
    EXPECT_EQ(subWindows().size(), 1);
}

TEST_F(MainToolsTest, CustomerCentreNeedsTheSalesRightAndLogsItsUse)
{
    tools().actClientesExecute();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, u"Acesso a Central do Cliente não permitido!"_s);
    EXPECT_EQ(boxes.last().icon, MessageIcon::Information);
    EXPECT_TRUE(subWindows().isEmpty());

    // The right is looked up on each execution, so the grant takes effect without building the
    // tools again.
    grantCustomerCentre();
    tools().actClientesExecute();
    // Still the single box from the refusal above.
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_EQ(subWindows(), QStringList{u"TfrmCentralCliente"_s});
    EXPECT_EQ(t.db()
                  .scalar(u"SELECT ROTINA FROM TAUDITORIA_USUARIOS WHERE USUARIO = 'CARLA'"_s)
                  .toString(),
              u"Central do Cliente"_s);
}

TEST_F(MainToolsTest, CustomerCentreDoesNotOpenOverAnOrderEntry)
{
    // With the right granted, only the order window can be what keeps the customer centre closed,
    // and this time no message explains it.
    grantCustomerCentre();
    QWidget order;
    order.setObjectName(u"TfrmSepAutPedVda"_s);
    tools().actClientesExecute();
    EXPECT_TRUE(subWindows().isEmpty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MainToolsTest, DatabaseConfigurationIsOnlyForTheSupportUser)
{
    AcceptingConfigForm form;
    db::installConfigFormPresenter(&form);
    tools().actDbConfigExecute();
    EXPECT_EQ(form.opened, 0);
    EXPECT_TRUE(boxes.empty());

    db::TRyApplicationContextUserData user;
    // Reads the current user first so that only the support flag changes and the company, code and
    // name stay.
    db::TRyApplicationContext::GetUserData(user);
    user.supportUser = true;
    db::TRyApplicationContext::SetUserData(user);
    tools().actDbConfigExecute();
    // The clean-up stands before the checks because a failed ASSERT leaves the test at once, with
    // the presenter still pointing to a local form and the settings file still on disk.
    db::installConfigFormPresenter(nullptr);
    QFile::remove(db::TRyConnectionConfig::IniFilePath()); // the accepted settings were saved
    EXPECT_EQ(form.opened, 1);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text,
              u"As alterações nos dados de conexão com o banco de dados entrarão em vigor na "
              "próxima abertura do sistema."_s);
}

TEST_F(MainToolsTest, UserSettingsAndErrorReport)
{
    tools().UsuarioExecute();
    EXPECT_EQ(modal, QStringList{u"TfrmAlterarSenha"_s});
    tools().actEnviarErroExecute();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, u"Enviar Erro"_s);
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
}

TEST_F(MainToolsTest, ReportGeneratorSharesTheConnectionAndRefusesTheMissingExplorer)
{
    // These rows match the signed-in company 1 and user 7; the 'N' in the last column is what the
    // first two executions run under.
    t.db().exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL) VALUES (1, 'UM')"_s);
    t.db().exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, HAB_ADMIN_MORVICREL) "
                "VALUES (1, 7, 'CARLA', 'N')"_s);
    tools().actMorvicRelExecute();
    ASSERT_EQ(subWindows(), QStringList{u"TfrmMnuMorvicRel"_s});
    const QRect frame = window.mdiArea()->subWindowList().first()->geometry();
    EXPECT_EQ(frame, QRect(0, 0, 425, 380));
    tools().actMorvicRelExecute();
    EXPECT_EQ(subWindows().size(), 1);

    // The flag is read again on each execution: the action that opened the menu window under 'N'
    // ends in an error message under 'S'.
    t.db().exec(u"UPDATE TUSUARIOS SET HAB_ADMIN_MORVICREL = 'S'"_s);
    tools().actMorvicRelExecute();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(u"Erro: "_s));
}

TEST_F(MainToolsTest, CounterPicturesFollowTheCount)
{
    // The picture number is the count held between 0 and 10: -3 gives 0, 10 stays 10 and 15 gives
    // 10.
    const QList<std::pair<int, int>> cases{{-3, 0}, {0, 0}, {1, 1}, {10, 10}, {15, 10}};
    for (const auto &[count, picture] : cases) {
        EXPECT_EQ(MainTools::ImagemContadorPedidos(count), picture) << count;
        EXPECT_EQ(MainTools::ImagemContadorAlertas(count), picture) << count;
    }
    // Picture and hint part ways above ten: the icon stops at picture 10 while its hint still says
    // 15.
    tools().AtualizaIcone(15, TThreadContaPD::Hint(15));
    EXPECT_EQ(tools().imgContPed()->property("imagem").toInt(), 10);
    EXPECT_EQ(tools().imgContPed()->toolTip(),
              u"Existem 15 Pedidos não capturados. Clique para capturar"_s);
    EXPECT_FALSE(tools().imgContPed()->pixmap().isNull());
}

TEST_F(MainToolsTest, CountersStartAtZeroAndTheCaptureIconNeedsTheRight)
{
    CaptureRights rights;
    rights.allowed = false;
    bool newsChecked = false;
    // The lambda holds references to this test's locals, so it is valid only while the test body
    // runs. It also checks that the window handed over is the fixture's own.
    MainTools::SetVerificaAcessoNovidades([&](TF_kelm &w) { newsChecked = &w == &window; });
    tools().IniciaContadores();
    for (QLabel *icon : {tools().imgContPed(), tools().imgContAlertas()})
        EXPECT_EQ(icon->property("imagem").toInt(), 0) << icon->objectName().toStdString();
    EXPECT_TRUE(newsChecked);
    EXPECT_EQ(tools().imgContAlertas()->toolTip(), u"Clique para abrir a central de alertas."_s);
    EXPECT_TRUE(tools().imgContPed()->isHidden());
    // Without the right the icon is hidden and no counting thread is created at all.
    EXPECT_EQ(tools().contadorPedidos(), nullptr);

    rights.allowed = true;
    // Set before the thread starts. The sleeper returns false at once, and the wait below expects
    // the thread to end within five seconds.
    tools().SetCounterSleeper([](int) { return false; });
    tools().IniciaContadorPedidos();
    EXPECT_FALSE(tools().imgContPed()->isHidden());
    EXPECT_TRUE(tools().imgContPed()->isEnabled());
    ASSERT_NE(tools().contadorPedidos(), nullptr);
    EXPECT_TRUE(tools().contadorPedidos()->wait(5000));
}

TEST_F(MainToolsTest, AlertIconLogsItsUseAndOpensTheAlertWindow)
{
    // The alert centre is the real window: no placeholder stands in for it.
    EXPECT_FALSE(isFormClassRegistered(u"TfrmMsgAlertas"_s));
    registerFormClass<salesforce::TfrmMsgAlertas>(u"TfrmMsgAlertas"_s);
    // Makes the test database the application's connection for windows that take theirs from the
    // context and not from a parameter.
    db::TRyApplicationContext::SetConnections(&t.db());
    tools().imgContAlertasClick();
    EXPECT_TRUE(MainTools::JanelaAberta(u"TfrmMsgAlertas"_s));
    EXPECT_EQ(t.db().scalar(u"SELECT ROTINA FROM TAUDITORIA_USUARIOS"_s).toString(),
              u"Configuração de Alertas"_s);
    // The capture monitor opens only when the handheld module is ready, and it is the real
    // window: these tools no longer stand a placeholder in for it.
    EXPECT_FALSE(isFormClassRegistered(u"TfrmMonitorCaptura"_s));
    registerFormClass<salesforce::TfrmMonitorCaptura>(u"TfrmMonitorCaptura"_s);
    tools().imgContPedClick();
    EXPECT_TRUE(modal.isEmpty());
    // The same click did nothing before this check was set; now the monitor passes through the
    // modal runner, which records its object name, not the class name it was registered under.
    MainTools::SetVerificaHabilitacaoAfv([] { return true; });
    tools().imgContPedClick();
    EXPECT_EQ(modal, QStringList{u"frmMonitorCaptura"_s});
}

TEST_F(MainToolsTest, RefreshIsOffByDefaultAndStopsWhenTheWindowCloses)
{
    tools().IniciaAtualizacaoBanco();
    EXPECT_FALSE(tools().FThreadAtualizacao()->Enabled());
    EXPECT_EQ(tools().FThreadAtualizacao()->Interval(), 15000);

    // Switched on by hand, since otherwise the check after the close would pass on the default
    // value.
    tools().FThreadAtualizacao()->SetEnabled(true);
    QCloseEvent close;
    // sendEvent() delivers the close before it returns, so the thread's state can be read on the
    // next line.
    QCoreApplication::sendEvent(&window, &close);
    EXPECT_FALSE(tools().FThreadAtualizacao()->Enabled());
}

TEST_F(MainToolsTest, ParametersAreLeftAloneWhileTheParametersWindowIsOpen)
{
    db::Dataset parametros(t.db());
    parametros.setSql(u"SELECT * FROM TPARAMETROS"_s);
    // The tools receive the address of a local dataset, which must outlive the refresh calls
    // below.
    tools().SetParameterDatasets({&parametros});
    {
        // While a widget of this name exists the refresh leaves the dataset closed; once the block
        // destroys it, the same call opens the dataset.
        QWidget param;
        param.setObjectName(u"TF_param"_s);
        tools().AtualizaBanco();
        EXPECT_FALSE(parametros.Active());
    }
    tools().AtualizaBanco();
    EXPECT_TRUE(parametros.Active());
}

} // namespace
} // namespace tarvo::shell::testing
