/*
 * Gives the main window its function-key actions, quick menu, counter icons and periodic refresh.
 * The constructor registers window classes, makes the actions, hides the unconfigured ones and
 * builds the menu from the result; installMainTools then starts the refresh and the counters. A
 * key, button or icon click runs a method inside guarded, which may start a program, open an
 * address or create a window by class name. Programs, addresses and modal windows go through hooks
 * shared by the whole process. Counts from the counter thread reach the icon as queued signals on
 * the main thread.
 */
#include "shell/ui/main_tools.h"

#include "framework/app/ry_general_tools.h"
#include "framework/app/usage_log.h"
#include "framework/core/messages.h"
#include "framework/core/registry_store.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/ry_connection_config.h"
#include "framework/ui/form_registry.h"
#include "shell/database_size.h"
#include "shell/db_refresh.h"
#include "shell/handheld_orders.h"
#include "shell/menu_dispatch.h"
#include "shell/tdm_kelm.h"
#include "shell/ui/placeholders.h"
#include "shell/ui/tf_kelm.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace tarvo::shell {

namespace {

MainTools::Launcher defaultLauncher()
{
    return [](const QString &program, const QStringList &arguments) {
        return QProcess::startDetached(program, arguments);
    };
}

MainTools::Opener defaultOpener()
{
    return [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}

// The two kinds of window behave differently: a QDialog blocks here until it is closed and is then
// deleted, while another widget is shown and the call returns at once. Callers must therefore hand
// the form over and not touch it afterwards.
MainTools::ModalRunner defaultModalRunner()
{
    return [](QWidget *form) {
        if (auto *dialog = qobject_cast<QDialog *>(form)) {
            dialog->exec();
            delete dialog;
            return;
        }
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->setWindowModality(Qt::ApplicationModal);
        form->show();
    };
}

// The first three hooks have a working default and are called without a test. The others start
// empty, and since calling an empty std::function throws, each use tests them first.
struct Hooks {
    MainTools::Launcher launcher = defaultLauncher();
    MainTools::Opener opener = defaultOpener();
    MainTools::ModalRunner modal = defaultModalRunner();
    std::function<void(TF_kelm &)> novidades;
    std::function<void(TF_kelm &)> statusSefaz;
    MainTools::Alertas alertas;
    std::function<bool()> afv;
};

// Built on first use, so a hook can be installed before any main window exists.
Hooks &hooks()
{
    static Hooks h;
    return h;
}

// Windows of other subsystems that these tools open; placeholders until they land.
const QStringList &windowClasses()
{
    static const QStringList names{
        QStringLiteral("TF_tabProd"),       QStringLiteral("TfrmCentralCliente"),
        QStringLiteral("TfrmAlterarSenha"), QStringLiteral("TfrmMnuMorvicRel"),
        QStringLiteral("TfrmCliente")};
    return names;
}

db::TRyApplicationContextUserData currentUser()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user;
}

// Runs an action; what fails is told to the user instead of escaping into the event loop.
void guarded(const std::function<void()> &action)
{
    // Qt does not support exceptions that leave a slot or an event handler, so the error has to
    // stop here. Exceptions not derived from std::exception still pass through.
    try {
        action();
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("Erro durante a execução: ") + QString::fromUtf8(e.what()),
                        QStringLiteral("E"));
    }
}

} // namespace

// An empty function brings the default back, which is what lets launch() call the hook untested.
// SetOpener and SetModalRunner keep the same rule.
void MainTools::SetLauncher(Launcher launcher)
{
    hooks().launcher = launcher ? std::move(launcher) : defaultLauncher();
}

void MainTools::SetOpener(Opener opener)
{
    hooks().opener = opener ? std::move(opener) : defaultOpener();
}

void MainTools::SetModalRunner(ModalRunner runner)
{
    hooks().modal = runner ? std::move(runner) : defaultModalRunner();
}

