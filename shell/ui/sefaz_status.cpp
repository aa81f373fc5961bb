/*
 * Gives the main window its NF-e side: data modules, services, actions and the header-bar status.
 * All of it hangs from one named child object of the window, which createNfeDataModule fills
 * module by module and the getters look up without creating. installSefazStatus needs the NF-e
 * module there first, positions it on the signed-in company and user, and builds the panel on it.
 * From then on control runs both ways: actions and the refresh tick call the status rules, and the
 * rules call back to repaint the labels or to open a routine in a modal dialog.
 */
#include "shell/ui/sefaz_status.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"
#include "nfe/nfe_services_setup.h"
#include "nfe/small_data_modules.h"
#include "salesforce/capture/tdm_monitor_captura.h"
#include "nfe/tdm_nfe.h"
#include "shell/tdm_kelm.h"
#include "shell/ui/tf_kelm.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QDateTime>
#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::shell {

namespace {

// Everything the window keeps for the NF-e part, as one child object.
class NfeParts : public QObject {
public:
    explicit NfeParts(QObject *parent) : QObject(parent)
    {
        setObjectName(QStringLiteral("tarvoNfeParts"));
    }
    // Takes things down in dependency order: the panel first, because its status rules were built
    // on the NF-e module, then the services while that module still exists, and the module last.
    // The explicit resets make room for RemoveServicosNFe between the two.
    ~NfeParts() override
    {
        panel.reset();
        small.clear();
        captura.reset();
        if (nfe)
            nfe::RemoveServicosNFe();
        nfe.reset();
    }
    std::unique_ptr<nfe::TdmNFe> nfe;
    std::unique_ptr<salesforce::TdmMonitorCaptura> captura;
    std::vector<std::unique_ptr<nfe::TDataModuleDados>> small;
    std::unique_ptr<SefazStatusPanel> panel;
};

// NfeParts declares no Q_OBJECT, so the search by type accepts any QObject and the name alone
// picks the child; no other direct child of the window may carry it. With create false the result
// is nullptr until a module has been made.
NfeParts *parts(TF_kelm &window, bool create)
{
    auto *found =
        window.findChild<NfeParts *>(QStringLiteral("tarvoNfeParts"), Qt::FindDirectChildrenOnly);
    if (!found && create)
        found = new NfeParts(&window);
    return found;
}

// Watches a routine window shown inside a dialog: its close ends the dialog.
class FimJanelaModal : public QObject {
public:
    FimJanelaModal(QWidget *form, QDialog *dialog) : dialog_(dialog)
    {
        form->installEventFilter(this);
    }
    // Set at the form's first Close event; showModal reads it after exec to know whether the form
    // still has to be closed.
    bool fechada = false;

protected:
    // The filter runs before the form's own close handling and passes the event on, so ending the
    // dialog does not take the form's closeEvent away.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close && !fechada) {
            fechada = true;
            dialog_->done(0);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QDialog *dialog_;
};

// Shows a routine window of the class modally, centred on the main window.
void showModal(QWidget *owner, const QString &formClass)
{
    QWidget *form = CriaFormPorNome(formClass);
    if (!form) {
        MensagemSistema(QStringLiteral("Rotina ainda não disponível"), QStringLiteral("I"));
        return;
    }
    QDialog dialog(owner);
    dialog.setWindowTitle(form->windowTitle());
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    // The form becomes a child of the dialog and is freed with it, so its close must not free it
    // as well.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->setParent(&dialog);
    layout->addWidget(form);
    dialog.adjustSize();
    // For an owner centred on (700, 450) and a 400 x 300 dialog, rect().center() is (199, 149), so
    // the corner goes to (501, 301).
    if (owner)
        dialog.move(owner->geometry().center() - dialog.rect().center());
    // Once shown and laid out, grown to show its controls and its grids' columns, within the
    // screen (a dialog's own size stops at two thirds of it), and centred again.
    QTimer::singleShot(0, &dialog, [&dialog, owner] {
        ui::showsItsControls(&dialog);
        if (owner)
            dialog.move(owner->geometry().center() - dialog.rect().center());
    });
    // The window's own close ends the dialog; the dialog's close runs the window's.
    FimJanelaModal fim(form, &dialog);
    dialog.exec();
    // Closing the dialog by its frame or Esc sends the form no Close event, so it is sent here and
    // the form's closing code still runs.
    if (!fim.fechada)
        form->close();
}

// Forces the alpha byte to opaque and gives the "#rrggbb" text a style sheet takes: 0x00FFCC00
// becomes "#ffcc00".
QString colourName(quint32 argb)
{
    return QColor::fromRgba(argb | 0xFF000000u).name();
}

// The authority answers with ISO date-times ("2026-12-16T21:05:10-03:00") and contingency
// writes one too; the clerk reads them as "16/12/2026 21:05:10", at the authority's time.
QString dataHoraLegivel(QString text)
{
    // The fraction and the offset are optional but belong to the match, so they disappear with the
    // replaced text. The pattern checks digits only; month 13 matches too and is left to the
    // isValid test below, which keeps such text unchanged.
    static const QRegularExpression iso(QStringLiteral("\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}")
                                        + QStringLiteral("(\\.\\d+)?(Z|[+-]\\d{2}:\\d{2})?"));
    QRegularExpressionMatch m = iso.match(text);
    while (m.hasMatch()) {
        // The parsed value keeps the offset written in the text and toString does not convert it,
        // so the machine's time zone has no effect on the hour shown.
        const QDateTime when = QDateTime::fromString(m.captured(), Qt::ISODate);
        const QString shown =
            when.isValid() ? when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : m.captured();
        text.replace(m.capturedStart(), m.capturedLength(), shown);
        // The search resumes after the new text, not at the old end: 25 characters with an offset
        // shrink to 19, and the old end would skip 6 characters of what follows.
        m = iso.match(text, m.capturedStart() + shown.size());
    }
    return text;
}

} // namespace

