/*
 * Exercises the database configuration window by finding its widgets by object name, setting them,
 * clicking its buttons and reading back Accepted(), Tested(), TestPassed() and Result(). A test
 * first loads a record with SetParameters, whose second argument says whether the window opens at
 * system start. ScriptedMessages stands in for the message boxes: answers are queued before the
 * click that needs them, and the texts shown are compared afterwards. The last two tests go
 * through TRyConnectionConfig and a presenter, so the window runs modally and timers operate it.
 * The ini file, its cache, the splash screen and the application context are shared by the whole
 * process, so the fixture resets them around each test.
 */
#include "framework/core/app_home.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/ry_connection_config.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/frm_config_db.h"
#include "framework/ui/ry_splash_screen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace tarvo;
using tarvo::db::Engine;
using tarvo::db::TRyApplicationContext;
using tarvo::db::TRyConnectionConfig;
using tarvo::db::TRyIniParameters;
using tarvo::testing::ScriptedMessages;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Finds a widget at any depth below parent by object name and type. A name that is not found is
// reported with that name, but EXPECT does not end the test, so null is still returned.
template <typename T> T *child(QWidget *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

QLineEdit *edit(QWidget *form, const char *name)
{
    return child<QLineEdit>(form, name);
}

// Reads the Active group explicitly, so the answer is the same whether or not the window has the
// focus.
QColor baseOf(QLineEdit *e)
{
    return e->palette().color(QPalette::Active, QPalette::Base);
}
// The palette the application gives to this kind of widget, without the colours set on the edit
// itself. An edit whose baseOf equals this one carries no check colour.
QColor windowColour(QLineEdit *e)
{
    return QApplication::palette(e).color(QPalette::Active, QPalette::Base);
}

// Sends the event straight to the widget and returns once it is handled. No real focus change is
// needed, so this also works on a form that was never shown.
void leave(QWidget *w)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &out);
}

void enter(QWidget *w)
{
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w, &in);
}

// Sends one key click per character, as a user would, so the edit can accept or drop each one.
// setText would skip that filtering.
void type(QWidget *w, const QString &text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Looks up the common base class, so push, tool and radio buttons all work.
// QAbstractButton::click() does nothing on a disabled button, and it does not move the focus out
// of the current edit.
void click(QWidget *form, const char *button)
{
    child<QAbstractButton>(form, button)->click();
}

// A record whose printer path, provider and delays are filled, so with a non-empty path the field
// check passes. The timer stays at the record's own default unless a test turns it on.
TRyIniParameters sqliteParameters(const QString &path)
{
    TRyIniParameters p;
    p.Driver = Engine::Sqlite;
    p.Path = path;
    p.Provider = s("SQLOLEDB.1");
    p.PrinterPath = s("LPT1.txt");
    p.TimerParamDelay = 15000;
    p.DelayLostConnection = 5000;
    p.AnimateSplash = true;
    return p;
}

// The file lies in the application's home folder, where SQLite can open or create it, so the
// connection test succeeds.
TRyIniParameters connecting()
{
    return sqliteParameters(homePath(s("janela_teste.db")));
}
// SQLite can create a missing file but not a missing folder, so this record fills every needed
// field and still fails the connection test.
TRyIniParameters failing()
{
    return sqliteParameters(s("/nonexistent-folder/for/sure/dados.db"));
}

// Here Path holds a database name and not a file. The server, user and password are filled too, as
// this engine needs them.
TRyIniParameters postgresParameters()
{
    TRyIniParameters p = sqliteParameters(s("tarvo"));
    p.Driver = Engine::Postgres;
    p.Host = s("db.exemplo:5432");
    p.UserName = s("vendas");
    p.PlainPassword = s("segredo");
    return p;
}

// The texts are compared whole, so a change of wording in the window, even of a line break, has to
// be repeated here.
const QString untestedQuestion =
    s("A configuração atual não foi testada, deseja testá-la antes de gravar?");
const QString failedQuestion =
    s("A configuração atual não passou no teste, deseja gravá-la mesmo assim?");
const QString successMessage =
    s("Configuração testada com sucesso!\n\nConexão com o Banco de Dados estabelecida com sucesso "
      "usando a parametrização atual.");
const QString failureMessage =
    s("A parametrização tem algum problema!\n\nNão foi possível estabelecer a conexão com o Banco "
      "de Dados usando a parametrização atual.");
const QString cancelQuestion =
    s("Confirma o cancelamento da parametrização da conexão com Banco de Dados?");

class TfrmConfigDBTest : public ::testing::Test {
protected:
    void SetUp() override { clean(); }
    void TearDown() override { clean(); }

    // Runs before and after each test, so one that stopped halfway leaves nothing to the next. The
    // cache is reset as well as the file removed, or a later read could still give the old
    // settings. Clearing the presenter drops the pointer to an object that lived inside the test
    // body.
    static void clean()
    {
        TRySplashScreen::DestroySplash();
        QFile::remove(TRyConnectionConfig::IniFilePath());
        TRyConnectionConfig::ResetCache();
        TRyApplicationContext::ResetForTesting();
        db::installConfigFormPresenter(nullptr);
    }
};

} // namespace