void MainTools::SetVerificaAcessoNovidades(std::function<void(TF_kelm &)> check)
{
    hooks().novidades = std::move(check);
}

void MainTools::SetControlaStatusSEFAZ(std::function<void(TF_kelm &)> step)
{
    hooks().statusSefaz = std::move(step);
}

void MainTools::SetAlertas(Alertas alertas)
{
    hooks().alertas = std::move(alertas);
}

// While this is empty, a click on the order icon does nothing.
void MainTools::SetVerificaHabilitacaoAfv(std::function<bool()> check)
{
    hooks().afv = std::move(check);
}

void MainTools::ResetHooks()
{
    // A fresh Hooks runs its member initialisers again: launcher, opener and modal runner return
    // to their defaults, the optional hooks become empty.
    hooks() = Hooks();
}

QString MainTools::ToolsKey()
{
    return QStringLiteral("HKEY_CURRENT_USER\\Tarvo\\Ferramentas");
}

// A missing value, a blank one and an unreadable store all give an empty string, so callers have a
// single test for "not configured".
QString MainTools::ToolSetting(const QString &name)
{
    try {
        const std::optional<QVariant> value = registryRead(ToolsKey(), name);
        return value ? value->toString().trimmed() : QString();
    } catch (const std::exception &) {
        return QString(); // an unreadable store leaves the tool unconfigured
    }
}

// The connection is chosen once: the one passed in, else the data module's if it is connected at
// this moment, else none. A data module that connects later is not picked up.
MainTools::MainTools(TF_kelm &main, db::Database *db)
    : QObject(&main), main_(main),
      db_(db ? db : (main.dm() && main.dm()->Connected() ? &main.dm()->Connection() : nullptr))
{
    // MainTools::of finds the object by this name.
    setObjectName(QStringLiteral("MainTools"));
    registerPlaceholderWindows(windowClasses());

    makeAction(QStringLiteral("Usuario"), QStringLiteral("Configurações do Usuário"),
               QKeySequence(Qt::Key_F6), &MainTools::UsuarioExecute);
    makeAction(QStringLiteral("Calc"), QStringLiteral("Calculadora"), QKeySequence(Qt::Key_F5),
               &MainTools::CalcExecute);
    makeAction(QStringLiteral("Produtos"), QStringLiteral("Lista de Produtos"),
               QKeySequence(Qt::Key_F10), &MainTools::ProdutosExecute);
    makeAction(QStringLiteral("actWord"), QStringLiteral("Word"), QKeySequence(Qt::Key_F7),
               &MainTools::actWordExecute);
    makeAction(QStringLiteral("actExcel"), QStringLiteral("Excel"), QKeySequence(Qt::Key_F8),
               &MainTools::actExcelExecute);
    makeAction(QStringLiteral("actEnviarErro"), QStringLiteral("Enviar Erro"),
               QKeySequence(Qt::Key_F3), &MainTools::actEnviarErroExecute)
        ->setToolTip(QStringLiteral("Enviar Erro via Email"));
    makeAction(QStringLiteral("actMorvicRel"), QStringLiteral("Gerador de Relatórios"),
               QKeySequence(Qt::CTRL | Qt::Key_F10), &MainTools::actMorvicRelExecute);
    makeAction(QStringLiteral("actClientes"), QStringLiteral("Central do Cliente"),
               QKeySequence(Qt::Key_F11), &MainTools::actClientesExecute)
        ->setToolTip(QStringLiteral("Clientes"));
    makeAction(QStringLiteral("actSuporte"), QStringLiteral("Central de Atendimento"),
               QKeySequence(Qt::Key_F12), &MainTools::actSuporteExecute);
    makeAction(QStringLiteral("actSuporteRemoto"), QStringLiteral("Suporte Remoto"),
               QKeySequence(Qt::Key_F9), &MainTools::actSuporteRemotoExecute);
    makeAction(QStringLiteral("actDbConfig"), QStringLiteral("Configuração do Banco de Dados"),
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12), &MainTools::actDbConfigExecute);

    // Tools that are not configured on this workstation are not offered.
    action(QStringLiteral("Calc"))
        ->setVisible(!ToolSetting(QStringLiteral("Calculadora")).isEmpty());
    action(QStringLiteral("actWord"))
        ->setVisible(!ToolSetting(QStringLiteral("EditorTexto")).isEmpty());
    action(QStringLiteral("actExcel"))
        ->setVisible(!ToolSetting(QStringLiteral("Planilha")).isEmpty());
    action(QStringLiteral("actSuporteRemoto"))
        ->setVisible(!ToolSetting(QStringLiteral("SuporteRemoto")).isEmpty());
    action(QStringLiteral("actSuporte"))
        ->setVisible(!ToolSetting(QStringLiteral("SiteSuporte")).isEmpty());

    // Comes after the visibility settings above, because each button copies its action's
    // visibility while it is built.
    buildQuickMenu();
    buildCounters();

    refresh_ = new TRyTimerThreadDbRefresh(this);
    // Installed after refresh_ is created: the filter uses it on the window's Close without
    // testing for null.
    main_.installEventFilter(this);
}

