/*
 * Follows the program from its first run to the closing of the main window, with scripted steps
 * where a person would act. Static setters on TF_kelm supply the login, the menu building and the
 * dashboard closing, and have to be called before the FormShow() or close() that runs them.
 * Message boxes are collected in the fixture's boxes, so a test can compare their texts and
 * counts. Tests that need a login call createDemoDatabase() first, because without the settings
 * file FormShow() stops at a question.
 */
#include "framework/app/audit_log.h"
#include "framework/core/app_home.h"
#include "framework/core/environment.h"
#include "framework/core/errors.h"
#include "framework/db/ry_connection_config.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/plain_sqlite.h"
#include "purchasing/tdm_compras.h"
#include "receipt/tdm_compras2.h"
#include "receivables/tdm_roma_cob.h"
#include "salesforce/tdm_serv_auto.h"
#include "shell/first_start.h"
#include "shell/tdm_kelm.h"
#include "shell/ui/frm_acesso.h"
#include "shell/ui/placeholders.h"
#include "shell/ui/program_formats.h"
#include "shell_ui_fixture.h"

#include "framework/app/context_loader.h"
#include "framework/app/menu_catalogue.h"
#include "framework/core/locale_brasil.h"
#include "framework/db/database.h"
#include "framework/ui/form_registry.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTabWidget>
#include <QTreeWidget>

#include <sys/stat.h>

#include <cstdio>

namespace tarvo::shell::testing {
namespace {

// Shares the plain fixture; the context loader and audit routines are added by FirstStartTest
// alone.
class ProgramStartTest : public ShellUiTest {};

// The answer is queued before FormShow() because the question comes up inside that call. Refusing
// it must end the start before either the login or the menu tree is reached.
TEST_F(ProgramStartTest, MissingSettingsFileAsksForTheConfigurationAndNoEndsTheProgram)
{
    ASSERT_FALSE(QFile::exists(db::TRyConnectionConfig::IniFilePath()));
    bool loginShown = false;
    // The assignment doubles as the return value, so a login reached by mistake would count as
    // accepted and show in the flag.
    TF_kelm::SetLoginStep([&](Tdm_kelm &) { return loginShown = true; });
    boxes.answerNo();
    TF_kelm window;
    EXPECT_FALSE(window.FormShow());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(
        u"O arquivo de configuração da conexão com o Banco de Dados não foi localizado"_s));
    EXPECT_TRUE(db::TRyApplicationContext::IsTerminating());
    EXPECT_FALSE(loginShown);
    EXPECT_EQ(window.menuTree()->topLevelItemCount(), 0);
}

TEST_F(ProgramStartTest, TheDateFormatGateAcceptsOnlyTheBrazilianShortDate)
{
    EXPECT_TRUE(TF_kelm::DateFormatGate(localeBrasil()));
    EXPECT_TRUE(boxes.empty());

    // Portuguese as spoken in Portugal is among the refused, which shows that the language alone
    // does not satisfy the gate.
    const QList<QLocale> refused{QLocale(QLocale::English, QLocale::UnitedStates),
                                 QLocale(QStringLiteral("pt_PT"))};
    for (const QLocale &locale : refused) {
        // Emptied for each locale so that the count of one below belongs to this call.
        boxes.clear();
        EXPECT_FALSE(TF_kelm::DateFormatGate(locale)) << locale.name().toStdString();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text,
                  u"Configurações regionais de data incorreta. O sistema será finalizado por "
                  "segurança. Formato atual: "_s +
                      locale.dateFormat(QLocale::ShortFormat) +
                      u"\nO formato correto é dd/mm/aaaa, por favor, altere \n"
                      "o campo Data Abreviada na janela seguinte."_s);
    }
}

// One close request does one thing: the first is spent on the dashboard and leaves the main window
// visible, the second finds no dashboard and ends the program.
TEST_F(ProgramStartTest, ClosingFirstClosesAnOpenDashboardThenTheProgram)
{
    TF_kelm window;
    registerPlaceholderWindows({u"TfrmDashVendas"_s});
    QWidget *dashboard = CriaFormPorNome(u"TfrmDashVendas"_s);
    ASSERT_NE(dashboard, nullptr);
    // The attribute makes closing the subwindow also delete it, and the dashboard inside goes with
    // it as its child.
    window.mdiArea()->addSubWindow(dashboard)->setAttribute(Qt::WA_DeleteOnClose);
    // The return value says whether a dashboard was closed. True makes the main window refuse this
    // close, false lets it go ahead.
    TF_kelm::SetDashboardCloser([](TF_kelm &w) {
        const QList<QMdiSubWindow *> open = w.mdiArea()->subWindowList();
        for (QMdiSubWindow *sub : open) {
            if (sub->widget() && sub->widget()->objectName() == u"TfrmDashVendas"_s) {
                sub->close();
                return true;
            }
        }
        return false;
    });
    window.show();

    EXPECT_FALSE(window.close());
    // Deletion on close is deferred, and no event loop is running to carry it out. Without this
    // call the closed subwindow would still be in the list checked next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(db::TRyApplicationContext::IsTerminating());
}

