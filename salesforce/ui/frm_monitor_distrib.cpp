/*
 * Sends the chosen kind of data to the chosen handhelds and shows what was done as a tree.
 * FormShow fills the choices each time the program shows the window; btnDistribuirClick then turns
 * them into an OpcoesDistribuicao and runs DistribuiPdas as a cancellable job. The screen is not
 * touched by the job itself: it leaves a ResultadoDistribuicao, which is drawn once the job has
 * ended. Whatever the outcome, terminaDistribuicao tells the user and makes the window ready for
 * another run.
 */
#include "salesforce/ui/frm_monitor_distrib.h"

#include "framework/app/job_runner.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/janela_embutida.h"
#include "framework/ui/tarvo_application.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

db::TRyApplicationContextUserData usuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user;
}

// The default action gives the button its text and enabled state and is triggered by its click, so
// no separate connection is needed. The parent owns the button.
QToolButton *botaoAcao(QAction *acao, QWidget *pai)
{
    auto *b = new QToolButton(pai);
    b->setDefaultAction(acao);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumWidth(80);
    return b;
}

} // namespace

TfrmMonitorDistrib::TfrmMonitorDistrib(QWidget *parent) : TfrmModeloFormPadrao(parent)
{
    setObjectName(u"frmMonitorDistrib"_s);
    setWindowTitle(Caption());
    stbPainel1->setText(u"UF_frmMonitorDistrib"_s);
    larguraPainelMensagens(350);
    // The window closes through its own actions.
    btnFechar->hide();
    montaControles();
}

TfrmMonitorDistrib::~TfrmMonitorDistrib() = default;

QString TfrmMonitorDistrib::Caption()
{
    return u":: Monitor de Distribuição ::"_s;
}

void TfrmMonitorDistrib::montaControles()
{
    auto *linha = new QHBoxLayout(body());
    auto *grade = new QGridLayout;
    cbbPda = new QComboBox(body());
    cbbPda->setObjectName(u"cbbPda"_s);
    cbbPda->setMinimumWidth(220);
    cbbTipo = new QComboBox(body());
    cbbTipo->setObjectName(u"cbbTipo"_s);
    cbbTipo->addItems(TiposDistribuicao());
    btnDistribuir = new QPushButton(u"Distribuir"_s, body());
    btnDistribuir->setObjectName(u"btnDistribuir"_s);
    auto *rotuloPda = new QLabel(u"PDA"_s, body());
    rotuloPda->setBuddy(cbbPda);
    auto *rotuloTipo = new QLabel(u"Tipo"_s, body());
    rotuloTipo->setBuddy(cbbTipo);
    grade->addWidget(rotuloPda, 0, 0);
    grade->addWidget(cbbPda, 0, 1);
    grade->addWidget(rotuloTipo, 0, 2);
    grade->addWidget(cbbTipo, 0, 3);
    grade->addWidget(btnDistribuir, 0, 4);
    grade->setColumnStretch(5, 1);
    trvTransArquivo = new QTreeWidget(body());
    trvTransArquivo->setObjectName(u"trvTransArquivo"_s);
    trvTransArquivo->setHeaderHidden(true);
    trvTransArquivo->setMinimumSize(620, 360);
    // The log is read only: keys typed on it are dropped.
    trvTransArquivo->installEventFilter(this);
    grade->addWidget(trvTransArquivo, 1, 0, 1, 6);
    prgBar = new QProgressBar(body());
    prgBar->setObjectName(u"prgBar"_s);
    prgBar->setRange(0, 100);
    prgBar->hide();
    grade->addWidget(prgBar, 2, 0, 1, 6);
    linha->addLayout(grade, 1);

    actAjuda = new QAction(u"Ajuda"_s, this);
    actAjuda->setObjectName(u"actAjuda"_s);
    actAjuda->setShortcut(QKeySequence(Qt::Key_F1));
    connect(actAjuda, &QAction::triggered, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
    actFechar = new QAction(u"&Fechar"_s, this);
    actFechar->setObjectName(u"actFechar"_s);
    actFechar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(actFechar, &QAction::triggered, this, &QWidget::close);
    addActions({actAjuda, actFechar});
    pnlDireita = new QFrame(body());
    pnlDireita->setObjectName(u"pnlDireita"_s);
    pnlDireita->setFrameShape(QFrame::StyledPanel);
    auto *direita = new QVBoxLayout(pnlDireita);
    direita->addWidget(botaoAcao(actAjuda, pnlDireita));
    direita->addWidget(botaoAcao(actFechar, pnlDireita));
    direita->addStretch(1);
    linha->addWidget(pnlDireita);

    connect(btnDistribuir, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnDistribuirClick(); }); });
}

db::Database &TfrmMonitorDistrib::conexao() const
{
    return db::TRyApplicationContext::ADOConnection();
}

// Only a show made by the program reloads the lists; a spontaneous one, such as restoring the
// minimised window, would otherwise throw away the user's choices.
void TfrmMonitorDistrib::showEvent(QShowEvent *event)
{
    TfrmModeloFormPadrao::showEvent(event);
    if (!event->spontaneous())
        ui::guarded([this] { FormShow(); });
}