MainTools::~MainTools()
{
    // Members are destroyed in reverse order of declaration, so without this line counterSleeper_,
    // which was handed to the counter, would be gone before the counter itself.
    contaPD_.reset();
}

// Returns null until the tools are built. Looking at direct children is enough, since the
// constructor makes the window the parent.
MainTools *MainTools::of(const TF_kelm &main)
{
    return main.findChild<MainTools *>(QStringLiteral("MainTools"), Qt::FindDirectChildrenOnly);
}

// The window owns the action, while the connection is tied to this object and ends with it. Each
// trigger goes through guarded, so the Execute methods may throw when started by key or button.
QAction *MainTools::makeAction(const QString &name, const QString &text, const QKeySequence &key,
                               void (MainTools::*slot)())
{
    auto *act = new QAction(text, &main_);
    act->setObjectName(name);
    act->setShortcut(key);
    act->setShortcutContext(Qt::WindowShortcut);
    connect(act, &QAction::triggered, this,
            [this, slot] { guarded([this, slot] { (this->*slot)(); }); });
    // A shortcut works only through a widget that holds the action. "actEnviarErro" and
    // "actDbConfig" have no quick menu button, so their keys depend on this line.
    main_.addAction(act);
    actions_.append(act);
    return act;
}

// The name must match exactly, case included. An unknown name gives null, which the constructor
// and buildQuickMenu do not test, so the names they use must stay equal to those given to
// makeAction.
QAction *MainTools::action(const QString &name) const
{
    for (QAction *act : actions_)
        if (act->objectName() == name)
            return act;
    return nullptr;
}

// A window without a quick menu page gets no group; the actions and their keys work all the same.
void MainTools::buildQuickMenu()
{
    QWidget *page = main_.quickMenu();
    if (!page)
        return;
    if (!page->layout())
        new QVBoxLayout(page);
    auto *group = new QGroupBox(QStringLiteral("Menu Rápido"), page);
    group->setObjectName(QStringLiteral("grpMenuRapido"));
    auto *layout = new QVBoxLayout(group);
    const QStringList order{QStringLiteral("Calc"),
                            QStringLiteral("Produtos"),
                            QStringLiteral("Usuario"),
                            QStringLiteral("actMorvicRel"),
                            QStringLiteral("actClientes"),
                            QStringLiteral("actSuporte"),
                            QStringLiteral("actSuporteRemoto"),
                            QStringLiteral("actWord"),
                            QStringLiteral("actExcel")};
    // This list sets the order of the buttons, independent of the order in which the actions were
    // made.
    for (const QString &name : order) {
        QAction *act = action(name);
        auto *button = new QToolButton(group);
        button->setObjectName(QStringLiteral("btn") + name);
        button->setDefaultAction(act);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // An explicit false keeps the button hidden when the page is shown later. The value is
        // copied once and not updated afterwards.
        button->setVisible(act->isVisible());
        layout->addWidget(button);
    }
    // First on the page, whatever else the menus put there.
    if (auto *column = qobject_cast<QBoxLayout *>(page->layout())) {
        column->insertWidget(0, group);
        // A count of 1 means the group is alone on the page; the stretch then keeps it at the top.
        // With other items already there the count is 2 or more and their layout is left as it is.
        if (column->count() == 1)
            column->addStretch();
    } else {
        page->layout()->addWidget(group);
    }
}

