/*
 * Modal dialog that edits the database connection settings, tries them out and hands back the
 * values the user accepted. Execute drives the sequence: it builds the dialog, SetParameters loads
 * a parameter set into the controls, exec runs until save or reject closes the window, and the
 * result is then read. CheckFields guards both the test and the save, and TakeValues turns the
 * controls back into a parameter set. The flags tested_ and testPassed_ tie these steps together:
 * a change to the connection fields clears tested_, so save knows whether the values on screen are
 * the ones that were tried.
 */
#include "framework/ui/frm_config_db.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/ry_edit_tools.h"
#include "framework/ui/ry_splash_screen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// The defaults are kept as text because they go straight into edits, both from the restore buttons
// and from SetParameters when a loaded value is blank or too small.
const QString defaultInterval = QStringLiteral("15000");
const QString defaultDelay = QStringLiteral("5000");
const QString defaultProvider = QStringLiteral("SQLOLEDB.1");
const QString defaultPrinterPath = QStringLiteral("LPT1.txt");
// Both minimums are in milliseconds. They are applied when the edit loses focus, not while the
// user is typing, since "5000" passes through "5" and "50" on the way.
constexpr int minimumDelay = 500;
constexpr int minimumInterval = 1000;
constexpr int hintMilliseconds = 10000;

// These hints quote the minimums as literal text (1.000 here, 500 in the next one), so a change to
// minimumInterval or minimumDelay has to be repeated in them.
const QString hintInterval =
    QStringLiteral("Tempo em milissegundos que timer aguardará entre as execuções da atualização\n"
                   "dos parâmetros.\n\nO tempo mínimo é de 1.000 ms (1 segundo)");
const QString hintDelay =
    QStringLiteral("Tempo em milissegundos que o sistema aguardará antes de apresentar ao usuário\n"
                   "\"Aguardando uma resposta do banco de dados...\".\n\n"
                   "Seu menor valor permitido é 500. ");
const QString hintProvider =
    QStringLiteral("Normalmente esse parâmetro não precisa ser alterado,\n"
                   "altere-o apenas se estiver certo do que está fazendo.");
const QString hintPrinterPath =
    QStringLiteral("Esse é um parâmetro antigo, da época das impressoras matriciais.\n"
                   "Ele foi mantido por compatibilidade com versões antigas do sistema,\n"
                   "é recomendável que você mantenha o valor padrão.");

QLineEdit *newEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

// The buddy has to exist already, which is why buildControls makes each edit or combo box before
// its label.
QLabel *newLabel(QWidget *parent, const char *name, const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setBuddy(buddy);
    return label;
}

// The button takes no focus, so a click on it does not pull the focus out of an edit and set off
// the FocusOut handling in eventFilter.
QToolButton *newRestoreButton(QWidget *parent, const char *name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(parent->style()->standardIcon(QStyle::SP_BrowserReload));
    button->setToolTip(QStringLiteral("Restaura valor padrão"));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// An eye for the show-password button, drawn so that no image file is needed.
QIcon eyeIcon(const QColor &colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 1.4));
    QPainterPath outline;
    // Two curves that meet at the corners (1,8) and (15,8) form the eyelids. Their control points
    // lie at y 1 and 15, but a quadratic curve goes only halfway there, so the lids peak at y 4.5
    // and 11.5 and leave room for the pupil, which spans 5.4 to 10.6.
    outline.moveTo(1, 8);
    outline.quadTo(8, 1, 15, 8);
    outline.quadTo(8, 15, 1, 8);
    p.drawPath(outline);
    p.setBrush(colour);
    p.drawEllipse(QPointF(8, 8), 2.6, 2.6);
    return QIcon(pixmap);
}

// Works on a copy of the edit's current palette, so the other colour roles keep their values.
// resetColour undoes it.
void setBaseColour(QLineEdit *edit, const QColor &colour)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, colour);
    edit->setPalette(palette);
}

// Back to the window colour: the edit's palette follows the application's again.
void resetColour(QLineEdit *edit)
{
    edit->setPalette(QPalette());
}

// Converts the whole trimmed text or throws ConversionError; there is no fallback value. Blank
// text, "12a" and a number too large for int such as "3000000000" all throw, and the message
// quotes the text as typed, spaces included.
int strictInteger(const QLineEdit *edit)
{
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    if (!ok)
        throw ConversionError(
            QStringLiteral("'%1' não é um valor inteiro válido.").arg(edit->text()));
    return value;
}