// The status bar names the database and its server, nothing else.
TEST_F(ProgramStartTest, TheStatusBarNamesTheDatabaseAndItsServer)
{
    struct Case {
        db::Engine engine;
        const char *file;
        const char *host;
        int port;
        const char *database;
        const char *text;
    };
    // SQLite shows the bare file name, so /home/ana/.local/share/tarvo/tarvo.db becomes tarvo.db.
    // Postgres shows host:port/database, and an empty host is written as localhost, as in
    // localhost:5432/distribuidora.
    const Case cases[] = {
        {db::Engine::Sqlite, "/home/ana/.local/share/tarvo/tarvo.db", "", 0, "",
         "Server DB: tarvo.db"},
        {db::Engine::Postgres, "", "srv-erp", 5433, "tarvo", "Server DB: srv-erp:5433/tarvo"},
        {db::Engine::Postgres, "", "", 5432, "distribuidora",
         "Server DB: localhost:5432/distribuidora"},
    };
    for (const Case &c : cases) {
        db::ConnectionSettings settings;
        settings.engine = c.engine;
        settings.sqliteFile = QString::fromUtf8(c.file);
        settings.host = QString::fromUtf8(c.host);
        settings.port = c.port;
        settings.database = QString::fromUtf8(c.database);
        EXPECT_EQ(TF_kelm::ServerPanelText(settings), QString::fromUtf8(c.text));
    }
}

TEST_F(ProgramStartTest, PlaceholdersStandInForMissingWindowsAndDataModules)
{
    registerPlaceholderWindows({u"TfrmRotinaFutura"_s});
    // The form has no parent to delete it, so the test takes ownership.
    std::unique_ptr<QWidget> form(CriaFormPorNome(u"TfrmRotinaFutura"_s));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->objectName(), u"TfrmRotinaFutura"_s);
    auto *label = form->findChild<QLabel *>(u"lblMensagem"_s);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), u"Rotina ainda não disponível"_s);

    const auto modules = createDataModules(areaDataModuleClasses());
    // The payables module is a real class the main window makes itself, no placeholder.
    EXPECT_FALSE(areaDataModuleClasses().contains(u"Tdm_pagar"_s));
    EXPECT_FALSE(areaDataModuleClasses().contains(u"TdmVBComercial"_s));
    // The treasury module is typed calls of its own (treasury/tdm_tesouraria.h).
    EXPECT_FALSE(areaDataModuleClasses().contains(u"TdmTesouraria"_s));
    // Stops here on a wrong size, since front() and back() must not be read from an empty
    // container. Adding or moving an area module means updating this number or the two names
    // below.
    ASSERT_EQ(modules.size(), 27u);
    EXPECT_EQ(modules.front()->objectName(), u"Tdm_est"_s);
    EXPECT_EQ(modules.back()->objectName(), u"Tdm_integradores"_s);
}

// The demo database of the first start, in the test's home folder.
class FirstStartTest : public ShellUiTest {
protected:
    // A UTF-16 literal, hence the fromUtf16() wherever a QString is needed. The capital M matters
    // to the test that types it in lower case.
    static constexpr auto password = u"Minha senha 9";

    // As the program installs them: the demo's register saves write their audit rows.
    FirstStartTest()
    {
        // Both are installed before the test body runs, so they are in place when
        // createDemoDatabase() saves its registers.
        app::installContextLoader();
        app::registerAuditRoutines();
    }

    // The login as the person would do it: the real window, the administrator, the password.
    static void scriptLogin(const QString &typed)
    {
        // Captures the text by value because FormShow() runs the step after scriptLogin() has
        // returned. The form is shown without exec(), so no modal loop waits for input: the OK
        // handler is called directly and result() tells whether it accepted.
        TF_kelm::SetLoginStep([typed](Tdm_kelm &dm) {
            TfrmAcesso form(dm);
            form.show();
            form.edtSenha()->setText(typed);
            form.btnOkClick();
            return form.result() == QDialog::Accepted;
        });
    }
};