void MainTools::buildCounters()
{
    // A QLabel has no click signal, so each icon reports its events to eventFilter, which
    // recognises the click.
    auto makeIcon = [this](const QString &name, const QString &hint) {
        auto *icon = new QLabel;
        icon->setObjectName(name);
        icon->setToolTip(hint);
        icon->setCursor(Qt::PointingHandCursor);
        icon->setProperty("imagem", -1);
        icon->installEventFilter(this);
        return icon;
    };
    imgContPed_ = makeIcon(QStringLiteral("imgContPed"),
                           QStringLiteral("Clique para abrir o Monitor de Captura AFV"));
    imgContAlertas_ = makeIcon(QStringLiteral("imgContAlertas"), QString());

    // The bar is looked up by object name and must have a horizontal layout. If either is missing,
    // layout is null and the fallback below applies.
    auto *header = main_.findChild<QFrame *>(QStringLiteral("Panel2"));
    auto *layout = header ? qobject_cast<QHBoxLayout *>(header->layout()) : nullptr;
    if (!layout) {
        // No header bar to hold them: they live with the tools.
        for (QLabel *icon : {imgContPed_, imgContAlertas_})
            icon->setParent(&main_);
        return;
    }
    // Before the version and date, which stay rightmost.
    const int at = std::max(0, layout->count() - 1);
    // Both go in at the same index, so the second pushes the first to the right. With 3 items, at
    // is 2: alerts take position 2, then orders take it and alerts move to 3, leaving the former
    // last item still last at 4.
    layout->insertWidget(at, imgContAlertas_);
    layout->insertWidget(at, imgContPed_);
}

// Receives the events of the main window and of both icons. Nothing is consumed: the base class
// result is returned, so closing and mouse handling go on as usual.
bool MainTools::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &main_ && event->type() == QEvent::Close) {
        // The refresh stops with the main window; it is freed with it.
        refresh_->SetEnabled(false);
    } else if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            // An event filter sees the event before the label does, even when the label is
            // disabled, so the enabled state has to be tested here. IniciaContadorPedidos sets it.
            if (watched == imgContPed_ && imgContPed_->isEnabled())
                guarded([this] { imgContPedClick(); });
            else if (watched == imgContAlertas_)
                guarded([this] { imgContAlertasClick(); });
        }
    }
    return QObject::eventFilter(watched, event);
}

// Tested at each use, because the connection may have been closed since the constructor. Callers
// treat null as "do nothing" or skip the step that needs the database.
db::Database *MainTools::connection() const
{
    return db_ && db_->isOpen() ? db_ : nullptr;
}

bool MainTools::JanelaAberta(const QString &className)
{
    // One leading T is dropped: "TF_tabProd" is also found as "F_tabProd". The comparison below is
    // case-sensitive.
    const QString bare = className.startsWith(QLatin1Char('T')) ? className.mid(1) : className;
    // Hidden widgets are listed too, so a window that was hidden but not yet deleted still counts
    // as open.
    const QList<QWidget *> widgets = QApplication::allWidgets();
    return std::any_of(widgets.begin(), widgets.end(), [&](QWidget *w) {
        const QString name = w->objectName();
        return !name.isEmpty() && (name == className || name == bare);
    });
}