// Text that is not an int counts as too small. With a minimum of 500, "300", "abc", blank and the
// overflowing "3000000000" all become "500", while "750" is left as it is. Replacing the text
// fires textChanged, so the values then count as untested.
void raiseToMinimum(QLineEdit *edit, int minimum)
{
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    if (!ok || value < minimum)
        edit->setText(QString::number(minimum));
}

} // namespace

// CheckFields paints required fields with this colour when they are blank and with the next one
// when they are filled. The colours stay only while at least one required field is blank.
QColor TfrmConfigDB::BlankFieldColour()
{
    return QColor(255, 94, 94);
}

QColor TfrmConfigDB::FilledFieldColour()
{
    return QColor(155, 255, 155);
}

TfrmConfigDB::TfrmConfigDB(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmConfigDB"));
    setWindowTitle(QStringLiteral("Configuração da conexão com o Banco de Dados"));
    buildControls();
}

TfrmConfigDB::~TfrmConfigDB() = default; // the input tools are children of their edits

// Builds the widgets first and connects the signals last. The handlers reach into many of the
// controls, and the initial setChecked and addItem calls must not run them while some pointers are
// still unset.
void TfrmConfigDB::buildControls()
{
    auto *main = new QVBoxLayout(this);
    // The layout keeps the window at its size hint, so the user cannot resize it and it follows
    // the contents.
    main->setSizeConstraint(QLayout::SetFixedSize);

    auto *connection = new QGridLayout;
    cbxTipoBanco_ = new QComboBox(this);
    cbxTipoBanco_->setObjectName(QStringLiteral("cbxTipoBanco"));
    // The engine travels as item data. SetParameters finds the entry by it and usesServer reads it
    // back, so the order and the wording of the entries can change freely.
    cbxTipoBanco_->addItem(QStringLiteral("SQLite (embutido)"), int(db::Engine::Sqlite));
    cbxTipoBanco_->addItem(QStringLiteral("PostgreSQL"), int(db::Engine::Postgres));
    edtServidor_ = newEdit(this, "edtServidor");
    edtBancoDados_ = newEdit(this, "edtBancoDados");
    lblServidor_ =
        newLabel(this, "lblServidor", QStringLiteral("Servidor PostgreSQL"), edtServidor_);
    connection->addWidget(
        newLabel(this, "lblTipoBanco", QStringLiteral("Tipo de banco de dados"), cbxTipoBanco_), 0,
        0);
    connection->addWidget(cbxTipoBanco_, 0, 1);
    connection->addWidget(lblServidor_, 1, 0);
    connection->addWidget(edtServidor_, 1, 1);
    connection->addWidget(
        newLabel(this, "lblBancoDados", QStringLiteral("Nome do Banco de dados"), edtBancoDados_),
        2, 0);
    connection->addWidget(edtBancoDados_, 2, 1);
    connection->setColumnMinimumWidth(1, 260);
    main->addLayout(connection);

    grpLogin_ = new QGroupBox(QStringLiteral(" Login no PostgreSQL "), this);
    grpLogin_->setObjectName(QStringLiteral("grpLogin"));
    rbLoginSistema_ = new QRadioButton(
        QStringLiteral("Fazer login com o usuário do sistema operacional"), grpLogin_);
    rbLoginSistema_->setObjectName(QStringLiteral("rbLoginSistema"));
    rbLoginBanco_ =
        new QRadioButton(QStringLiteral("Fazer login com usuário do Banco de dados"), grpLogin_);
    rbLoginBanco_->setObjectName(QStringLiteral("rbLoginBanco"));
    // The two radio buttons share a parent and so exclude each other. Checking one here means
    // there is a chosen login type from the start.
    rbLoginBanco_->setChecked(true);
    edtUsuario_ = newEdit(grpLogin_, "edtUsuario");
    edtSenha_ = newEdit(grpLogin_, "edtSenha");
    edtSenha_->setEchoMode(QLineEdit::Password);
    // Character code 42 is the asterisk, shown in place of the style's own password character.
    edtSenha_->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    lblUsuario_ = newLabel(grpLogin_, "lblUsuario", QStringLiteral("Usuário"), edtUsuario_);
    lblSenha_ = newLabel(grpLogin_, "lblSenha", QStringLiteral("Senha"), edtSenha_);
    btnMostrarSenha_ = new QToolButton(grpLogin_);
    btnMostrarSenha_->setObjectName(QStringLiteral("btnMostrarSenha"));
    btnMostrarSenha_->setCheckable(true);
    btnMostrarSenha_->setIcon(eyeIcon(palette().color(QPalette::ButtonText)));
    btnMostrarSenha_->setFocusPolicy(Qt::NoFocus);
    auto *login = new QGridLayout(grpLogin_);
    login->addWidget(rbLoginSistema_, 0, 0, 1, 3);
    login->addWidget(rbLoginBanco_, 1, 0, 1, 3);
    login->addWidget(lblUsuario_, 2, 0);
    login->addWidget(edtUsuario_, 2, 1);
    login->addWidget(lblSenha_, 3, 0);
    login->addWidget(edtSenha_, 3, 1);
    login->addWidget(btnMostrarSenha_, 3, 2);
    main->addWidget(grpLogin_);

    auto *grpTimer = new QGroupBox(QStringLiteral(" Timer de atualização de parâmetros "), this);
    grpTimer->setObjectName(QStringLiteral("grpTimer"));
    chkTimerAtivado_ = new QCheckBox(QStringLiteral("Timer ativado"), grpTimer);
    chkTimerAtivado_->setObjectName(QStringLiteral("chkTimerAtivado"));
    edtIntervalo_ = newEdit(grpTimer, "edtIntervalo");
    edtDelay_ = newEdit(grpTimer, "edtDelay");
    lblIntervalo_ = newLabel(grpTimer, "lblIntervalo",
                             QStringLiteral("Intervalo entre execuções do timer"), edtIntervalo_);
    lblDelay_ = newLabel(grpTimer, "lblDelay",
                         QStringLiteral("Delay da mensagem de \"aguardando\""), edtDelay_);
    btnRestauraIntervalo_ = newRestoreButton(grpTimer, "btnRestauraIntervalo");
    btnRestauraDelay_ = newRestoreButton(grpTimer, "btnRestauraDelay");
    auto *timer = new QGridLayout(grpTimer);
    timer->addWidget(chkTimerAtivado_, 0, 0, 1, 3);
    timer->addWidget(lblIntervalo_, 1, 0);
    timer->addWidget(edtIntervalo_, 1, 1);
    timer->addWidget(btnRestauraIntervalo_, 1, 2);
    timer->addWidget(lblDelay_, 2, 0);
    timer->addWidget(edtDelay_, 2, 1);
    timer->addWidget(btnRestauraDelay_, 2, 2);
    main->addWidget(grpTimer);

    auto *grpGeral = new QGroupBox(this);
    grpGeral->setObjectName(QStringLiteral("grpGeral"));
    edtProvider_ = newEdit(grpGeral, "edtProvider");
    edtPathPrinter_ = newEdit(grpGeral, "edtPathPrinter");
    btnRestauraProvider_ = newRestoreButton(grpGeral, "btnRestauraProvider");
    btnRestauraPathPrinter_ = newRestoreButton(grpGeral, "btnRestauraPathPrinter");
    chkAnimacaoSplash_ =
        new QCheckBox(QStringLiteral("Exibir a Splash Screen do sistema com animação"), grpGeral);
    chkAnimacaoSplash_->setObjectName(QStringLiteral("chkAnimacaoSplash"));
    auto *general = new QGridLayout(grpGeral);
    general->addWidget(newLabel(grpGeral, "lblProvider", QStringLiteral("Provider"), edtProvider_),
                       0, 0);
    general->addWidget(edtProvider_, 0, 1);
    general->addWidget(btnRestauraProvider_, 0, 2);
    general->addWidget(
        newLabel(grpGeral, "lblPathPrinter", QStringLiteral("Path Printer"), edtPathPrinter_), 1,
        0);
    general->addWidget(edtPathPrinter_, 1, 1);
    general->addWidget(btnRestauraPathPrinter_, 1, 2);
    general->addWidget(chkAnimacaoSplash_, 2, 0, 1, 3);
    main->addWidget(grpGeral);

    btnTestar_ = new QPushButton(QStringLiteral("&Testar\nConexão"), this);
    btnTestar_->setObjectName(QStringLiteral("btnTestar"));
    btnSalvar_ = new QPushButton(QStringLiteral("&Salvar"), this);
    btnSalvar_->setObjectName(QStringLiteral("btnSalvar"));
    btnCancelar_ = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar_->setObjectName(QStringLiteral("btnCancelar"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnTestar_);
    buttons->addStretch();
    buttons->addWidget(btnSalvar_);
    buttons->addWidget(btnCancelar_);
    for (QPushButton *b : {btnTestar_, btnSalvar_, btnCancelar_}) {
        b->setAutoDefault(false); // Enter in an edit must not close the window
        b->setDefault(false);
    }
    main->addLayout(buttons);

    // The tooltips serve twice: on hover, and as the hint that eventFilter shows when one of these
    // four edits receives the focus.
    edtIntervalo_->setToolTip(hintInterval);
    edtDelay_->setToolTip(hintDelay);
    edtProvider_->setToolTip(hintProvider);
    edtPathPrinter_->setToolTip(hintPrinterPath);

    // Each edit gets the same two hooks: eventFilter for focus changes and valuesChanged for any
    // new text, whether typed or set by code.
    for (QLineEdit *edit : edits()) {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { valuesChanged(edit); });
    }
    connect(cbxTipoBanco_, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_)
            tested_ = false;
        // These three fields are required for PostgreSQL but not for SQLite, so colours left by an
        // earlier check may no longer apply after a switch.
        for (QLineEdit *edit : {edtServidor_, edtUsuario_, edtSenha_})
            resetColour(edit);
        updateServerControls();
    });
    // One connection covers both directions: because the buttons exclude each other, choosing the
    // database login unchecks this one and fires toggled with false.
    connect(rbLoginSistema_, &QRadioButton::toggled, this,
            [this](bool checked) { loginOptionChosen(checked); });
    connect(btnMostrarSenha_, &QToolButton::toggled, this, [this](bool shown) {
        edtSenha_->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });
    connect(chkTimerAtivado_, &QCheckBox::toggled, this, [this] { updateTimerControls(); });
    connect(chkAnimacaoSplash_, &QCheckBox::toggled, this, [this] { updateTimerControls(); });
    connect(btnRestauraIntervalo_, &QToolButton::clicked, this,
            [this] { edtIntervalo_->setText(defaultInterval); });
    connect(btnRestauraDelay_, &QToolButton::clicked, this,
            [this] { edtDelay_->setText(defaultDelay); });
    connect(btnRestauraProvider_, &QToolButton::clicked, this,
            [this] { edtProvider_->setText(defaultProvider); });
    connect(btnRestauraPathPrinter_, &QToolButton::clicked, this,
            [this] { edtPathPrinter_->setText(defaultPrinterPath); });
    connect(btnTestar_, &QPushButton::clicked, this, [this] { TestConnection(); });
    connect(btnSalvar_, &QPushButton::clicked, this, [this] { save(); });
    connect(btnCancelar_, &QPushButton::clicked, this, [this] { reject(); });
}