TEST_F(TfrmConfigDBTest, OpensOnTheUnloadedRecordAsAtTheFirstStart)
{
    TfrmConfigDB form;
    form.SetParameters(TRyIniParameters(), true);
    EXPECT_EQ(child<QComboBox>(&form, "cbxTipoBanco")->currentText(), s("SQLite (embutido)"));
    EXPECT_EQ(edit(&form, "edtServidor")->text(), QString());
    EXPECT_EQ(edit(&form, "edtBancoDados")->text(), QString());
    EXPECT_EQ(edit(&form, "edtUsuario")->text(), QString());
    EXPECT_EQ(edit(&form, "edtSenha")->text(), QString());
    EXPECT_EQ(edit(&form, "edtIntervalo")->text(), s("0")); // not blank, so kept
    EXPECT_EQ(edit(&form, "edtDelay")->text(), s("5000"));
    EXPECT_EQ(edit(&form, "edtProvider")->text(), s("SQLOLEDB.1"));
    EXPECT_EQ(edit(&form, "edtPathPrinter")->text(), s("LPT1.txt"));
    EXPECT_FALSE(child<QCheckBox>(&form, "chkAnimacaoSplash")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(&form, "chkTimerAtivado")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(&form, "rbLoginBanco")->isChecked());

    // The embedded engine needs no server and no login; the timer fields follow the timer box.
    EXPECT_FALSE(edit(&form, "edtServidor")->isEnabled());
    EXPECT_FALSE(child<QGroupBox>(&form, "grpLogin")->isEnabled());
    EXPECT_FALSE(edit(&form, "edtIntervalo")->isEnabled());
    EXPECT_FALSE(child<QToolButton>(&form, "btnRestauraDelay")->isEnabled());
    child<QCheckBox>(&form, "chkTimerAtivado")->setChecked(true);
    EXPECT_TRUE(edit(&form, "edtIntervalo")->isEnabled());
    EXPECT_TRUE(child<QLabel>(&form, "lblDelay")->isEnabled());
    // Index 1 is the engine with a server. Its login group becomes usable too, since rbLoginBanco
    // is the option checked.
    child<QComboBox>(&form, "cbxTipoBanco")->setCurrentIndex(1);
    EXPECT_TRUE(edit(&form, "edtServidor")->isEnabled());
    EXPECT_TRUE(edit(&form, "edtUsuario")->isEnabled());

    // The silent field check of the opening coloured the blank database red.
    form.SetParameters(TRyIniParameters(), true);
    // Three colours are told apart here: a required field that is blank, a filled field while
    // another one fails, and a field the current engine does not need, which keeps the window's
    // own colour.
    EXPECT_EQ(baseOf(edit(&form, "edtBancoDados")), TfrmConfigDB::BlankFieldColour());
    EXPECT_EQ(baseOf(edit(&form, "edtProvider")), TfrmConfigDB::FilledFieldColour());
    EXPECT_EQ(baseOf(edit(&form, "edtServidor")), windowColour(edit(&form, "edtServidor")));
}