// While a window of one of these classes exists, the product list and the customer centre do not
// open. Spelling matters: "Tfrm_Pedido7" and "Tfrm_pedido6" differ in case, and the match is
// exact.
const QStringList &MainTools::JanelasPedido()
{
    static const QStringList names{
        QStringLiteral("TF_pedido"),         QStringLiteral("Tfrm_pedido2"),
        QStringLiteral("Tfrm_pedido3"),      QStringLiteral("Tfrm_pedido4"),
        QStringLiteral("Tfrm_pedido5"),      QStringLiteral("Tfrm_pedido6"),
        QStringLiteral("Tfrm_Pedido7"),      QStringLiteral("Tfrm_pedido9"),
        QStringLiteral("Tfrm_pedido10"),     QStringLiteral("Tfrm_Pedido11"),
        QStringLiteral("TF_pedido_vcusto"),  QStringLiteral("TfrmSepAutPedVda"),
        QStringLiteral("TfrmPedidoAtendCli")};
    return names;
}

namespace {

bool pedidoAberto()
{
    const QStringList &names = MainTools::JanelasPedido();
    return std::any_of(names.begin(), names.end(),
                       [](const QString &name) { return MainTools::JanelaAberta(name); });
}

} // namespace

// Takes top before left, the reverse of move(x, y). Inside the MDI area the form becomes a child
// of its frame, and position and deletion on close belong to that frame; without an area they
// belong to the form. Returns the form in both cases, or null if it cannot be created.
QWidget *MainTools::openInArea(const QString &className, int top, int left)
{
    QWidget *form = CriaFormPorNome(className);
    if (!form)
        return nullptr;
    QMdiArea *area = main_.mdiArea();
    if (area) {
        QMdiSubWindow *sub = area->addSubWindow(form);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->move(left, top);
        sub->show();
    } else {
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->move(left, top);
        form->show();
    }
    return form;
}

bool MainTools::launch(const QString &setting)
{
    // The setting is read at each start, so a changed command line applies without a restart.
    // Quotes keep spaces together: "my calc" -a gives the program my calc and the argument -a. An
    // empty setting gives no parts and starts nothing.
    const QStringList parts = QProcess::splitCommand(ToolSetting(setting));
    if (parts.isEmpty())
        return false;
    // A program that does not start is not reported, as with any outside tool.
    return hooks().launcher(parts.first(), parts.mid(1));
}

// --- Tools.

void MainTools::UsuarioExecute()
{
    QWidget *form = CriaFormPorNome(QStringLiteral("TfrmAlterarSenha"));
    if (!form)
        return;
    form->setWindowTitle(QStringLiteral(":: Configuração do Usuário ::"));
    // Found by name, so a form without this field is simply shown as it is.
    if (auto *current = form->findChild<QLineEdit *>(QStringLiteral("edtSenhaAtual")))
        current->setEnabled(true);
    // The runner now owns the form and may already have deleted it when the call returns.
    hooks().modal(form);
}

void MainTools::CalcExecute()
{
    launch(QStringLiteral("Calculadora"));
}

void MainTools::ProdutosExecute()
{
    // Not opened beside an order window, and not opened twice.
    if (pedidoAberto() || JanelaAberta(QStringLiteral("TF_tabProd")))
        return;
    openInArea(QStringLiteral("TF_tabProd"), 20, 20);
}

void MainTools::actWordExecute()
{
    launch(QStringLiteral("EditorTexto"));
}

void MainTools::actExcelExecute()
{
    launch(QStringLiteral("Planilha"));
}

void MainTools::actEnviarErroExecute()
{
    MensagemSistema(QStringLiteral("Enviar Erro"), QStringLiteral("E"));
}