// The one list behind the event filter, the change signal and the colour reset. An edit left out
// of it gets no focus handling and does not mark the values as untested. It must not be called
// before buildControls has created all eight edits.
QList<QLineEdit *> TfrmConfigDB::edits() const
{
    return {edtServidor_,  edtBancoDados_, edtUsuario_,  edtSenha_,
            edtIntervalo_, edtDelay_,      edtProvider_, edtPathPrinter_};
}

bool TfrmConfigDB::usesServer() const
{
    return cbxTipoBanco_->currentData().toInt() == int(db::Engine::Postgres);
}

// Loads a parameter set and starts a fresh round: nothing counts as tested, and fields that need a
// default receive it. It can be called again on the same dialog. The startup flag only lengthens
// the question asked by reject.
void TfrmConfigDB::SetParameters(const db::TRyIniParameters &p, bool startup)
{
    // While this is set, loginOptionChosen ignores the radio buttons, so the login fields are
    // filled from p alone and not from whatever they held before.
    filling_ = true;
    parameters_ = p;
    startup_ = startup;
    tested_ = false;
    testPassed_ = false;

    cbxTipoBanco_->setCurrentIndex(cbxTipoBanco_->findData(int(p.Driver)));
    edtServidor_->setText(p.Host);
    edtBancoDados_->setText(p.Path);
    // Qt does not let the checked button of an exclusive pair be unchecked directly. The call that
    // passes true does the work and clears the other, so both lines are needed to cover both
    // cases.
    rbLoginSistema_->setChecked(p.OSAuthentication);
    rbLoginBanco_->setChecked(!p.OSAuthentication);
    // The stored login is remembered even when the system login is on and the fields are shown
    // blank. Switching to the database login then brings it back.
    rememberedUser_ = p.UserName;
    rememberedPassword_ = p.PlainPassword;
    edtUsuario_->setText(p.OSAuthentication ? QString() : rememberedUser_);
    edtSenha_->setText(p.OSAuthentication ? QString() : rememberedPassword_);
    chkTimerAtivado_->setChecked(p.TimerParamEnabled);
    edtIntervalo_->setText(QString::number(p.TimerParamDelay));
    edtDelay_->setText(QString::number(p.DelayLostConnection));
    edtProvider_->setText(p.Provider);
    edtPathPrinter_->setText(p.PrinterPath);
    chkAnimacaoSplash_->setChecked(p.AnimateSplash);

    if (edtIntervalo_->text().trimmed().isEmpty())
        edtIntervalo_->setText(defaultInterval);
    // A loaded value under the minimum gets the default, not the minimum: 300 becomes 5000 here,
    // whereas 300 typed by the user becomes 500 when the edit loses focus.
    if (p.DelayLostConnection < minimumDelay)
        edtDelay_->setText(defaultDelay);
    if (edtProvider_->text().trimmed().isEmpty())
        edtProvider_->setText(defaultProvider);
    if (edtPathPrinter_->text().trimmed().isEmpty())
        edtPathPrinter_->setText(defaultPrinterPath);

    // The old helpers go first, so that a second call does not leave two of them attached to the
    // same edit.
    delete intervalTools_;
    delete delayTools_;
    intervalTools_ = new TRyEditTools(edtIntervalo_, TRyEditTools::Integer);
    delayTools_ = new TRyEditTools(edtDelay_, TRyEditTools::Integer);

    updateServerControls();
    updateLoginControls();
    updateTimerControls();
    filling_ = false;
    tested_ = false;
    // This has to come after the edits are filled, because each text change resets the edit's
    // colour. It marks blank required fields as the window opens, without a message.
    CheckFields(false);
}