// Returning true ends the event here, so arrow keys do not move through the tree either, though
// the mouse still does. F1 and Ctrl+F keep working with the focus on it, because Qt matches
// shortcuts before it sends the key press.
bool TfrmMonitorDistrib::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == trvTransArquivo &&
        (evento->type() == QEvent::KeyPress || evento->type() == QEvent::KeyRelease))
        return true;
    return TfrmModeloFormPadrao::eventFilter(objeto, evento);
}

void TfrmMonitorDistrib::FormShow()
{
    CarregaComboPdas();
    cbbTipo->setCurrentIndex(0);
}

// The namespace prefix picks the free function that reads the list; the bare name would find this
// method. Clearing first keeps a second show from adding the same entries again.
void TfrmMonitorDistrib::CarregaComboPdas()
{
    const auto user = usuarioAtual();
    cbbPda->clear();
    cbbPda->addItems(salesforce::CarregaComboPdas(conexao(), user.companyCode, user.userCode));
    cbbPda->setCurrentIndex(0);
}

// The label is repainted at once instead of waiting for the event loop, so the text is visible
// before the work that follows it begins.
void TfrmMonitorDistrib::ExibeStatus(const QString &texto)
{
    stbPainel0->setText(texto);
    stbPainel0->repaint();
}

void TfrmMonitorDistrib::EnviaArquivoFtp(const QString &, const QString &, const QString &,
                                         const QString &)
{
}

// The current item moves to the last child of each root in turn, which leaves the view at the
// newest line. With roots of 2, 3 and 0 children, the third child of the second root ends up
// current. An empty log just clears the tree.
void TfrmMonitorDistrib::MostraLogDistribuicao(const QList<NoLogDistribuicao> &log)
{
    trvTransArquivo->clear();
    for (const NoLogDistribuicao &no : log) {
        auto *raiz = new QTreeWidgetItem(trvTransArquivo, {no.titulo});
        for (const QString &filho : no.filhos)
            new QTreeWidgetItem(raiz, {filho});
        raiz->setExpanded(true);
        if (raiz->childCount() > 0)
            trvTransArquivo->setCurrentItem(raiz->child(raiz->childCount() - 1));
    }
}

void TfrmMonitorDistrib::btnDistribuirClick()
{
    if (!ConfirmacaoSistema(QString::fromUtf8("Atenção!\rÉ necessário que o computador esteja "
                                              "conectado à Internet. Deseja continuar?"),
                            u"S"_s))
        return;
    const auto user = usuarioAtual();
    const OpcoesDistribuicao o{.empresa = user.companyCode,
                               .codUsuario = user.userCode,
                               .textoPda = cbbPda->currentText(),
                               .tipo = cbbTipo->currentText(),
                               .quando = agora()};
    // The button is disabled before the job starts, so a second distribution cannot be started
    // while events are handled during the first.
    btnDistribuir->setEnabled(false);
    prgBar->setValue(0);
    prgBar->show();
    trvTransArquivo->clear();
    ExibeStatus(u"Distribuindo arquivos"_s);
    ResultadoDistribuicao resultado;
    // The lambda uses o and resultado by reference, so both must outlive the job; they are read
    // again only after runJob returns. The job may be cancelled, in which case resultado holds
    // whatever was assigned by then, possibly nothing.
    jobs::Job job{.titulo = Caption(),
                  .trabalho =
                      [&](db::Database &db, jobs::JobControl &controle) {
                          resultado = DistribuiPdas(db, o, &controle);
                      },
                  .banco = &conexao(),
                  .cancelavel = true,
                  .conexaoPropria = true};
    const jobs::JobOutcome fim = jobs::runJob(job);
    QCoreApplication::sendPostedEvents(this);
    ultimoResultado = resultado;
    MostraLogDistribuicao(resultado.log);
    // The combo is not editable, so setCurrentText selects a matching item and does nothing when
    // there is none.
    if (!resultado.tipoFinal.isEmpty())
        cbbTipo->setCurrentText(resultado.tipoFinal);
    // Cancellation and failure of the job come before its result. A job that ran to its end can
    // still carry errors: then the final message is shown with type "E" instead of "I".
    if (fim.cancelado())
        terminaDistribuicao(u"Distribuição cancelada."_s, u"I"_s);
    else if (fim.falhou())
        terminaDistribuicao(fim.mensagem, u"E"_s);
    else
        terminaDistribuicao(resultado.mensagemFinal(), resultado.erros.isEmpty() ? u"I"_s : u"E"_s);
}

// The bar jumps to 100 for cancelled and failed runs too: it marks the end, not success. The
// status, the bar and the button are restored after the message, so a new run can start only then.
void TfrmMonitorDistrib::terminaDistribuicao(const QString &mensagem, const QString &tipo)
{
    prgBar->setValue(100);
    // The job is over and its transaction with it: the message may be shown now.
    MensagemSistema(mensagem, tipo);
    ExibeStatus(QString());
    prgBar->setValue(0);
    prgBar->hide();
    btnDistribuir->setEnabled(true);
}

// The parts are named by object name, so "pnlDireita" must match the name set in montaControles.
// The combos get their wider minimum here only, leaving the standalone window at its own sizes.
void TfrmMonitorDistrib::EmbutidoEmPagina(QWidget &pagina)
{
    ui::EmbutaJanelaNaPagina(*this, pagina,
                             {u"stbModeloFormPadrao"_s, u"btnFechar"_s, u"pnlDireita"_s});
    cbbPda->setMinimumWidth(300);
    cbbTipo->setMinimumWidth(220);
}

} // namespace tarvo::salesforce