void MainTools::actMorvicRelExecute()
{
    // The report generator works on the program's own connection; no connection text (and so
    // no password) is copied anywhere.
    db::Database *db = connection();
    if (!db)
        return;
    const db::TRyApplicationContextUserData user = currentUser();
    const QVariant admin = db->scalar(
        QStringLiteral("SELECT HAB_ADMIN_MORVICREL FROM TUSUARIOS WHERE COD_EMPRESA = ? AND "
                       "COD_USER = ?"),
        {user.companyCode, user.userCode});
    // Only an exact "S" takes this branch; a null value converts to an empty string and goes on to
    // the report menu.
    if (admin.toString() == QLatin1String("S")) {
        QApplication::beep();
        MensagemSistema(QStringLiteral("Erro: O explorador de relatórios não está disponível."),
                        QStringLiteral("E"));
        return;
    }
    // The QPointer becomes null when the window is deleted on close, so an open window is reused
    // and a closed one is created again.
    if (!mnuMorvicRel_)
        mnuMorvicRel_ = openInArea(QStringLiteral("TfrmMnuMorvicRel"), 0, 0);
    if (!mnuMorvicRel_)
        return;
    // In the MDI area the parent is the frame, and that is what must be sized and shown; without
    // an area the form stands for itself.
    QWidget *frame =
        mnuMorvicRel_->parentWidget() ? mnuMorvicRel_->parentWidget() : mnuMorvicRel_.data();
    // Applied on every call, so a reused window also returns to the corner and to this size.
    frame->setGeometry(0, 0, 425, 380);
    frame->show();
}

void MainTools::actClientesExecute()
{
    db::Database *db = connection();
    if (!db)
        return;
    // The tests run from here to the audit entry, so a refused request leaves no entry.
    const db::TRyApplicationContextUserData user = currentUser();
    // The right of the company the user logged in to, read as every other right is (the
    // system's name compared without regard to case).
    if (!app::TRyGeneralTools::UserHasMenuItem(*db, user.companyCode, user.userCode, 3, 5,
                                               QStringLiteral("Vendas"))) {
        MensagemSistema(QStringLiteral("Acesso a Central do Cliente não permitido!"),
                        QStringLiteral("I"));
        return;
    }
    if (pedidoAberto())
        return;
    if (JanelaAberta(QStringLiteral("TfrmCentralCliente")) &&
        JanelaAberta(QStringLiteral("TfrmCentralClienteImpExp")))
        return;
    app::GravaAuditoriaRotina(*db, user.name, QStringLiteral("Central do Cliente"));
    openInArea(QStringLiteral("TfrmCentralCliente"), 0, 0);
}

void MainTools::actSuporteExecute()
{
    // Checked before it reaches the opener, because QDesktopServices also handles other schemes,
    // such as file addresses, with whatever program the system has registered for them.
    const QUrl url(ToolSetting(QStringLiteral("SiteSuporte")));
    if (!EnderecoPermitido(url)) {
        MensagemSistema(QStringLiteral("Endereço recusado: somente endereços http ou https "
                                       "podem ser abertos."),
                        QStringLiteral("E"));
        return;
    }
    hooks().opener(url);
}

void MainTools::actSuporteRemotoExecute()
{
    launch(QStringLiteral("SuporteRemoto"));
}

void MainTools::actDbConfigExecute()
{
    // The shortcut exists for everyone; for a user without the support flag it does nothing and
    // shows no message.
    if (!currentUser().supportUser)
        return;
    if (db::TRyConnectionConfig::EditConfiguration())
        TRyMessage::ShowInformation(
            QStringLiteral("As alterações nos dados de conexão com o banco de dados entrarão em "
                           "vigor na próxima abertura do sistema."));
}

// --- Counters.

int MainTools::ImagemContadorPedidos(int count)
{
    return std::clamp(count, 0, 10);
}

int MainTools::ImagemContadorAlertas(int count)
{
    return std::clamp(count, 0, 10);
}

// Draws a disc with a one-pixel margin in a 24 by 24 picture, grey for 0 and red above it. Counts
// of 10 and 37 both arrive as picture 10 and both read "10+".
QPixmap MainTools::ImagemContador(int picture)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without this the disc would get an outline; the pen is set again for the text.
    painter.setPen(Qt::NoPen);
    painter.setBrush(picture > 0 ? QColor(0xc0, 0x39, 0x2b) : QColor(0x7f, 0x8c, 0x8d));
    painter.drawEllipse(1, 1, 22, 22);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter,
                     picture >= 10 ? QStringLiteral("10+") : QString::number(picture));
    return pixmap;
}