// Any new text makes an earlier test result stale and removes the mark that CheckFields left on
// this edit.
void TfrmConfigDB::valuesChanged(QLineEdit *edit)
{
    tested_ = false;
    resetColour(edit);
}

// Swaps the login fields when the user changes the login type. The typed name and password are
// saved before the fields are cleared, so choosing the system login and then going back restores
// them.
void TfrmConfigDB::loginOptionChosen(bool systemLogin)
{
    if (filling_)
        return;
    tested_ = false;
    if (systemLogin) {
        rememberedUser_ = edtUsuario_->text();
        rememberedPassword_ = edtSenha_->text();
        edtUsuario_->clear();
        edtSenha_->clear();
    } else {
        edtUsuario_->setText(rememberedUser_);
        edtSenha_->setText(rememberedPassword_);
    }
    updateLoginControls();
}

// Disabling the group disables its children without touching their own state. When the group is
// enabled again, the fields that updateLoginControls had turned off stay off, so the two methods
// can run in either order.
void TfrmConfigDB::updateServerControls()
{
    // The embedded engine needs only its file: no server and no login.
    const bool server = usesServer();
    lblServidor_->setEnabled(server);
    edtServidor_->setEnabled(server);
    grpLogin_->setEnabled(server);
}

void TfrmConfigDB::updateLoginControls()
{
    const bool databaseLogin = rbLoginBanco_->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{lblUsuario_, edtUsuario_, lblSenha_,
                                                       edtSenha_, btnMostrarSenha_})
        w->setEnabled(databaseLogin);
}