// Goes through a whole first run: create the database, inspect its rows over a direct connection,
// be refused with a wrong password, then log in and look at the data modules the login leaves
// ready.
TEST_F(FirstStartTest, CreatesTheDemoDatabaseAndTheAdministratorLogsIn)
{
    ASSERT_TRUE(isFirstStart());
    createDemoDatabase(QString::fromUtf16(password));
    EXPECT_FALSE(isFirstStart());
    EXPECT_TRUE(QFile::exists(db::TRyConnectionConfig::IniFilePath()));

    {
        // Kept in a block of its own so that this connection is out of scope before the cache is
        // reset and the program's own start begins.
        auto db = db::TRyConnectionConfig::ConfigureConnection();
        ASSERT_NE(db, nullptr);
        EXPECT_EQ(db->scalar(u"SELECT RAZAO_SOCIAL FROM TEMPRESA WHERE COD_EMP = 1"_s).toString(),
                  u"Distribuidora Demonstração Ltda"_s);
        EXPECT_EQ(db->scalar(u"SELECT COUNT(*) FROM TDIVISAO WHERE COD_EMP = 1"_s).toInt(), 2);
        // Compares two counts instead of a fixed number, so new menu rows need no change here as
        // long as the administrator receives a right for each.
        EXPECT_EQ(db->scalar(u"SELECT COUNT(*) FROM TMENU"_s).toInt(),
                  db->scalar(u"SELECT COUNT(*) FROM TUSUARIOS_MENU WHERE COD_EMPRESA = 1 AND "
                             "COD_USER = 1"_s)
                      .toInt());
        const app::MenuRoutine admin = app::administratorRight();
        // The three placeholders are filled in list order: system, menu, item. With no company in
        // the filter, a second row under another company would also fail the check.
        EXPECT_EQ(db->scalar(u"SELECT COUNT(*) FROM TUSUARIOS_MENU WHERE COD_USER = 1 AND "
                             "SISTEMA = ? AND MENU = ? AND ITEM = ?"_s,
                             {admin.system, admin.menu, admin.item})
                      .toInt(),
                  1);
        EXPECT_EQ(
            db->scalar(u"SELECT COUNT(*) FROM TUSUARIOS_MENU WHERE PRODUTO IS NULL"_s).toInt(), 0);
        // The order cancellation's right, which no menu row shows, among them.
        EXPECT_EQ(db->scalar(u"SELECT COUNT(*) FROM TUSUARIOS_MENU UM INNER JOIN TMENU M ON"
                             " M.SISTEMA = UM.SISTEMA AND M.MENU = UM.MENU AND M.ITEM = UM.ITEM"
                             " WHERE UM.COD_USER = 1 AND UM.SISTEMA = 'Vendas' AND UM.MENU = 2"
                             " AND UM.ITEM = 10"_s)
                      .toInt(),
                  1);
        const QString stored = db->scalar(u"SELECT SENHA FROM TUSUARIOS"_s).toString();
        EXPECT_NE(stored, QString::fromUtf16(password)) << "never kept in the clear";
        // The stored text cannot be compared with the password itself; verifyPassword() has to
        // match the two.
        EXPECT_TRUE(verifyPassword(stored, QString::fromUtf16(password)));
    }
    // The starts below should read the configuration as a new run would, not reuse what the check
    // above cached.
    db::TRyConnectionConfig::ResetCache();

    // Only the first letter's case differs from the real password, so this also proves that the
    // comparison is case-sensitive.
    scriptLogin(u"minha senha 9"_s);
    {
        // The block destroys the refused window before the fixture is reset and a second main
        // window is made.
        TF_kelm refused;
        EXPECT_FALSE(refused.FormShow());
        EXPECT_EQ(boxes.texts(), QStringList{u"Senha incorreta"_s});
    }
    reset();
    // Installed again after reset(), so that the second login has the loader the constructor had
    // set up.
    app::installContextLoader();

    scriptLogin(QString::fromUtf16(password));
    TF_kelm window;
    ASSERT_TRUE(window.FormShow()) << boxes.texts().join(u"\n"_s).toStdString();
    EXPECT_TRUE(window.lblInfCliente()->text().contains(u"Administrador"_s));
    EXPECT_EQ(window.statusPanel(1)->text(), u"Server DB: tarvo.db"_s);
    // The purchasing modules stand in their place, the user's buyer and authoriser rows read
    // at the login (the demo's administrator is both), the company's parameters seeded.
    ASSERT_NE(purchasing::dm_compras(), nullptr);
    ASSERT_NE(receipt::dm_compras2(), nullptr);
    EXPECT_EQ(receipt::dm_compras2()->adodtsVerifComprador.RecordCount(), 1);
    EXPECT_EQ(receipt::dm_compras2()->adodtsVerifAutorizador.RecordCount(), 1);
    EXPECT_EQ(purchasing::dm_compras()->adodtsParamCompras.RecordCount(), 1);
    // The collection routes' module, its receipt tables open and empty.
    ASSERT_NE(receivables::dmRomaCob(), nullptr);
    EXPECT_TRUE(receivables::dmRomaCob()->cdsTempCrRec.Active());
    EXPECT_TRUE(receivables::dmRomaCob()->cdsTempCrPagto.IsEmpty());
    // The automatic services' module, with the demo's three schedules (two loads, the store's
    // products) due by their rule.
    ASSERT_NE(salesforce::dmServAuto(), nullptr);
    const db::RowSet agendamentos = salesforce::dmServAuto()->ConsultaAgendamentos({});
    // Asserted, not just expected, because the lines below read row 0 and loop over the rows.
    ASSERT_EQ(agendamentos.size(), 3);
    EXPECT_EQ(agendamentos.value(0, u"NOME"_s).toString(), u"CARGA CLIENTES DEMO"_s);
    for (int i = 0; i < agendamentos.size(); ++i)
        EXPECT_TRUE(agendamentos.value(i, u"NEXTRUN_JOB"_s).toDateTime().isValid());
}