void MainTools::MostraImagem(QLabel *icon, int picture)
{
    if (!icon)
        return;
    // Recorded for a cleared icon as well, so the property always tells what is shown.
    icon->setProperty("imagem", picture);
    if (picture < 0)
        icon->clear();
    else
        icon->setPixmap(ImagemContador(picture));
}

// Runs for each count the thread sends. A negative count is raised to 0 first, so a count never
// clears the picture; that takes a direct MostraImagem call with -1.
void MainTools::AtualizaIcone(int count, const QString &hint)
{
    MostraImagem(imgContPed_, ImagemContadorPedidos(count));
    imgContPed_->setToolTip(hint);
}

void MainTools::IniciaContadores()
{
    // Both icons show 0 before anything that can throw. Each step after that is guarded on its
    // own, so one that fails is reported and the next still runs.
    MostraImagem(imgContAlertas_, 0);
    MostraImagem(imgContPed_, 0);
    if (hooks().novidades)
        guarded([this] { hooks().novidades(main_); });
    guarded([this] { IniciaAlertas(); });
    guarded([this] { IniciaContadorPedidos(); });
}

void MainTools::IniciaAlertas()
{
    const Alertas &alertas = hooks().alertas;
    if (alertas.AtualizaAvisoAlertas)
        alertas.AtualizaAvisoAlertas(main_, imgContAlertas_);
    else
        imgContAlertas_->setToolTip(QStringLiteral("Clique para abrir a central de alertas."));
    // The thread starts only if the version check exists and returns true and the start function
    // is installed.
    if (alertas.VerificaVersaoAlertas && alertas.VerificaVersaoAlertas(main_) &&
        alertas.IniciaThreadAlerta)
        alertas.IniciaThreadAlerta(main_, imgContAlertas_);
}

void MainTools::IniciaContadorPedidos()
{
    db::Database *db = connection();
    if (!db)
        return;
    HandheldCapture &capture = handheldCapture();
    const db::TRyApplicationContextUserData user = currentUser();
    // Without the right the icon is hidden and no counter is started.
    if (!capture.VerificaDireitoCapturaPda(*db, user.companyCode, user.userCode)) {
        imgContPed_->setVisible(false);
        return;
    }
    // Right and use are separate: a user with the right but without use in place sees the icon,
    // yet cannot click it.
    imgContPed_->setEnabled(capture.VerificaUsoCapturaPda(*db, false));
    imgContPed_->setVisible(true);
    // The old counter goes before the new one is made. Assigning alone would construct the new one
    // first, and both would exist for a moment.
    contaPD_.reset();
    try {
        // The thread opens its own connection, on itself, with the main one's settings.
        contaPD_ = std::make_unique<TThreadContaPD>(db->settings(), capture.IntervaloContagem(*db),
                                                    nullptr, counterSleeper_);
        // Widgets may be used only on the main thread, so the counter receives a copy of the
        // state, taken after it was set above.
        contaPD_->IconEnabled = imgContPed_->isEnabled();
        // Queued, so that AtualizaIcone runs on the main thread; a direct call would change the
        // label from the counter thread.
        connect(contaPD_.get(), &TThreadContaPD::Contagem, this, &MainTools::AtualizaIcone,
                Qt::QueuedConnection);
    } catch (...) {
        contaPD_.reset();
        // A counter that cannot start leaves the icon without a picture, so that 0 is not mistaken
        // for a real count. The exception ends here and no message is shown.
        MostraImagem(imgContPed_, -1);
    }
}