TEST_F(TfrmConfigDBTest, CarriesTheTextsOfTheWindow)
{
    TfrmConfigDB form;
    EXPECT_EQ(form.windowTitle(), s("Configuração da conexão com o Banco de Dados"));
    const std::pair<const char *, const char *> labels[] = {
        {"lblTipoBanco", "Tipo de banco de dados"},
        {"lblServidor", "Servidor PostgreSQL"},
        {"lblBancoDados", "Nome do Banco de dados"},
        {"lblUsuario", "Usuário"},
        {"lblSenha", "Senha"},
        {"lblIntervalo", "Intervalo entre execuções do timer"},
        {"lblDelay", "Delay da mensagem de \"aguardando\""},
        {"lblProvider", "Provider"},
        {"lblPathPrinter", "Path Printer"},
    };
    for (const auto &[name, text] : labels)
        EXPECT_EQ(child<QLabel>(&form, name)->text(), s(text)) << name;
    const std::pair<const char *, const char *> buttons[] = {
        {"rbLoginSistema", "Fazer login com o usuário do sistema operacional"},
        {"rbLoginBanco", "Fazer login com usuário do Banco de dados"},
        {"chkTimerAtivado", "Timer ativado"},
        {"chkAnimacaoSplash", "Exibir a Splash Screen do sistema com animação"},
        {"btnTestar", "&Testar\nConexão"},
        {"btnSalvar", "&Salvar"},
        {"btnCancelar", "&Cancelar"},
    };
    for (const auto &[name, text] : buttons)
        EXPECT_EQ(child<QAbstractButton>(&form, name)->text(), s(text)) << name;
    EXPECT_EQ(child<QGroupBox>(&form, "grpLogin")->title(), s(" Login no PostgreSQL "));
    EXPECT_EQ(child<QGroupBox>(&form, "grpTimer")->title(),
              s(" Timer de atualização de parâmetros "));
    const std::pair<const char *, const char *> hints[] = {
        {"edtIntervalo",
         "Tempo em milissegundos que timer aguardará entre as execuções da "
         "atualização\ndos parâmetros.\n\nO tempo mínimo é de 1.000 ms (1 segundo)"},
        {"edtDelay", "Tempo em milissegundos que o sistema aguardará antes de apresentar ao "
                     "usuário\n\"Aguardando uma resposta do banco de dados...\".\n\nSeu menor "
                     "valor permitido é 500. "},
        {"edtProvider", "Normalmente esse parâmetro não precisa ser alterado,\naltere-o apenas se "
                        "estiver certo do que está fazendo."},
        {"edtPathPrinter", "Esse é um parâmetro antigo, da época das impressoras matriciais.\nEle "
                           "foi mantido por compatibilidade com versões antigas do sistema,\né "
                           "recomendável que você mantenha o valor padrão."},
    };
    for (const auto &[name, text] : hints)
        EXPECT_EQ(edit(&form, name)->toolTip(), s(text)) << name;
    for (const char *name : {"btnRestauraIntervalo", "btnRestauraDelay", "btnRestauraProvider",
                             "btnRestauraPathPrinter"})
        EXPECT_EQ(child<QToolButton>(&form, name)->toolTip(), s("Restaura valor padrão")) << name;
    EXPECT_EQ(edit(&form, "edtSenha")->echoMode(), QLineEdit::Password);
}