// The icon, labels and spacers are children of headerBar and are not freed with the panel; the
// actions are children of the panel and go with it.
SefazStatusPanel::SefazStatusPanel(QWidget *headerBar, QWidget *window, nfe::TdmNFe &dm,
                                   nfe::NfeStatusServico *service)
    : status_(dm, service), window_(window)
{
    setObjectName(QStringLiteral("SefazStatusPanel"));
    auto *layout = headerBar->layout();
    if (!layout)
        layout = new QHBoxLayout(headerBar);

    img_ = new QToolButton(headerBar);
    img_->setObjectName(QStringLiteral("imgStatusSEFAZ"));
    img_->setAutoRaise(true);
    img_->setIcon(headerBar->style()->standardIcon(QStyle::SP_DriveNetIcon));
    img_->setToolTip(QStringLiteral("Clique para consultar o status de operação do SEFAZ"));
    layout->addWidget(img_);

    const char *names[] = {"lblStatusSefaz", "lblUltExec", "lblMsgStatus"};
    // Parallel to names: the loop stores each new label through the address at the same index, so
    // both lists must keep the same order.
    QLabel **labels[] = {&status_label_, &ult_exec_, &msg_};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            spacers_[i - 1] = new QLabel(headerBar);
            spacers_[i - 1]->setObjectName(QStringLiteral("lblEspaco%1").arg(i));
            spacers_[i - 1]->setFixedWidth(12);
            spacers_[i - 1]->hide();
            layout->addWidget(spacers_[i - 1]);
        }
        *labels[i] = new QLabel(headerBar);
        (*labels[i])->setObjectName(QString::fromLatin1(names[i]));
        (*labels[i])->hide();
        layout->addWidget(*labels[i]);
    }

    // ActionList_NFE.
    struct Def {
        const char *name;
        const char *caption;
        QKeySequence key;
        void (nfe::StatusSefaz::*run)();
    };
    const Def defs[] = {
        {"actGerar", "&Gerar NFe", QKeySequence(QStringLiteral("Ctrl+G")),
         &nfe::StatusSefaz::actGerarExecute},
        {"actEnviar", "&Enviar Lote", QKeySequence(QStringLiteral("Ctrl+E")),
         &nfe::StatusSefaz::actEnviarExecute},
        {"actConsRetorno", "Consultar &Ret.", QKeySequence(),
         &nfe::StatusSefaz::actConsRetornoExecute},
        {"actStatus", "&Status Sefaz NFe", QKeySequence(QStringLiteral("Ctrl+S")),
         &nfe::StatusSefaz::actStatusExecute},
        {"actImpressaoDANFE", "&DANFE", QKeySequence(QStringLiteral("Ctrl+D")),
         &nfe::StatusSefaz::actImpressaoDANFEExecute},
        {"actCartaCorrecao", "Carta de Correção", QKeySequence(),
         &nfe::StatusSefaz::actCartaCorrecaoExecute},
        {"actStatusMDFe", "Status Sefaz MDFe", QKeySequence(),
         &nfe::StatusSefaz::actStatusMDFeExecute},
    };
    for (const Def &def : defs) {
        // The panel is the parent because action() searches the panel's children by object name.
        auto *action = new QAction(QString::fromUtf8(def.caption), this);
        action->setObjectName(QString::fromLatin1(def.name));
        if (!def.key.isEmpty()) {
            action->setShortcut(def.key);
            action->setShortcutContext(Qt::WindowShortcut);
        }
        // Copied because def is gone by the time the action is triggered.
        const auto run = def.run;
        connect(action, &QAction::triggered, this, [this, run] {
            // An exception must not travel through Qt's signal delivery, so a failed action ends
            // as an error message.
            try {
                (status_.*run)();
            } catch (const std::exception &e) {
                MensagemSistema(QString::fromUtf8(e.what()), QStringLiteral("E"));
            }
        });
        // A shortcut works only through a widget the action was added to; without a window the
        // actions can still be triggered through action().
        if (window_)
            window_->addAction(action);
    }
    // Going through the action gives the click the same error handling as the shortcut. The name
    // must stay in the table above, as the result is used without a null check.
    connect(img_, &QToolButton::clicked, this,
            [this] { action(QStringLiteral("actStatus"))->trigger(); });

    status_.AoMudarPainel = [this] { repaintPanel(); };
    // showModal returns only when the dialog has ended, so the rules wait at this call.
    status_.AbreJanelaModal = [this](const QString &formClass) { showModal(window_, formClass); };
}