void MainTools::imgContPedClick()
{
    // The check comes before the form is created, so a refusal leaves nothing to free.
    if (!hooks().afv || !hooks().afv())
        return;
    QWidget *form = CriaFormPorNome(QStringLiteral("TfrmMonitorCaptura"));
    if (!form)
        return;
    // Subtracting the form's own centre puts its middle on the screen's: an 800 by 600 form on a
    // 1920 by 1080 screen at the origin moves to (959 - 399, 539 - 299), that is (560, 240).
    if (QScreen *screen = main_.screen())
        form->move(screen->geometry().center() - form->rect().center());
    hooks().modal(form);
}

void MainTools::imgContAlertasClick()
{
    // Each click is recorded, also when the window is already open. Without a connection the entry
    // is skipped and the window still opens.
    if (db::Database *db = connection())
        app::GravaAuditoriaRotina(*db, currentUser().name,
                                  QStringLiteral("Configuração de Alertas"));
    if (!msgAlertas_) {
        msgAlertas_ = CriaFormPorNome(QStringLiteral("TfrmMsgAlertas"));
        if (!msgAlertas_)
            return;
        // Deletion on close empties the QPointer, so the next click creates a new window.
        msgAlertas_->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Leaves 1000 pixels up to the right edge: a width of 1920 gives x = 920. With no screen
    // known, x is 0.
    const int width = main_.screen() ? main_.screen()->geometry().width() : 1000;
    msgAlertas_->move(width - 1000, 0);
    msgAlertas_->show();
}

// --- Database refresh.

void MainTools::IniciaAtualizacaoBanco()
{
    const db::TRyIniParameters settings = db::TRyConnectionConfig::GetIniParameters();
    // Zero or a negative delay in the settings falls back to 15000. Interval and handler are set
    // before the timer is enabled, so the first tick finds both.
    refresh_->SetInterval(settings.TimerParamDelay > 0 ? settings.TimerParamDelay : 15000);
    refresh_->OnTimer = [this] { AtualizaBanco(); };
    refresh_->SetEnabled(settings.TimerParamEnabled);
}

void MainTools::AtualizaBanco()
{
    // The qualification is needed: without it the name would mean this method and not the free
    // function. The work passed in reloads the parameters first and then runs the status step, if
    // one is installed.
    shell::AtualizaBanco([this] {
        AtualizaParametros();
        if (hooks().statusSefaz)
            hooks().statusSefaz(main_);
    });
}

void MainTools::SetParameterDatasets(QList<db::Dataset *> datasets)
{
    parameterDatasets_ = std::move(datasets);
    // Separates an empty list, which refreshes nothing, from a list never set, which uses the data
    // module's.
    parameterDatasetsSet_ = true;
}

void MainTools::AtualizaParametros()
{
    // While either window exists, this round leaves the parameters as they are; a later tick tests
    // again.
    if (JanelaAberta(QStringLiteral("TF_param")) || JanelaAberta(QStringLiteral("TfrmMsgCom")))
        return;
    QList<db::Dataset *> datasets = parameterDatasets_;
    if (!parameterDatasetsSet_) {
        Tdm_kelm *dm = main_.dm();
        if (!dm || !dm->Connected())
            return;
        // The receivables parameters join the list when their data module lands.
        datasets = {&dm->tb_param, &dm->tb_VD_Param, &dm->tb_CE_Param, &dm->adodtsNfParametros};
    }
    // The callback gives the free function a way to yield through the refresh timer while it works
    // on the list.
    shell::AtualizaParametros(datasets, [this] { refresh_->Yield(); });
}

void installMainTools(TF_kelm &main)
{
    // A second call must not build the tools again: two actions with the same key in one window
    // make the shortcut ambiguous, and Qt then triggers neither.
    if (MainTools::of(main))
        return;
    // The window is the parent and frees the object.
    auto *tools = new MainTools(main);
    tools->IniciaAtualizacaoBanco();
    if (db::Database *db = main.dm() && main.dm()->Connected() ? &main.dm()->Connection() : nullptr)
        VerificaTamanhoBanco(*db, 0); // neither engine has an edition size limit
    tools->IniciaContadores();
}

} // namespace tarvo::shell