// The fields disabled here are the ones CheckFields stops requiring when the timer is off.
void TfrmConfigDB::updateTimerControls()
{
    const bool on = chkTimerAtivado_->isChecked();
    for (QWidget *w :
         std::initializer_list<QWidget *>{lblIntervalo_, edtIntervalo_, btnRestauraIntervalo_,
                                          lblDelay_, edtDelay_, btnRestauraDelay_})
        w->setEnabled(on);
}

void TfrmConfigDB::resetFieldColours()
{
    for (QLineEdit *edit : edits())
        resetColour(edit);
}

// Returns true when every field required by the current choices has text; it does not check that
// numbers are numbers, which is left to TakeValues. Example: with SQLite, the timer off and the
// database name blank, that field turns red, provider and printer path turn green, the message has
// one line and the result is false.
bool TfrmConfigDB::CheckFields(bool withMessage)
{
    resetFieldColours();
    QString problems;
    QLineEdit *firstBlank = nullptr;
    // Text made of spaces counts as blank. The first blank field is kept so that it can receive
    // the focus after the message.
    const auto require = [&](QLineEdit *edit, const QString &name) {
        if (edit->text().trimmed().isEmpty()) {
            problems += QStringLiteral(" - O valor de ") + name + QStringLiteral(" não é válido\n");
            setBaseColour(edit, BlankFieldColour());
            if (!firstBlank)
                firstBlank = edit;
        } else {
            setBaseColour(edit, FilledFieldColour());
        }
    };
    const bool server = usesServer();
    if (server)
        require(edtServidor_, QStringLiteral("SERVIDOR SQL"));
    require(edtBancoDados_, QStringLiteral("BASE DE DADOS"));
    // User and password matter only when there is a server and the login is not the operating
    // system's.
    if (server && rbLoginBanco_->isChecked()) {
        require(edtUsuario_, QStringLiteral("USUÁRIO"));
        require(edtSenha_, QStringLiteral("SENHA"));
    }
    if (chkTimerAtivado_->isChecked()) {
        require(edtIntervalo_, QStringLiteral("INTERVALO ENTRE EXECUÇÕES"));
        require(edtDelay_, QStringLiteral("DELAY DA MENSAGEM DE \"AGUARDANDO\""));
    }
    require(edtProvider_, QStringLiteral("PROVIDER"));
    require(edtPathPrinter_, QStringLiteral("PATH PRINTER"));

    if (!firstBlank) {
        // With nothing missing, the green marks go away too, so a complete form looks neutral.
        resetFieldColours();
        return true;
    }
    if (withMessage) {
        MensagemSistema(QStringLiteral("O preenchimento dos campos apresentou problema:\n\n") +
                            problems,
                        QStringLiteral("E"));
        // Qt cannot give the focus to a disabled or hidden edit, so such a field is only reported.
        if (firstBlank->isEnabled() && firstBlank->isVisible())
            firstBlank->setFocus();
    }
    return false;
}