// Empties all the edits under three setups and compares the whole error text, so both the fields
// listed and their order are fixed. It then follows the field colours from a failed check to one
// that passes.
TEST_F(TfrmConfigDBTest, FieldCheckListsEveryBlankRequiredField)
{
    struct Case {
        Engine driver;
        bool systemLogin;
        bool timer;
        const char *expected;
    };
    // What is required depends on engine, login and timer. PostgreSQL with its own login and the
    // timer on lists all eight fields. The system login drops user and password and the stopped
    // timer drops interval and delay, which leaves four. SQLite also drops the server, which
    // leaves three.
    const Case cases[] = {
        {Engine::Postgres, false, true,
         " - O valor de SERVIDOR SQL não é válido\n - O valor de BASE DE DADOS não é válido\n"
         " - O valor de USUÁRIO não é válido\n - O valor de SENHA não é válido\n"
         " - O valor de INTERVALO ENTRE EXECUÇÕES não é válido\n"
         " - O valor de DELAY DA MENSAGEM DE \"AGUARDANDO\" não é válido\n"
         " - O valor de PROVIDER não é válido\n - O valor de PATH PRINTER não é válido\n"},
        {Engine::Postgres, true, false,
         " - O valor de SERVIDOR SQL não é válido\n - O valor de BASE DE DADOS não é válido\n"
         " - O valor de PROVIDER não é válido\n - O valor de PATH PRINTER não é válido\n"},
        {Engine::Sqlite, false, false,
         " - O valor de BASE DE DADOS não é válido\n - O valor de PROVIDER não é válido\n"
         " - O valor de PATH PRINTER não é válido\n"},
    };
    for (const Case &c : cases) {
        TfrmConfigDB form;
        TRyIniParameters p = sqliteParameters(QString());
        p.Driver = c.driver;
        p.OSAuthentication = c.systemLogin;
        p.TimerParamEnabled = c.timer;
        form.SetParameters(p, false);
        // The edits are emptied after loading, because SetParameters may put default values in
        // some of them.
        for (QLineEdit *e : form.findChildren<QLineEdit *>())
            e->clear();
        ScriptedMessages boxes;
        click(&form, "btnSalvar");
        EXPECT_FALSE(form.Accepted());
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
        EXPECT_EQ(boxes.last().text,
                  s("O preenchimento dos campos apresentou problema:\n\n") + s(c.expected));
        EXPECT_EQ(baseOf(edit(&form, "edtBancoDados")), TfrmConfigDB::BlankFieldColour());
        // With SQLite the server edit is just as empty, but it is not required and so must not
        // turn red.
        const QColor server = baseOf(edit(&form, "edtServidor"));
        EXPECT_EQ(server, c.driver == Engine::Postgres ? TfrmConfigDB::BlankFieldColour()
                                                       : windowColour(edit(&form, "edtServidor")));
    }

    // Once everything is filled the colours go back and the check passes.
    TfrmConfigDB form;
    form.SetParameters(connecting(), false);
    edit(&form, "edtProvider")->clear();
    // One blank field fails the whole check, and the fields that are filled get the filled colour
    // to set them apart from it.
    EXPECT_FALSE(form.CheckFields(false));
    EXPECT_EQ(baseOf(edit(&form, "edtBancoDados")), TfrmConfigDB::FilledFieldColour());
    edit(&form, "edtProvider")->setText(s("x"));
    // Changing the text takes the colour off this edit at once. The other edits keep theirs until
    // the next check passes, as the last line shows for the database.
    EXPECT_EQ(baseOf(edit(&form, "edtProvider")), windowColour(edit(&form, "edtProvider")));
    EXPECT_TRUE(form.CheckFields(true));
    EXPECT_EQ(baseOf(edit(&form, "edtBancoDados")), windowColour(edit(&form, "edtBancoDados")));
}

TEST_F(TfrmConfigDBTest, SavingAnUntestedConfigurationAsksToTestIt)
{
    {
        TfrmConfigDB form;
        form.SetParameters(connecting(), false);
        ScriptedMessages boxes;
        // One answer is enough for two boxes: Yes goes to the question, and the success message
        // that follows only informs.
        boxes.answerYes();
        click(&form, "btnSalvar");
        EXPECT_EQ(boxes.texts(), (QStringList{untestedQuestion, successMessage}));
        EXPECT_EQ(boxes.shown().first().defaultButton, MessageButton::Yes);
        EXPECT_TRUE(form.Accepted());
        EXPECT_TRUE(form.Tested());
        EXPECT_TRUE(form.TestPassed());
        const TRyIniParameters r = form.Result();
        EXPECT_EQ(r.Driver, Engine::Sqlite);
        EXPECT_EQ(r.Path, connecting().Path);
        EXPECT_EQ(r.Data, 0);
        EXPECT_FALSE(r.PasswordScrambled);
        EXPECT_EQ(r.TimerParamDelay, 15000);
        EXPECT_EQ(r.DelayLostConnection, 5000);
        EXPECT_TRUE(r.AnimateSplash);
    }
    {
        // Declining the test saves the values untested.
        TfrmConfigDB form;
        // A record that cannot connect shows that No really skips the test: no failure message
        // appears and the window is still accepted.
        form.SetParameters(failing(), false);
        ScriptedMessages boxes;
        boxes.answerNo();
        click(&form, "btnSalvar");
        EXPECT_EQ(boxes.texts(), QStringList{untestedQuestion});
        EXPECT_TRUE(form.Accepted());
        EXPECT_FALSE(form.Tested());
    }
}