SefazStatusPanel::~SefazStatusPanel()
{
    // status_ is destroyed after this body; with the callback cleared, a change during that time
    // cannot repaint a panel being torn down.
    status_.AoMudarPainel = nullptr;
}

QAction *SefazStatusPanel::action(const QString &name) const
{
    return findChild<QAction *>(name);
}

// Copies the state held by the rules into the widgets. A colour given to setBarFontColour shows
// only from the next call, and an alarm ignores it.
void SefazStatusPanel::repaintPanel()
{
    const nfe::PainelStatusSefaz &p = status_.Painel();
    const QString font = QStringLiteral("font-size: %1pt;").arg(p.tamanhoFonte);
    // Red on the dark bar cannot be read: an alarm is white on dark red.
    status_label_->setStyleSheet(
        font + (p.cor == nfe::CorStatusSefaz::Vermelho
                    ? QStringLiteral(" color: #ffffff; background-color: #b00000; padding: 0 4px;")
                    : QStringLiteral(" color: %1;").arg(barColour_)));
    ult_exec_->setStyleSheet(font);
    msg_->setStyleSheet(font);
    // "\r\n" of the texts breaks the line; a lone "\r" too.
    const auto shown = [](QString text) {
        // The pair goes first: replacing lone "\r" first would turn "A\r\nB" into two line breaks.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        return text;
    };
    status_label_->setText(shown(p.status));
    ult_exec_->setText(dataHoraLegivel(shown(p.ultimaExecucao)));
    msg_->setText(shown(p.mensagem));
    // The icon is left out, so it stays clickable while the texts are hidden.
    for (QWidget *w : {static_cast<QWidget *>(status_label_), static_cast<QWidget *>(ult_exec_),
                       static_cast<QWidget *>(msg_), static_cast<QWidget *>(spacers_[0]),
                       static_cast<QWidget *>(spacers_[1])})
        w->setVisible(p.visivel);
    // Paints at once instead of waiting for the event loop, so a text set just before a blocking
    // call is still seen.
    if (window_)
        window_->repaint();
}

