/*
 * Builds the common shell of a routine window: an empty body, a button row with help and close,
 * and a status bar. The constructor creates the whole set of actions but connects only close and
 * help, both through virtual methods, so a descendant can override them. A descendant fills body()
 * and connects the other actions itself. What depends on the finished object, the class name and
 * the icons, waits for showEvent.
 */
#include "framework/ui/frm_temp_new_form.h"

#include "framework/ui/child_signals.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/window_frame.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo {

TfrmTempNewForm::TfrmTempNewForm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmTempNewForm"));
    // Closing destroys the window, so it must be created with new, and pointers to it must not be
    // used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("[ :: Nome da Janela :: ]"));
    setWindowFlags(windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);

    // The record actions carry a key and a caption but do nothing until a descendant connects to
    // triggered.
    actNovo = criaAcaoTemplate(this, QStringLiteral("actNovo"), QStringLiteral("Novo"), {},
                               QKeySequence(Qt::CTRL | Qt::Key_N));
    actAlterar = criaAcaoTemplate(this, QStringLiteral("actAlterar"), QStringLiteral("Alterar"), {},
                                  QKeySequence(Qt::CTRL | Qt::Key_A));
    actSalvar = criaAcaoTemplate(this, QStringLiteral("actSalvar"), QStringLiteral("Salvar"), {},
                                 QKeySequence(Qt::CTRL | Qt::Key_S));
    actCancelar = criaAcaoTemplate(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"),
                                   {}, QKeySequence(Qt::CTRL | Qt::Key_C));
    actExcluir = criaAcaoTemplate(this, QStringLiteral("actExcluir"), QStringLiteral("Excluir"), {},
                                  QKeySequence(Qt::CTRL | Qt::Key_E));
    actPesquisar =
        criaAcaoTemplate(this, QStringLiteral("actPesquisar"), QStringLiteral("Pesquisar"), {},
                         QKeySequence(Qt::CTRL | Qt::Key_P));
    actGrid = criaAcaoTemplate(this, QStringLiteral("actGrid"), QStringLiteral("Grid"),
                               QStringLiteral("Opções de Exibição (Grid)"));
    actFechar = criaAcaoTemplate(this, QStringLiteral("actFechar"), QStringLiteral("Fechar"),
                                 QStringLiteral("Fechar"), QKeySequence(Qt::CTRL | Qt::Key_F));
    actLocalizar =
        criaAcaoTemplate(this, QStringLiteral("actLocalizar"), QStringLiteral("Localizar"), {},
                         QKeySequence(Qt::CTRL | Qt::Key_L));
    actAjuda = criaAcaoTemplate(this, QStringLiteral("actAjuda"), QStringLiteral("Ajuda"),
                                QStringLiteral("Ajuda do sistema"), QKeySequence(Qt::Key_F1));
    // The lambda makes a virtual call when triggered, so a descendant's override runs although the
    // connection is made here.
    connect(actFechar, &QAction::triggered, this, [this] { actFecharExecute(); });
    connect(actAjuda, &QAction::triggered, this, [this] { actAjudaExecute(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tlbButton = new QToolBar(this);
    tlbButton->setObjectName(QStringLiteral("tlbButton"));
    tlbButton->addAction(actAjuda);
    tlbButton->addAction(actFechar);
    // widgetForAction finds a button only after addAction has put the action on the toolbar;
    // before that it returns null.
    tlbButton->widgetForAction(actAjuda)->setObjectName(QStringLiteral("tlbAjuda"));
    tlbButton->widgetForAction(actFechar)->setObjectName(QStringLiteral("tlbFechar"));
    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("pnlCorpo"));
    // Stretch 1 gives the body the spare height, while the rows below keep their own.
    layout->addWidget(body_, 1);
    // The button row of every template window: at the bottom, at the right.
    ui::addButtonRow(layout, tlbButton);
    // The last item is the button row just added. This must stay ahead of the status bar's
    // addWidget: a widget's item has no layout, so layout() would return null here.
    layout->itemAt(layout->count() - 1)->layout()->setContentsMargins(0, 0, 15, 0);
    stbPrincipal = new QStatusBar(this);
    stbPrincipal->setObjectName(QStringLiteral("stbPrincipal"));
    stbPrincipal->setSizeGripEnabled(false);
    stbPainel0 = new QLabel(stbPrincipal);
    stbPrincipal->addWidget(stbPainel0, 1);
    // During this constructor metaObject() still describes the template, so this text is
    // provisional until showEvent replaces it.
    stbPainel1 = criaPainelStatus(stbPrincipal, 50, QString::fromLatin1(metaObject()->className()));
    ui::hideInternalNamePanel(stbPainel1);
    ui::addUserPanel(stbPrincipal);
    layout->addWidget(stbPrincipal);
}

// Runs after the descendant's destructor but before QWidget deletes the child controls, so the
// children still exist when their signals are cut.
TfrmTempNewForm::~TfrmTempNewForm()
{
    // The descendants' last signals must not reach the windows built on this one.
    ui::cutChildSignals(this);
}

void TfrmTempNewForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The descendant's class is known only now.
    const QString classe =
        QString::fromLatin1(metaObject()->className()).section(QStringLiteral("::"), -1);
    // Only the part after the last "::" is kept: "tarvo::TfrmTempNewForm" becomes
    // "TfrmTempNewForm", and a name without a namespace stays whole.
    stbPainel1->setText(classe);
    ui::applyStandardIcons(this);
}

void TfrmTempNewForm::actFecharExecute()
{
    // Goes through closeEvent, so a descendant can still refuse to close by ignoring the event.
    close();
}

void TfrmTempNewForm::actAjudaExecute()
{
    TfrmTemplateAjuda::ShowHelp(this);
}

} // namespace tarvo