TEST_F(TfrmConfigDBTest, SavingAConfigurationThatFailedItsTestNeedsASecondYes)
{
    TfrmConfigDB form;
    form.SetParameters(failing(), false);
    ScriptedMessages boxes;
    // The test is run first, so the save below meets a known failure and asks failedQuestion
    // instead of untestedQuestion.
    click(&form, "btnTestar");
    EXPECT_EQ(boxes.texts(), QStringList{failureMessage});
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
    EXPECT_TRUE(form.Tested());
    EXPECT_FALSE(form.TestPassed());

    boxes.clear();
    boxes.answerNo();
    click(&form, "btnSalvar");
    EXPECT_EQ(boxes.texts(), QStringList{failedQuestion});
    // The default button is No here, while the question about an untested configuration defaults
    // to Yes: saving a known failure takes a deliberate choice.
    EXPECT_EQ(boxes.last().defaultButton, MessageButton::No);
    // No leaves the window unaccepted but still usable, so the same save can be tried again below
    // with a Yes.
    EXPECT_FALSE(form.Accepted());

    boxes.answerYes();
    click(&form, "btnSalvar");
    EXPECT_TRUE(form.Accepted());
    EXPECT_EQ(form.Result().Path, failing().Path);
}

TEST_F(TfrmConfigDBTest, AChangeAfterTheTestAsksForANewOne)
{
    TfrmConfigDB form;
    form.SetParameters(connecting(), false);
    ScriptedMessages boxes;
    click(&form, "btnTestar");
    EXPECT_EQ(boxes.texts(), QStringList{successMessage});
    EXPECT_TRUE(form.Tested());
    // setText emits textChanged but not textEdited, so the test result is dropped for changes made
    // by code as well as for typed ones.
    edit(&form, "edtPathPrinter")->setText(s("LPT3.txt"));
    EXPECT_FALSE(form.Tested());
    boxes.clear();
    boxes.answerNo();
    click(&form, "btnSalvar");
    EXPECT_EQ(boxes.texts(), QStringList{untestedQuestion});
    EXPECT_EQ(form.Result().PrinterPath, s("LPT3.txt"));
}

TEST_F(TfrmConfigDBTest, SwitchingLoginOptionsRestoresUserAndPassword)
{
    TfrmConfigDB form;
    form.SetParameters(postgresParameters(), false);
    QLineEdit *user = edit(&form, "edtUsuario");
    QLineEdit *password = edit(&form, "edtSenha");
    EXPECT_EQ(user->text(), s("vendas"));
    EXPECT_EQ(password->text(), s("segredo"));
    // Changed before the login is switched, so the test can tell the last text of the edit
    // (compras) from the value first loaded (vendas). The first is what must come back.
    user->setText(s("compras"));

    click(&form, "rbLoginSistema");
    EXPECT_TRUE(user->text().isEmpty());
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_FALSE(user->isEnabled());
    EXPECT_FALSE(password->isEnabled());
    EXPECT_FALSE(child<QToolButton>(&form, "btnMostrarSenha")->isEnabled());

    click(&form, "rbLoginBanco");
    EXPECT_EQ(user->text(), s("compras"));
    EXPECT_EQ(password->text(), s("segredo"));
    EXPECT_TRUE(user->isEnabled());

    // With the system's login no user or password is taken.
    click(&form, "rbLoginSistema");
    ScriptedMessages boxes;
    boxes.answerNo();
    click(&form, "btnSalvar");
    ASSERT_TRUE(form.Accepted());
    // The user and password are still remembered for a switch back, but the result must leave them
    // out. The server is kept, as the system login needs it too.
    EXPECT_TRUE(form.Result().OSAuthentication);
    EXPECT_TRUE(form.Result().UserName.isEmpty());
    EXPECT_TRUE(form.Result().PlainPassword.isEmpty());
    EXPECT_EQ(form.Result().Host, s("db.exemplo:5432"));
}

TEST_F(TfrmConfigDBTest, ASystemLoginFileOpensWithBlankUserEdits)
{
    TRyIniParameters p = postgresParameters();
    // The record asks for the system login and also carries a user and password. The edits open
    // blank, yet the loaded values are kept and appear once the database login is chosen.
    p.OSAuthentication = true;
    TfrmConfigDB form;
    form.SetParameters(p, false);
    EXPECT_TRUE(child<QRadioButton>(&form, "rbLoginSistema")->isChecked());
    EXPECT_TRUE(edit(&form, "edtUsuario")->text().isEmpty());
    click(&form, "rbLoginBanco");
    EXPECT_EQ(edit(&form, "edtUsuario")->text(), s("vendas"));
    EXPECT_EQ(edit(&form, "edtSenha")->text(), s("segredo"));
}