// The database file opens and filters in any SQLite tool: no column needs a collation only the
// program installs.
TEST_F(FirstStartTest, TheDemoDatabaseFiltersTextColumnsWithThePlainSqliteLibrary)
{
    createDemoDatabase(QString::fromUtf16(password));
    const QString file = embeddedDatabaseFile();
    // A column declared with a collation that plain SQLite does not know would make this
    // comparison fail with an error. The next query tries the same with LIKE and ORDER BY.
    const QString principal = tarvo::testing::plainSqliteScalar(
        file, u"SELECT COUNT(*) FROM TMENU WHERE SISTEMA = 'Principal'"_s);
    EXPECT_GT(principal.toInt(), 0) << principal.toStdString();
    EXPECT_EQ(tarvo::testing::plainSqliteScalar(
                  file, u"SELECT RAZAO_SOCIAL FROM TEMPRESA WHERE RAZAO_SOCIAL LIKE 'Dist%'"
                        " ORDER BY RAZAO_SOCIAL"_s),
              u"Distribuidora Demonstração Ltda"_s);
    // sqlite_master keeps the CREATE text of tables and indexes, so this also covers columns the
    // two queries above did not touch.
    EXPECT_EQ(tarvo::testing::plainSqliteScalar(
                  file, u"SELECT COUNT(*) FROM sqlite_master WHERE sql LIKE '%COLLATE%'"_s),
              u"0"_s);
}

TEST_F(FirstStartTest, CancellingTheLoginEndsTheStartWithoutMenus)
{
    createDemoDatabase(QString::fromUtf16(password));
    // Stands for a person who cancels: the step returns false, FormShow() must pass that on, and
    // neither the menu builder nor the database name in the status bar may follow.
    TF_kelm::SetLoginStep([](Tdm_kelm &) { return false; });
    bool menusBuilt = false;
    TF_kelm::SetMenuBuilder([&](TF_kelm &) { menusBuilt = true; });
    TF_kelm window;
    EXPECT_FALSE(window.FormShow());
    EXPECT_FALSE(menusBuilt);
    // The bare label without a database name, in contrast to "Server DB: tarvo.db" after an
    // accepted login.
    EXPECT_EQ(window.statusPanel(1)->text(), u"Server DB:"_s);
}

