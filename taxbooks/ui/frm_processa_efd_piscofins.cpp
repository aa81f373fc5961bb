/*
 * Collects branches, an entry type and a period, and runs the SPED processing job on them for one
 * company. The branch list is read from the database when the window is built and again at each
 * activation. Processing copies the controls into a request, passes it through the refusal checks
 * and any reprocessing question, and hands it to the job runner. A run that neither fails nor is
 * cancelled ends with a check for products that lack an inventory account. A separate button opens
 * the 1601 window when that form is registered.
 */
#include "taxbooks/ui/frm_processa_efd_piscofins.h"

#include "framework/app/job_runner.h"
#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/period_validation.h"
#include "framework/ui/window_opener.h"
#include "taxbooks/efd_processing.h"

#include <QAction>
#include <QButtonGroup>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QProgressBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo::taxbooks {

namespace {

QLineEdit *campoData(const char *nome, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(nome));
    // In a Qt mask 9 is a required digit and 0 an optional one, as in 31/01/24. Blanks are dropped
    // from text(), so an untouched field reads as "//" and not as an empty string.
    edit->setInputMask(QStringLiteral("99/99/00;_"));
    edit->setMaximumWidth(90);
    return edit;
}

} // namespace

TfrmProcessaEFDPISCOFINS::TfrmProcessaEFDPISCOFINS(QWidget *parent)
    : TfrmProcessaEFDPISCOFINS(db::TRyApplicationContext::ADOConnection(), db::currentCompany(),
                               parent)
{
}