bool createNfeDataModule(TF_kelm &window, const QString &className)
{
    if (className == QLatin1String("TdmNFe")) {
        NfeParts *p = parts(window, true);
        // The panel is built on this object, so it is made before installSefazStatus and must not
        // be replaced while a panel exists.
        p->nfe = nfe::TdmNFe::Create(window.dm()->Connection().settings());
        p->nfe->DataModuleCreate();
        nfe::InstalaServicosNFe(*p->nfe);
        return true;
    }
    if (className == QLatin1String("TdmMonitorCaptura")) {
        NfeParts *p = parts(window, true);
        p->captura = std::make_unique<salesforce::TdmMonitorCaptura>(window.dm()->Connection());
        p->captura->DataModuleCreate();
        return true;
    }
    // The holder is asked for only once a module was made, so an unknown class name leaves nothing
    // behind in the window.
    if (auto module = nfe::CriaModuloDados(className, window.dm()->Connection())) {
        parts(window, true)->small.push_back(std::move(module));
        return true;
    }
    return false;
}

void installSefazStatus(TF_kelm &window)
{
    NfeParts *p = parts(window, false);
    // Without the NF-e module there is nothing to show; with a panel already there, a repeated
    // call changes nothing, not even the company position.
    if (!p || !p->nfe || p->panel)
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // Done before the header is looked for, so the module is positioned even in a window that has
    // no Panel2.
    p->nfe->PosicionaEmpresaUsuario(user.companyCode, user.userCode);
    auto *header = window.findChild<QFrame *>(QStringLiteral("Panel2"));
    if (!header)
        return;
    // The MDF-e status goes through the MDF-e component that InstalaServicosNFe installed (signed
    // SOAP with the branch's certificate), not through a plain transport of its own.
    p->panel = std::make_unique<SefazStatusPanel>(header, &window, *p->nfe, nullptr);
    // Zero counts as no colour chosen, and the panel keeps its #ffffff.
    if (user.menu.headerBarFontColour)
        p->panel->setBarFontColour(colourName(user.menu.headerBarFontColour));
}

nfe::TdmNFe *dmNFe(TF_kelm &window)
{
    NfeParts *p = parts(window, false);
    return p ? p->nfe.get() : nullptr;
}

// Returns the first module whose className() matches, or nullptr; the window keeps ownership.
nfe::TDataModuleDados *dataModule(TF_kelm &window, const QString &className)
{
    NfeParts *p = parts(window, false);
    if (p)
        for (auto &module : p->small)
            if (module->className() == className)
                return module.get();
    return nullptr;
}

salesforce::TdmMonitorCaptura *dmMonitorCaptura(TF_kelm &window)
{
    NfeParts *p = parts(window, false);
    return p ? p->captura.get() : nullptr;
}

SefazStatusPanel *sefazStatusPanel(TF_kelm &window)
{
    NfeParts *p = parts(window, false);
    return p ? p->panel.get() : nullptr;
}

void ControlaStatusSEFAZ(TF_kelm &window)
{
    // Ticks that come before the panel is installed do nothing.
    if (SefazStatusPanel *panel = sefazStatusPanel(window))
        panel->status().ControlaStatusSEFAZ();
}

} // namespace tarvo::shell