// Run again as a program of its own started under the C locale (QLocale::system() is read once
// per process): the program's formats take over, no date message stops it, and the login opens
// with dates as dd/MM/yyyy and numbers and money the Brazilian way.
TEST_F(FirstStartTest, UnderTheCLocaleTheLoginOpensWithBrazilianFormats)
{
    // Tells the two runs apart. The parent finds the variable unset and starts the child; the
    // child finds it set and goes on to the real checks, which also keeps it from starting a child
    // of its own.
    const QString marker = u"TARVO_TESTE_LOCALE_C"_s;
    if (!qEnvironmentVariableIsSet(marker.toUtf8().constData())) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // LC_ALL outranks LANG and the individual LC_ variables, so whatever the machine has set
        // there does not reach the child.
        env.insert(u"LC_ALL"_s, u"C"_s);
        env.insert(u"LANG"_s, u"C"_s);
        env.remove(u"LANGUAGE"_s);
        env.insert(marker, u"1"_s);
        QProcess child;
        child.setProcessEnvironment(env);
        // Joins the child's error stream to its output, so a failure message below carries both.
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(
            QCoreApplication::applicationFilePath(),
            {u"--gtest_filter=FirstStartTest.UnderTheCLocaleTheLoginOpensWithBrazilianFormats"_s});
        // Waits up to 120000 ms, two minutes, before the parent gives up.
        ASSERT_TRUE(child.waitForFinished(120000));
        const QString output = QString::fromUtf8(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        // A filter that matches no test can still exit with 0, so the output must also report one
        // passed test.
        EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test"_s)) << output.toStdString();
        return;
    }
    // Confirms that the child really starts from another date format. Under a system locale that
    // is already Brazilian, the checks below would prove nothing.
    ASSERT_NE(QLocale::system().dateFormat(QLocale::ShortFormat), u"dd/MM/yyyy"_s);
    ASSERT_TRUE(useBrazilianFormats());
    EXPECT_TRUE(boxes.empty());
    createDemoDatabase(QString::fromUtf16(password));
    bool loginShown = false;
    QString date;
    QString number;
    QString money;
    // Samples the formats while the login is open, then returns false, which ends the start there.
    // That is why FormShow() is expected to fail although the login was shown.
    TF_kelm::SetLoginStep([&](Tdm_kelm &dm) {
        TfrmAcesso form(dm);
        form.show();
        loginShown = form.isVisible();
        // A default-constructed QLocale follows the application's default locale, not the
        // system's, so it shows what the program has set.
        const QLocale formats;
        date = formats.toString(QDate(2026, 3, 9), QLocale::ShortFormat);
        number = formats.toString(1234567.5, 'f', 2);
        money = formats.toCurrencyString(1234.5);
        return false;
    });
    TF_kelm window;
    EXPECT_FALSE(window.FormShow());
    EXPECT_TRUE(loginShown);
    // The ninth of March tells day and month apart: a month-first format would give 03/09.
    EXPECT_EQ(date, u"09/03/2026"_s);
    EXPECT_EQ(number, u"1.234.567,50"_s);
    // The character between the symbol and the amount is a no-break space, U+00A0; an ordinary
    // space would not match.
    EXPECT_EQ(money, u"R$\u00a01.234,50"_s);
    EXPECT_TRUE(boxes.empty());
}

// Whatever the process's umask, what the first start leaves in the home folder is the user's
// alone: the folder 0700; the database, its WAL and shared memory, the settings and the
// registry store 0600, the registry still so after a later write.
TEST_F(FirstStartTest, TheHomeFolderAndItsFilesAreOwnerOnly)
{
    // Under 022 a file created with the usual 0666 ends up 0644 and a folder 0755, so the stricter
    // modes below can come only from the program. The mask belongs to the whole process and is put
    // back at the end.
    const mode_t saved = ::umask(022);
    createDemoDatabase(QString::fromUtf16(password));
    const auto mode = [](const QString &path) {
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
        // Drops the file-type bits that st_mode also carries, leaving the permissions.
        return st.st_mode & 0777;
    };
    EXPECT_EQ(mode(homeFolder()), 0700u);
    const QString database = embeddedDatabaseFile();
    {
        auto db = db::TRyConnectionConfig::ConfigureConnection();
        ASSERT_NE(db, nullptr);
        // Setting a column to itself writes without changing the data. The write and the open
        // connection keep the -wal and -shm files present while the loop looks at them; SQLite
        // normally removes them when the last connection closes.
        db->exec(u"UPDATE TEMPRESA SET FANTASIA = FANTASIA"_s);
        for (const QString &file :
             {database, database + u"-wal"_s, database + u"-shm"_s,
              db::TRyConnectionConfig::IniFilePath(), homePath(u"registro.ini"_s)})
            EXPECT_EQ(mode(file), 0600u) << file.toStdString();
    }
    // A later save may create the file anew, which would bring back the mask's mode, so the
    // registry is checked a second time.
    GravaCodUsuarioRegistro(DemoAdministrator);
    EXPECT_EQ(mode(homePath(u"registro.ini"_s)), 0600u);
    ::umask(saved);
}