// Builds a new parameter set from the controls, with texts trimmed, the password included. It
// throws ConversionError when the interval or the delay is not an integer, whether or not the
// timer is checked, so both callers run it inside a try block.
db::TRyIniParameters TfrmConfigDB::TakeValues() const
{
    db::TRyIniParameters p;
    p.Driver = usesServer() ? db::Engine::Postgres : db::Engine::Sqlite;
    p.Host = edtServidor_->text().trimmed();
    p.IP.clear();
    p.Path = edtBancoDados_->text().trimmed();
    p.OSAuthentication = rbLoginSistema_->isChecked();
    // With the system login, the user name and password keep the values of a newly made parameter
    // set.
    if (!p.OSAuthentication) {
        p.UserName = edtUsuario_->text().trimmed();
        p.PlainPassword = edtSenha_->text().trimmed();
    }
    // Password gets the same text as PlainPassword, and PasswordScrambled is set to false to
    // match.
    p.Password = p.PlainPassword;
    p.Provider = edtProvider_->text().trimmed();
    p.Data = 0;
    p.PasswordScrambled = false;
    p.TimerParamEnabled = chkTimerAtivado_->isChecked();
    p.TimerParamDelay = strictInteger(edtIntervalo_);
    p.DelayLostConnection = strictInteger(edtDelay_);
    p.AnimateSplash = chkAnimacaoSplash_->isChecked();
    p.PrinterPath = edtPathPrinter_->text().trimmed();
    return p;
}

// Tries the values on screen and reports the outcome to the user. The outcome is also left in
// testPassed_ for save, and a failed field check or a caught conversion error counts as a failed
// test.
void TfrmConfigDB::TestConnection()
{
    bool passed = false;
    if (CheckFields(true)) {
        try {
            const db::TRyIniParameters values = TakeValues();
            QApplication::setOverrideCursor(Qt::WaitCursor);
            passed = db::TRyConnectionConfig::TestConfiguration(values);
            QApplication::restoreOverrideCursor();
            if (passed) {
                MensagemSistema(QStringLiteral("Configuração testada com sucesso!\n\n"
                                               "Conexão com o Banco de Dados estabelecida com "
                                               "sucesso usando a parametrização atual."),
                                QStringLiteral("I"));
            } else {
                resetFieldColours();
                MensagemSistema(QStringLiteral("A parametrização tem algum problema!\n\n"
                                               "Não foi possível estabelecer a conexão com o Banco "
                                               "de Dados usando a parametrização atual."),
                                QStringLiteral("E"));
            }
        } catch (const Error &e) {
            MensagemSistema(e.message(), QStringLiteral("E"));
        }
    }
    tested_ = true;
    testPassed_ = passed;
}