TEST_F(TfrmConfigDBTest, CancellingAsksAndAtStartWarnsThatTheSystemWillNotStart)
{
    for (bool startup : {false, true}) {
        TfrmConfigDB form;
        form.SetParameters(connecting(), startup);
        // Counts the dialog's own signal, since Accepted() is false both while the window is open
        // and after a cancel and could not tell the two apart.
        QSignalSpy rejected(&form, &QDialog::rejected);
        ScriptedMessages boxes;
        // One answer for each click below: the first No keeps the window open, the second Yes
        // closes it.
        boxes.answerNo().answerYes();
        click(&form, "btnCancelar");
        EXPECT_EQ(rejected.count(), 0); // No keeps the window open
        click(&form, "btnCancelar");
        EXPECT_EQ(rejected.count(), 1);
        EXPECT_FALSE(form.Accepted());
        const QString expected =
            startup ? cancelQuestion +
                          s("\n\nAo cancelar sem concluir a parametrização o sistema não será "
                            "iniciado.")
                    : cancelQuestion;
        EXPECT_EQ(boxes.texts(), (QStringList{expected, expected}));
        EXPECT_EQ(boxes.last().defaultButton, MessageButton::No);
    }
}

TEST_F(TfrmConfigDBTest, MillisecondEditsTakeWholeNumbersAndKeepTheirMinimums)
{
    TfrmConfigDB form;
    TRyIniParameters p = connecting();
    // With the timer off these edits and their restore buttons are disabled, and a disabled widget
    // takes neither keys nor click().
    p.TimerParamEnabled = true;
    form.SetParameters(p, false);
    QLineEdit *interval = edit(&form, "edtIntervalo");
    QLineEdit *delay = edit(&form, "edtDelay");

    // Without this the typed digits would join the 15000 already loaded.
    interval->clear();
    // Only digits get in: the a and the comma are dropped and the others close up, which gives
    // 1234.
    type(interval, s("12a3,4"));
    EXPECT_EQ(interval->text(), s("1234"));

    struct Case {
        QLineEdit *edit;
        const char *typed, *afterLeaving;
    };
    // Leaving an edit raises a value below its minimum and leaves the rest alone. For the delay,
    // 100, 499 and blank become 500 while 500 stays; for the interval, 999 and blank become 1000
    // while 2000 stays.
    const Case cases[] = {
        {delay, "100", "500"},      {delay, "", "500"},        {delay, "499", "500"},
        {delay, "500", "500"},      {interval, "999", "1000"}, {interval, "", "1000"},
        {interval, "2000", "2000"},
    };
    for (const Case &c : cases) {
        c.edit->setText(s(c.typed));
        leave(c.edit);
        EXPECT_EQ(c.edit->text(), s(c.afterLeaving))
            << c.edit->objectName().toStdString() << c.typed;
    }

    const std::pair<const char *, const char *> restores[] = {
        {"btnRestauraIntervalo", "15000"},
        {"btnRestauraDelay", "5000"},
        {"btnRestauraProvider", "SQLOLEDB.1"},
        {"btnRestauraPathPrinter", "LPT1.txt"},
    };
    // The loaded record already holds the default values, so each edit is set to 1 first.
    // Otherwise a restore button that did nothing would pass.
    for (QLineEdit *e : form.findChildren<QLineEdit *>())
        e->setText(s("1"));
    for (const auto &[button, value] : restores)
        click(&form, button);
    EXPECT_EQ(interval->text(), s("15000"));
    EXPECT_EQ(delay->text(), s("5000"));
    EXPECT_EQ(edit(&form, "edtProvider")->text(), s("SQLOLEDB.1"));
    EXPECT_EQ(edit(&form, "edtPathPrinter")->text(), s("LPT1.txt"));

    // An edit changed without leaving it is refused, not taken.
    interval->setText(s("abc"));
    ScriptedMessages boxes;
    boxes.answerNo();
    // A click made by code sends no focus-out event, so the minimum is not put in place of the bad
    // text and the save meets abc itself.
    click(&form, "btnSalvar");
    EXPECT_FALSE(form.Accepted());
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
}

TEST_F(TfrmConfigDBTest, EnteringAnEditWithAHintShowsIt)
{
    TfrmConfigDB form;
    form.SetParameters(connecting(), false);
    form.show();
    QLineEdit *provider = edit(&form, "edtProvider");
    enter(provider);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), provider->toolTip());
    leave(provider);
    EXPECT_FALSE(QToolTip::isVisible());
    // This edit has no hint, so entering it must not bring up an empty tip or the previous one.
    enter(edit(&form, "edtBancoDados"));
    EXPECT_FALSE(QToolTip::isVisible());
}