TEST_F(FirstStartTest, AnEmptyPasswordIsRefused)
{
    EXPECT_THROW(createDemoDatabase(QString()), Error);
    // The refusal must leave the home folder still counting as a first start, so that it can be
    // tried again.
    EXPECT_TRUE(isFirstStart());
}

TEST_F(FirstStartTest, WithoutATerminalARandomPasswordIsPrintedOnce)
{
    // Temporary files are not terminals, which leads runFirstStart() to make up a password instead
    // of asking for one.
    std::FILE *in = std::tmpfile();
    std::FILE *out = std::tmpfile();
    std::FILE *err = std::tmpfile();
    ASSERT_TRUE(runFirstStart(in, out, err));
    // The program's writing left the position at the end; reading needs it back at the start.
    std::rewind(out);
    char buffer[1024] = {};
    // Reads at most 1023 bytes, so the password line has to come within that much output.
    const size_t read = std::fread(buffer, 1, sizeof buffer - 1, out);
    const QString printed = QString::fromUtf8(buffer, qsizetype(read));
    std::fclose(in);
    std::fclose(out);
    std::fclose(err);

    const QString marker = u"Senha: "_s;
    ASSERT_EQ(printed.count(marker), 1) << printed.toStdString();
    // Skips the 7 characters of the marker and takes the next 16. A shorter password fails the
    // size check, and a longer one fails verifyPassword() below, since just its first 16
    // characters would be tried.
    const QString generated = printed.mid(printed.indexOf(marker) + marker.size(), 16);
    EXPECT_EQ(generated.size(), 16);
    // A second call giving another value shows that the password is not a constant.
    EXPECT_NE(generated, randomPassword());

    auto db = db::TRyConnectionConfig::ConfigureConnection();
    ASSERT_NE(db, nullptr);
    EXPECT_TRUE(verifyPassword(db->scalar(u"SELECT SENHA FROM TUSUARIOS"_s).toString(), generated));
}

// After the login the main window shows the header, the tree and the status bar; on a clerk's
// screen the MDI area beside the tree has the room the windows are fitted to, and the main
// window's own controls fit.
TEST_F(FirstStartTest, ScreenshotOfTheMainWindowAfterLogin)
{
    createDemoDatabase(QString::fromUtf16(password));
    scriptLogin(QString::fromUtf16(password));
    TF_kelm window;
    ASSERT_TRUE(window.FormShow()) << boxes.texts().join(u"\n"_s).toStdString();
    window.show();
    for (QSize tela : {tarvo::testing::kTela1280, tarvo::testing::kTela1366}) {
        window.resize(tela);
        // Lets the resize and the layout take effect; otherwise the sizes read next could be those
        // from before.
        QCoreApplication::processEvents();
        // The viewport leaves out the area's frame and any scroll bars, so this is the room the
        // inner windows really get.
        const QSize sala = window.mdiArea()->viewport()->size();
        const QSize esperada = tarvo::testing::areaJanelas(tela);
        EXPECT_GE(sala.width(), esperada.width()) << tela.width();
        EXPECT_GE(sala.height(), esperada.height()) << tela.width();
        // An empty list means no layout problem; comparing with the list itself prints the
        // problems when there are some.
        EXPECT_EQ(tarvo::testing::problemasLayout(&window), QStringList()) << tela.width();
    }

    EXPECT_GT(window.menuTree()->topLevelItemCount(), 0);
    EXPECT_EQ(window.menuPages()->currentWidget(), window.menuTree());

    const QImage shot = window.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    QSet<QRgb> colours;
    // Looks at every seventh pixel in both directions, about one in 49, which is enough to tell a
    // drawn window from a blank one.
    for (int y = 0; y < shot.height(); y += 7)
        for (int x = 0; x < shot.width(); x += 7)
            colours.insert(shot.pixel(x, y));
    // A blank window would give a single colour; at least four must turn up among the samples.
    EXPECT_GT(colours.size(), 3) << "the window is not blank";
    tarvo::testing::salvaFoto(shot, u"tf_kelm_after_login"_s);
}

} // namespace
} // namespace tarvo::shell::testing