TfrmProcessaEFDPISCOFINS::TfrmProcessaEFDPISCOFINS(db::Database &db, int empresa, QWidget *parent)
    : QWidget(parent), db_(db), empresa_(empresa)
{
    setObjectName(QStringLiteral("TfrmProcessaEFDPISCOFINS"));
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("tlbButton"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    actProcessar = toolbar->addAction(QStringLiteral("Processar"));
    actProcessar->setObjectName(QStringLiteral("actProcessar"));
    actProcessar->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    btnProcessa1601 = new QToolButton(toolbar);
    btnProcessa1601->setObjectName(QStringLiteral("btnProcessa1601"));
    btnProcessa1601->setText(QStringLiteral("Processa 1601"));
    toolbar->addWidget(btnProcessa1601);
    actAjuda = toolbar->addAction(QStringLiteral("Ajuda"));
    actAjuda->setObjectName(QStringLiteral("actAjuda"));
    actAjuda->setShortcut(QKeySequence(Qt::Key_F1));
    actFechar = toolbar->addAction(QStringLiteral("Fechar"));
    actFechar->setObjectName(QStringLiteral("actFechar"));
    actFechar->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    layout->addWidget(toolbar);

    auto *filiais = new QLabel(QStringLiteral("Filiais"), this);
    layout->addWidget(filiais);
    chklstFilial = new QListWidget(this);
    chklstFilial->setObjectName(QStringLiteral("chklstFilial"));
    chklstFilial->setMinimumHeight(100);
    layout->addWidget(chklstFilial);

    rdgTipo = new QGroupBox(QStringLiteral("Tipo"), this);
    rdgTipo->setObjectName(QStringLiteral("rdgTipo"));
    auto *grade = new QGridLayout(rdgTipo);
    tipos = new QButtonGroup(this);
    const QStringList rotulos{QStringLiteral("Todas"), QStringLiteral("Saídas"),
                              QStringLiteral("Entradas"), QStringLiteral("PDV")};
    for (int i = 0; i < rotulos.size(); ++i) {
        auto *opcao = new QRadioButton(rotulos.at(i), rdgTipo);
        opcao->setObjectName(QStringLiteral("rdgTipo%1").arg(i));
        // The button id is the option's position and becomes the request's tipo: Todas 0, Saídas
        // 1, Entradas 2, PDV 3. Reordering rotulos would change the value sent to the processing.
        tipos->addButton(opcao, i);
        grade->addWidget(opcao, 0, i);
    }
    tipos->button(0)->setChecked(true);
    layout->addWidget(rdgTipo);

    auto *periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Período"), this));
    mskDtIni = campoData("mskDtIni", this);
    mskDtFim = campoData("mskDtFim", this);
    periodo->addWidget(mskDtIni);
    periodo->addWidget(new QLabel(QStringLiteral("a"), this));
    periodo->addWidget(mskDtFim);
    periodo->addStretch();
    layout->addLayout(periodo);

    cxpgbProcessar = new QProgressBar(this);
    cxpgbProcessar->setObjectName(QStringLiteral("cxpgbProcessar"));
    cxpgbProcessar->setValue(0);
    layout->addWidget(cxpgbProcessar);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    painelEtapa = new QLabel(StatusBar1);
    painelEtapa->setObjectName(QStringLiteral("stbPainel0"));
    StatusBar1->addWidget(painelEtapa, 1);
    StatusBar1->addPermanentWidget(
        new QLabel(QStringLiteral("UF_frmProcessaEFDPISCOFINS"), StatusBar1));
    layout->addWidget(StatusBar1);

    connect(actProcessar, &QAction::triggered, this, [this] { actProcessarExecute(); });
    connect(btnProcessa1601, &QToolButton::clicked, this, [this] { btnProcessa1601Click(); });
    connect(actAjuda, &QAction::triggered, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
    connect(actFechar, &QAction::triggered, this, &QWidget::close);
    resize(460, 380);
    // Needs chklstFilial and empresa_, so it comes after the controls are built.
    CarregaFiliais();
}

QString TfrmProcessaEFDPISCOFINS::Caption()
{
    return QStringLiteral(":: Processa Dados - SPED ::");
}

bool TfrmProcessaEFDPISCOFINS::event(QEvent *e)
{
    // Reloads the branches whenever the window becomes active again, so changes made in another
    // window show up. The reload rebuilds every item unchecked, and the event still goes on to
    // QWidget.
    if (e->type() == QEvent::WindowActivate)
        CarregaFiliais();
    return QWidget::event(e);
}

void TfrmProcessaEFDPISCOFINS::CarregaFiliais()
{
    chklstFilial->clear();
    // Lists only the branches of this window's company whose CRT is 3; with none, the list stays
    // empty.
    QSqlQuery q = db_.exec(QStringLiteral("SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO"
                                          " WHERE CRT = 3 AND COD_EMP = ? ORDER BY COD_DIV"),
                           {empresa_});
    while (q.next()) {
        auto *item = new QListWidgetItem(
            q.value(0).toString() + QStringLiteral(" - ") + q.value(1).toString(), chklstFilial);
        // The numeric code travels in UserRole, so filiaisMarcadas never has to parse it back out
        // of the "code - name" label.
        item->setData(Qt::UserRole, q.value(0).toInt());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Wide enough for the longest branch name, as far as a clerk's screen allows.
    chklstFilial->setMinimumWidth(std::min(chklstFilial->sizeHintForColumn(0) +
                                               2 * chklstFilial->frameWidth() +
                                               chklstFilial->verticalScrollBar()->sizeHint().width(),
                                           640));
}

// Returns the codes in list order, which is COD_DIV order, and an empty list when nothing is
// ticked.
QList<int> TfrmProcessaEFDPISCOFINS::filiaisMarcadas() const
{
    QList<int> codigos;
    for (int i = 0; i < chklstFilial->count(); ++i)
        if (chklstFilial->item(i)->checkState() == Qt::Checked)
            codigos << chklstFilial->item(i)->data(Qt::UserRole).toInt();
    return codigos;
}

int TfrmProcessaEFDPISCOFINS::tipo() const
{
    // checkedId() is -1 when no button is checked; qMax turns that into 0, the Todas option.
    return qMax(0, tipos->checkedId());
}

// The checks run in a fixed order: branches, period, then the preparation that needs both. Each
// refusal returns before the job starts. The ticks are copied into the request first, because a
// message box that closes reactivates the window and the reload clears them.
void TfrmProcessaEFDPISCOFINS::actProcessarExecute()
{
    PedidoProcessamentoEFD pedido;
    pedido.empresa = empresa_;
    pedido.filiais = filiaisMarcadas();
    pedido.tipo = tipo();
    try {
        // A non-empty text is the reason for refusal and is shown as it stands; an empty one lets
        // the run go on.
        if (const QString recusa = RecusaFiliaisEFD(db_, pedido); !recusa.isEmpty()) {
            MensagemSistema(recusa, QStringLiteral("I"));
            chklstFilial->setFocus();
            return;
        }
        if (!ValidaPeriodo(mskDtIni, mskDtFim, QStringLiteral("S")))
            return;
        // Read only after ValidaPeriodo accepts the fields; a text that lerDataBR cannot parse
        // would give a null QDate.
        pedido.inicio = lerDataBR(mskDtIni->text()).value_or(QDate());
        pedido.fim = lerDataBR(mskDtFim->text()).value_or(QDate());
        const PreparacaoEFD preparacao = PreparaProcessamentoEFD(db_, pedido);
        if (!preparacao.recusa.isEmpty()) {
            MensagemSistema(preparacao.recusa, QStringLiteral("I"));
            return;
        }
        // The question appears only when the preparation reports an earlier run; declining leaves
        // without starting the job.
        if (preparacao.jaProcessado() &&
            !ConfirmacaoSistema(PerguntaReprocessamentoEFD(), QStringLiteral("S")))
            return;

        // Declared outside the job because it is read after runJob returns, when the temporary job
        // object is already gone.
        ResultadoProcessamentoEFD resultado;
        // The program's progress dialog shows the steps and offers the cancel.
        const jobs::JobOutcome fim =
            jobs::runJob(JobProcessamentoEFD(db_, pedido, preparacao, resultado));
        painelEtapa->clear();
        // Failure and cancellation both return here, so neither shows the success message nor
        // reaches the inventory check. Only a failure has a message to show.
        if (fim.falhou()) {
            MensagemSistema(fim.mensagem, QStringLiteral("E"));
            return;
        }
        if (fim.cancelado())
            return;
        // A job that ran to its end can still carry errors. Each gets its own box, and the success
        // message depends on sucesso(). Either way the inventory check follows.
        for (const QString &erro : resultado.erros)
            MensagemSistema(erro, QStringLiteral("E"));
        if (resultado.sucesso())
            MensagemSistema(QStringLiteral("SPED processado com sucesso!"), QStringLiteral("I"));
    } catch (const std::exception &e) {
        painelEtapa->clear();
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
        return;
    }
    VerificaContaInventario();
}

// Asks only when the company has products without an inventory account, and opens the account
// window modally if the user agrees.
void TfrmProcessaEFDPISCOFINS::VerificaContaInventario()
{
    if (!ExistemProdutosSemContaInventario(db_, empresa_))
        return;
    if (!ConfirmacaoSistema(
            QStringLiteral("Existem produtos sem a indicação de Conta Contábil para o"
                           " Inventário. Deseja realizar uma indicação padrão de"
                           " conta?"),
            QStringLiteral("N")))
        return;
    ui::ModoAbertura modo;
    modo.modal = true;
    modo.centralizada = true;
    ui::windowOpener().open(QStringLiteral("TfrmContaInventario"), modo);
}

void TfrmProcessaEFDPISCOFINS::btnProcessa1601Click()
{
    ui::ModoAbertura modo;
    modo.modal = true;
    modo.centralizada = true;
    // Looks the form up by class name before opening it, so a program without that form shows a
    // notice instead.
    if (!isFormClassRegistered(QStringLiteral("TfrmProcessamento1601"))) {
        MensagemSistema(QStringLiteral("Rotina ainda não disponível"), QStringLiteral("I"));
        return;
    }
    ui::windowOpener().open(QStringLiteral("TfrmProcessamento1601"), modo);
}

} // namespace tarvo::taxbooks