// Closes the dialog only with values that passed the field check and convert cleanly. Untested
// values bring an offer to test them; if the user declines, tested_ stays false, the second
// question is skipped and the values are accepted. If the test ran and failed, now or earlier, the
// user must confirm before going on.
void TfrmConfigDB::save()
{
    if (!CheckFields(true))
        return;
    if (!tested_ &&
        ConfirmacaoSistema(QStringLiteral("A configuração atual não foi testada, deseja testá-la "
                                          "antes de gravar?")))
        TestConnection();
    if (tested_ && !testPassed_ &&
        !ConfirmacaoSistema(QStringLiteral("A configuração atual não passou no teste, deseja "
                                           "gravá-la mesmo assim?"),
                            QStringLiteral("N")))
        return;
    // The result is stored before the dialog closes. A conversion error leaves the window open so
    // that the number can be corrected.
    try {
        result_ = TakeValues();
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
        return;
    }
    accepted_ = true;
    QDialog::accept();
}

// Qt sends the Esc key and the window's close button here as well as Cancel, so all three ask
// first. Answering no returns without calling the base method, and the window stays open.
void TfrmConfigDB::reject()
{
    accepted_ = false;
    QString question =
        QStringLiteral("Confirma o cancelamento da parametrização da conexão com Banco de Dados?");
    if (startup_)
        question += QStringLiteral(
            "\n\nAo cancelar sem concluir a parametrização o sistema não será iniciado.");
    if (!ConfirmacaoSistema(question, QStringLiteral("N")))
        return;
    QDialog::reject();
}

// Shows the hint when an edit is entered and tidies the edit when it is left. Both cases end in
// the base call, so the edit still gets its own focus event.
bool TfrmConfigDB::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit || !edits().contains(edit))
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        if (edit == edtIntervalo_ || edit == edtDelay_ || edit == edtProvider_ ||
            edit == edtPathPrinter_)
            QToolTip::showText(edit->mapToGlobal(QPoint(edit->width() / 2, edit->height())),
                               edit->toolTip(), edit, QRect(), hintMilliseconds);
    } else if (event->type() == QEvent::FocusOut) {
        QToolTip::hideText();
        // Leaving an edit clears its red or green mark even if the text did not change. The next
        // CheckFields paints it again if needed.
        resetColour(edit);
        if (edit == edtDelay_)
            raiseToMinimum(edtDelay_, minimumDelay);
        else if (edit == edtIntervalo_)
            raiseToMinimum(edtIntervalo_, minimumInterval);
    }
    return QDialog::eventFilter(watched, event);
}

// Centres the window on the part of the screen not taken by taskbars. With an area of 1920 by 1040
// at the origin and a window of 400 by 500, the centres are (959,519) and (199,249), so it moves
// to (760,270).
void TfrmConfigDB::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}

// Runs the whole dialog and returns the answer by value. When the user cancels, Accepted is false
// and Parameters is left as constructed, so callers must look at Accepted first.
db::TRyIniVerifyResult TfrmConfigDB::Execute(const db::TRyIniParameters &parameters, bool startup)
{
    // The splash screen is hidden while the dialog is open and brought back only if it was showing
    // before.
    const bool splashWasShowing = TRySplashScreen::IsShowing();
    if (splashWasShowing)
        TRySplashScreen::HideSplash();
    db::TRyIniVerifyResult answer;
    {
        // The inner block destroys the form before the splash screen returns, so the result has to
        // be copied out inside it.
        TfrmConfigDB form;
        form.SetParameters(parameters, startup);
        form.exec();
        answer.Accepted = form.Accepted();
        if (answer.Accepted)
            answer.Parameters = form.Result();
    }
    // If the application began to terminate while the dialog was open, the splash screen stays
    // hidden.
    if (splashWasShowing && !db::TRyApplicationContext::IsTerminating())
        TRySplashScreen::ShowSplash();
    return answer;
}

} // namespace tarvo