TEST_F(TfrmConfigDBTest, ShowPasswordButtonUnmasksThePassword)
{
    TfrmConfigDB form;
    form.SetParameters(postgresParameters(), false);
    click(&form, "btnMostrarSenha");
    EXPECT_EQ(edit(&form, "edtSenha")->echoMode(), QLineEdit::Normal);
    // The button works as a switch: a second click masks the password again.
    click(&form, "btnMostrarSenha");
    EXPECT_EQ(edit(&form, "edtSenha")->echoMode(), QLineEdit::Password);
}

TEST_F(TfrmConfigDBTest, EditingThroughTheSettingsSavesTheAcceptedWindow)
{
    TfrmConfigDBPresenter presenter;
    db::installConfigFormPresenter(&presenter);
    TRySplashScreen::ShowSplash();
    ASSERT_TRUE(TRySplashScreen::IsShowing());

    bool splashWhileOpen = true;
    // Queued before EditConfiguration, which blocks until the window closes. The shot fires inside
    // the window's own event loop, when the form is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<TfrmConfigDB *>(QApplication::activeModalWidget());
        // ASSERT in a lambda leaves only the lambda, so the test goes on and still needs the
        // second timer to end a window left open.
        ASSERT_NE(form, nullptr);
        // Noted while the window is open, because by the time EditConfiguration returns the splash
        // is showing again.
        splashWhileOpen = TRySplashScreen::IsShowing();
        // The fixture removed the ini file, so the window has no saved database to start from and
        // the save would be refused without a path.
        edit(form, "edtBancoDados")->setText(connecting().Path);
        child<QCheckBox>(form, "chkTimerAtivado")->setChecked(true);
        click(form, "btnSalvar");
    });
    // Closes a window left open by a failed step, so the test cannot hang.
    QTimer::singleShot(5000, [] {
        if (auto *form = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            form->done(QDialog::Rejected);
    });
    ScriptedMessages boxes;
    boxes.answerNo(); // no test before saving
    EXPECT_TRUE(TRyConnectionConfig::EditConfiguration());
    EXPECT_FALSE(splashWhileOpen);
    EXPECT_TRUE(TRySplashScreen::IsShowing());

    TRyIniParameters saved;
    // Reads the settings back through the ini file and not from the form, which proves that the
    // accepted values were written.
    TRyConnectionConfig::ReadIniFile(saved);
    EXPECT_EQ(saved.Path, connecting().Path);
    EXPECT_TRUE(saved.TimerParamEnabled);
}

TEST_F(TfrmConfigDBTest, CancellingAtStartEndsTheStart)
{
    TfrmConfigDBPresenter presenter;
    db::installConfigFormPresenter(&presenter);
    TRySplashScreen::ShowSplash();
    // The first question is answered by ScriptedMessages with no window of its own, so the modal
    // widget this shot finds is the configuration form.
    QTimer::singleShot(0, [] {
        if (auto *form = qobject_cast<TfrmConfigDB *>(QApplication::activeModalWidget()))
            click(form, "btnCancelar");
    });
    QTimer::singleShot(5000, [] {
        if (auto *form = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            form->done(QDialog::Rejected);
    });
    ScriptedMessages boxes;
    boxes.answerYes().answerYes(); // open the configuration; confirm the cancel
    // No ini file exists at this point, so the call first asks whether to configure. Cancelling
    // the window that opens then leaves it with no connection to return.
    EXPECT_FALSE(TRyConnectionConfig::ConfigureConnection());
    EXPECT_EQ(boxes.count(), 2);
    // This ending is added only when the window was opened as part of the start, so it also shows
    // which mode ConfigureConnection chose.
    EXPECT_TRUE(boxes.last().text.endsWith(
        s("Ao cancelar sem concluir a parametrização o sistema não será iniciado.")));
    // The cancel marks the whole application as ending. That mark outlives the test body, and the
    // fixture's ResetForTesting() keeps it from reaching the next test.
    EXPECT_TRUE(TRyApplicationContext::IsTerminating());
    // The window gives the splash back before the cancel marks the end; the start-up
    // sequence then closes it.
    EXPECT_TRUE(TRySplashScreen::IsShowing());
}
