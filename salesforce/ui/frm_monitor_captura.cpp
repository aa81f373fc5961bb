/*
 * Runs the capture of handheld files from one window, by hand or on a countdown. Both ways end in
 * actCapturarArqsExecute, which gathers the choices on screen into an OpcoesCaptura and runs
 * ExecucaoCaptura as a job. The window is itself the run's SaidaCaptura: log lines, progress and
 * the error window are passed on to the window's thread, while GravaLogCorte writes at once from
 * texts kept beforehand. CapturaAutoEmExecucao tells an automatic run from a manual one, so it is
 * set before the run and cleared after it.
 */
#include "salesforce/ui/frm_monitor_captura.h"

#include "framework/app/job_runner.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/rich_text_log.h"
#include "framework/ui/tarvo_application.h"
#include "salesforce/capture/log_corte.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

// GetUserData fills the structure through its argument. It is asked again on each call, so callers
// work with the company and user of that moment rather than those of when the window opened.
db::TRyApplicationContextUserData usuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user;
}

} // namespace

TfrmErroCapturaPed::TfrmErroCapturaPed(QWidget *parent) : TfrmTempNewForm(parent)
{
    setObjectName(u"frmErroCapturaPed"_s);
    setWindowTitle(u":: Captura Pedidos - Erro ::"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    tlbButton->hide();
    // A plain child widget paints its palette's Window colour only with autoFillBackground on;
    // without it the red would not show. The labels created below are children of the body and
    // take the white WindowText from it.
    body()->setAutoFillBackground(true);
    QPalette p = body()->palette();
    p.setColor(QPalette::Window, Qt::red);
    p.setColor(QPalette::WindowText, Qt::white);
    body()->setPalette(p);
    auto *l = new QVBoxLayout(body());
    auto *titulo = new QLabel(u"Erro na captura de pedidos."_s, body());
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    l->addWidget(titulo);
    mmErro = new QTextEdit(body());
    mmErro->setObjectName(u"mmErro"_s);
    mmErro->setReadOnly(true);
    mmErro->setFixedHeight(89);
    l->addWidget(mmErro);
    l->addWidget(new QLabel(QString::fromUtf8("O processo de captura deverá ser executado "
                                              "novamente,\ncaso o problema persista entre em "
                                              "contato com a equipe de atendimento"),
                            body()));
    resize(650, 247);
}

TfrmMonitorCaptura::TfrmMonitorCaptura(QWidget *parent) : TfrmModeloFormPadrao(parent)
{
    setObjectName(u"frmMonitorCaptura"_s);
    setWindowTitle(Caption());
    // Closing destroys the window, so it must be created with new and no pointer to it may be used
    // after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    stbPainel1->setText(u"UF_frmMonitorCaptura"_s);
    montaControles();
}

TfrmMonitorCaptura::~TfrmMonitorCaptura() = default;

QString TfrmMonitorCaptura::Caption()
{
    return u":: Monitor de Captura ::"_s;
}

// A null, non-numeric or short interval falls back to one minute: 59999 gives 60000, while 90000
// is kept as it is.
int TfrmMonitorCaptura::IntervaloDeCaptura(const QVariant &intervalMsg)
{
    const int ms = intervalMsg.isNull() ? 0 : intervalMsg.toInt();
    return ms > 59999 ? ms : 60000;
}

void TfrmMonitorCaptura::montaControles()
{
    auto *grade = new QGridLayout(body());
    cbbPda = new QComboBox(body());
    cbbPda->setObjectName(u"cbbPda"_s);
    cbbTipo = new QComboBox(body());
    cbbTipo->setObjectName(u"cbbTipo"_s);
    cbbTipo->addItems({u"Todos"_s, u"Pedidos"_s, u"Caixa-Vendedor"_s,
                       QString::fromUtf8("Não Venda"), QString::fromUtf8("Pré-Clientes")});
    dblckFilial = new QComboBox(body());
    dblckFilial->setObjectName(u"dblckFilial"_s);
    dblckFilial->setMinimumWidth(260);
    btnPesq = new QPushButton(u"Pesquisar"_s, body());
    btnPesq->setObjectName(u"btnPesq"_s);
    actCapturarArqs = new QAction(u"&Capturar"_s, this);
    actCapturarArqs->setObjectName(u"actCapturarArqs"_s);
    btnCapturar = new QPushButton(actCapturarArqs->text(), body());
    btnCapturar->setObjectName(u"btnCapturar"_s);
    chkCapturaAuto = new QCheckBox(QString::fromUtf8("Habilita Captura Automática"), body());
    chkCapturaAuto->setObjectName(u"chkCapturaAuto"_s);
    lblTempoCaptura = new QLabel(body());
    lblTempoCaptura->setObjectName(u"lblTempoCaptura"_s);
    lblTempoCaptura->hide();
    grade->addWidget(new QLabel(u"PDA"_s, body()), 0, 0);
    grade->addWidget(cbbPda, 0, 1);
    grade->addWidget(new QLabel(u"Tipo"_s, body()), 0, 2);
    grade->addWidget(cbbTipo, 0, 3);
    grade->addWidget(new QLabel(u"Filial"_s, body()), 0, 4);
    grade->addWidget(dblckFilial, 0, 5);
    grade->addWidget(btnPesq, 0, 6);
    grade->addWidget(btnCapturar, 0, 7);
    grade->addWidget(chkCapturaAuto, 1, 1, 1, 3);
    grade->addWidget(lblTempoCaptura, 1, 4, 1, 2);
    trvArquivoCaptura = new QTreeWidget(body());
    trvArquivoCaptura->setObjectName(u"trvArquivoCaptura"_s);
    // MontaArvoreCaptura still fills this tree, but it is hidden and not placed in the grid; the
    // log pane takes the room.
    trvArquivoCaptura->hide();
    auto *salvar = new QAction(u"Salvar Log"_s, this);
    RichEdit1 = ui::CriaLogEtapa(body(), u"RichEdit1"_s, salvar);
    RichEdit1->setMinimumSize(760, 320);
    connect(salvar, &QAction::triggered, this, [this] { ui::SalvaLogComo(this, RichEdit1); });
    grade->addWidget(RichEdit1, 2, 0, 1, 8);
    lblPDACapt = new QLabel(body());
    lblPDACapt->setObjectName(u"lblPDACapt"_s);
    lblTipoArq = new QLabel(body());
    lblTipoArq->setObjectName(u"lblTipoArq"_s);
    prgBar = new QProgressBar(body());
    prgBar->setObjectName(u"prgBar"_s);
    prgBarTotal = new QProgressBar(body());
    prgBarTotal->setObjectName(u"prgBarTotal"_s);
    grade->addWidget(lblPDACapt, 3, 0, 1, 4);
    grade->addWidget(lblTipoArq, 3, 4, 1, 4);
    grade->addWidget(prgBar, 4, 0, 1, 8);
    grade->addWidget(prgBarTotal, 5, 0, 1, 8);
    // This is the one-second tick of the countdown, not the capture interval. It is started by
    // chkCapturaAutoClick, and ProximaCaptura decides on which tick a run is due.
    Timer3 = new QTimer(this);
    Timer3->setInterval(1000);

    auto *fechar = new QAction(u"&Fechar"_s, this);
    fechar->setObjectName(u"actFechar"_s);
    fechar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(fechar, &QAction::triggered, this, &QWidget::close);
    auto *ajuda = new QAction(u"Ajuda"_s, this);
    ajuda->setObjectName(u"actAjuda"_s);
    ajuda->setShortcut(QKeySequence(Qt::Key_F1));
    connect(ajuda, &QAction::triggered, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
    addActions({fechar, ajuda, actCapturarArqs});

    connect(btnPesq, &QPushButton::clicked, this, [this] { ui::guarded([this] { btnPesqClick(); }); });
    connect(actCapturarArqs, &QAction::triggered, this,
            [this] { ui::guarded([this] { actCapturarArqsExecute(); }); });
    // The button is a plain QPushButton that only copied the action's text, so its enabled state
    // has to follow the action's changed signal. Code that enables or disables the capture
    // therefore touches the action alone.
    connect(actCapturarArqs, &QAction::changed, this,
            [this] { btnCapturar->setEnabled(actCapturarArqs->isEnabled()); });
    connect(btnCapturar, &QPushButton::clicked, actCapturarArqs, &QAction::trigger);
    // The clicked signal comes from the user or click(), not from setChecked, so checking the box
    // in code does not start the countdown.
    connect(chkCapturaAuto, &QCheckBox::clicked, this,
            [this] { ui::guarded([this] { chkCapturaAutoClick(); }); });
    connect(Timer3, &QTimer::timeout, this, [this] { ui::guarded([this] { Timer3Timer(); }); });
}

db::Database &TfrmMonitorCaptura::conexao() const
{
    return db::TRyApplicationContext::ADOConnection();
}

// Spontaneous show events come from the window system, for instance on restoring a minimised
// window; skipping them keeps the user's choices from being reset by FormShow.
void TfrmMonitorCaptura::showEvent(QShowEvent *event)
{
    TfrmModeloFormPadrao::showEvent(event);
    if (!event->spontaneous())
        ui::guarded([this] { FormShow(); });
}

// Branches are read again whenever the window becomes active, to pick up changes made elsewhere.
// During an automatic run the list is left alone, because the run takes its branch from it.
void TfrmMonitorCaptura::changeEvent(QEvent *event)
{
    TfrmModeloFormPadrao::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() &&
        !CapturaAutoEmExecucao)
        ui::guarded([this] { PreencheFiliais(); });
}

void TfrmMonitorCaptura::FormShow()
{
    PreencheComboPDAs();
    cbbTipo->setCurrentIndex(0);
    PreencheFiliais();
    QSqlQuery q = conexao().exec(u"SELECT HAB_BXEST_FIL_POR_VDA FROM VD_PARAMETRO"_s);
    HabBaixaEstoqueFilialPorVenda = q.next() ? q.value(0).toString().trimmed() : QString();
}

void TfrmMonitorCaptura::PreencheComboPDAs()
{
    const auto user = usuarioAtual();
    cbbPda->clear();
    cbbPda->addItem(u"Todos"_s);
    for (const PdaCaptura &p : SelecionaPDAs(conexao(), user.companyCode, user.userCode, {}))
        cbbPda->addItem(p.idPda + u" - "_s + p.modelo);
    cbbPda->setCurrentIndex(0);
}

void TfrmMonitorCaptura::PreencheFiliais()
{
    // The current company's branches the user may see; branch 1 chosen when listed.
    const auto user = usuarioAtual();
    // The chosen code is saved before the clear. With nothing chosen yet it is invalid and branch
    // 1 is looked up instead; if the wanted code is not in the new list, findData gives -1 and the
    // combo shows no selection.
    const QVariant atual = dblckFilial->currentData();
    dblckFilial->clear();
    for (const app::LookupItem &item : app::ComboFiliais(
             conexao(), app::lookupScope(conexao(), user.companyCode, user.userCode), false))
        dblckFilial->addItem(item.text, item.code);
    const int i = dblckFilial->findData(atual.isValid() ? atual : QVariant(1));
    dblckFilial->setCurrentIndex(i);
}

// Each search puts the branch back to 1, so a different branch has to be picked after searching,
// not before. If branch 1 is not listed the combo is left empty, and the capture stops at its
// branch check.
void TfrmMonitorCaptura::btnPesqClick()
{
    trvArquivoCaptura->clear();
    RichEdit1->clear();
    dblckFilial->setCurrentIndex(dblckFilial->findData(1));
    MontaArvoreCaptura();
    actCapturarArqs->setEnabled(true);
    prgBar->setValue(0);
    stbPainel0->clear();
    btnCapturar->setFocus();
}

void TfrmMonitorCaptura::MontaArvoreCaptura()
{
    const auto user = usuarioAtual();
    // An empty filter stands for all handhelds; otherwise the text before the first hyphen of the
    // item is passed.
    const QString filtro =
        cbbPda->currentText() == u"Todos" ? QString() : cbbPda->currentText().section(u'-', 0, 0);
    trvArquivoCaptura->clear();
    for (const PdaCaptura &p : SelecionaPDAs(conexao(), user.companyCode, user.userCode, filtro)) {
        auto *no = new QTreeWidgetItem(trvArquivoCaptura, {u"PDA: "_s + p.idPda + u" "_s + p.modelo});
        if (cbbTipo->currentText() == u"Todos" || cbbTipo->currentText() == u"Pedidos")
            new QTreeWidgetItem(no, {u"Pedido"_s});
    }
}

int TfrmMonitorCaptura::BaixaArquivoPDA(const QString &)
{
    return 0;
}

bool TfrmMonitorCaptura::ConectaFTPPda()
{
    return false;
}

void TfrmMonitorCaptura::actCapturarArqsExecute()
{
    if (dblckFilial->currentText().trimmed().isEmpty()) {
        MensagemSistema(u"Informe a Filial"_s, u"I"_s);
        dblckFilial->setFocus();
        return;
    }
    // The automatic run skips the question, since it must go ahead with nobody at the screen; the
    // flag is tested first so that the dialog is not even opened.
    if (!CapturaAutoEmExecucao && !ConfirmacaoSistema(u"Confirma captura?"_s, u"S"_s))
        return;
    RichEdit1->clear();
    const auto user = usuarioAtual();
    OpcoesCaptura o{.empresa = user.companyCode,
                    .codUsuario = user.userCode,
                    .usuario = user.name,
                    .textoPda = cbbPda->currentText(),
                    .tipo = cbbTipo->currentText(),
                    .filial = dblckFilial->currentData().toInt(),
                    .automatica = CapturaAutoEmExecucao,
                    .quando = agora(),
                    .opcoesEmail = opcoesEmail};
    QSqlQuery c = conexao().exec(u"SELECT ORIGEM_ARQUIVO FROM PDAS_CONFIG WHERE COD_EMP = ?"_s,
                                 {o.empresa});
    pastaLogCorte_ = c.next() ? c.value(0).toString() : QString();
    // Held across the run, this read would make SQLite's BEGIN fail at once under another writer.
    c.finish();
    // These copies are taken before the job starts because GravaLogCorte runs on the job's thread,
    // where the combos must not be read. They have to stay unchanged until the job ends.
    pdaLogCorte_ = o.textoPda;
    tipoLogCorte_ = o.tipo;
    usuarioLogCorte_ = o.usuario;
    stbPainel0->setText(u"Capturando Arquivo"_s);
    ResultadoCaptura resultado;
    // The job's function captures local variables by reference, which holds only because runJob's
    // outcome is awaited in this same scope. If the function throws before the assignment,
    // resultado keeps its default value.
    jobs::Job job{.titulo = Caption(),
                  .trabalho =
                      [&](db::Database &db, jobs::JobControl &controle) {
                          ExecucaoCaptura run(db, *this);
                          resultado = run.executa(o, &controle);
                      },
                  .banco = &conexao(),
                  .cancelavel = false,
                  .conexaoPropria = true};
    const jobs::JobOutcome fim = jobs::runJob(job);
    // Log lines and progress posted by the worker may still be queued for this window. Delivering
    // them here keeps them ahead of the error line below, and keeps a late progress update from
    // refilling the labels and bars cleared at the end.
    QCoreApplication::sendPostedEvents(this);
    ++execucoes;
    ultimoResultado = resultado;
    if (fim.falhou())
        AdicionaLinhaLog(u"Ocorreram erros durante o processo de captura. Msg Org:"_s +
                             fim.mensagem,
                         u"E"_s);
    stbPainel0->clear();
    lblPDACapt->clear();
    lblTipoArq->clear();
    prgBar->setValue(0);
    prgBarTotal->setValue(0);
}

// The automatic check box is left out on purpose: it must stay usable while the other choices are
// locked, or the countdown could not be switched off. The casts give the braced list one element
// type, which the loop needs.
void TfrmMonitorCaptura::habilitaEscolhas(bool sim)
{
    for (QWidget *w : {static_cast<QWidget *>(cbbPda), static_cast<QWidget *>(cbbTipo),
                       static_cast<QWidget *>(dblckFilial), static_cast<QWidget *>(btnPesq)})
        w->setEnabled(sim);
    actCapturarArqs->setEnabled(sim);
}

void TfrmMonitorCaptura::chkCapturaAutoClick()
{
    if (!chkCapturaAuto->isChecked()) {
        Timer3->stop();
        lblTempoCaptura->hide();
        habilitaEscolhas(true);
        return;
    }
    cbbPda->setCurrentIndex(0);
    cbbTipo->setCurrentIndex(0);
    habilitaEscolhas(false);
    const auto user = usuarioAtual();
    QSqlQuery q = conexao().exec(u"SELECT INTERVALMSG FROM PDAS_CONFIG WHERE COD_EMP = ?"_s,
                                 {user.companyCode});
    IntervaloCapturaAuto = IntervaloDeCaptura(q.next() ? q.value(0) : QVariant());
    // A full moment, so that a run due after midnight is not taken for one due today.
    ProximaCaptura = agora().addMSecs(IntervaloCapturaAuto);
    lblTempoCaptura->show();
    Timer3->start();
}

void TfrmMonitorCaptura::Timer3Timer()
{
    const QDateTime agora_ = agora();
    // An overdue moment counts as zero instead of going negative. QTime holds less than one day,
    // hence the remainder: 90000 ms left shows as 00:01:30.
    const qint64 faltam = std::max<qint64>(0, agora_.msecsTo(ProximaCaptura));
    lblTempoCaptura->setText(u"Próxima Captura em: "_s +
                             QTime::fromMSecsSinceStartOfDay(int(faltam % 86400000))
                                 .toString(u"HH:mm:ss"_s));
    if (agora_ < ProximaCaptura || CapturaAutoEmExecucao)
        return;
    // Timer and flag change before the run because the run may let events through: a further tick
    // would otherwise start a second capture. The check box is disabled too, so the mode cannot
    // change halfway.
    Timer3->stop();
    CapturaAutoEmExecucao = true;
    chkCapturaAuto->setEnabled(false);
    try {
        btnPesqClick();
        actCapturarArqsExecute();
    } catch (...) {
        // An automatic run never stops the countdown; its failure is in its log.
    }
    CapturaAutoEmExecucao = false;
    chkCapturaAuto->setEnabled(true);
    // The next run is counted from the end of this one, so runs never overlap: with a 60000 ms
    // interval, a run due at 10:00 that ends at 10:05 is followed by one at 10:06.
    ProximaCaptura = agora().addMSecs(IntervaloCapturaAuto);
    if (chkCapturaAuto->isChecked())
        Timer3->start();
}

// The texts are captured by value because a queued call runs after this method has returned.
// Called on the window's own thread, invokeMethod runs the function directly.
void TfrmMonitorCaptura::AdicionaLinhaLog(const QString &texto, const QString &tipo)
{
    // The run may be on a worker thread: the pane is written on the window's.
    QMetaObject::invokeMethod(this, [this, texto, tipo] {
        ui::AdicionaLinhaLog(RichEdit1, texto, tipo);
    });
}

// Each maximum is set before its value, since QProgressBar ignores a value outside its range: with
// the maximum still at 3, a value of 5 would be lost.
void TfrmMonitorCaptura::MostraProgresso(const ProgressoCaptura &p)
{
    QMetaObject::invokeMethod(this, [this, p] {
        prgBarTotal->setMaximum(std::max(1, p.pdas));
        prgBarTotal->setValue(p.pda);
        // A kind without files shows an empty bar, not a busy one.
        prgBar->setMaximum(std::max(1, p.arquivos));
        prgBar->setValue(p.arquivo);
        lblPDACapt->setText(p.textoPda);
        lblTipoArq->setText(p.textoTipo);
    });
}

// The namespace prefix is required: inside the class, the bare name finds this method and hides
// the free function that writes the log.
void TfrmMonitorCaptura::GravaLogCorte(const CorteCaptura &corte)
{
    // Called from the run's thread: only the texts kept when the run started.
    salesforce::GravaLogCorte(LogCorte{.origemArquivo = pastaLogCorte_,
                                       .pda = pdaLogCorte_,
                                       .tipoCaptura = tipoLogCorte_,
                                       .usuario = usuarioLogCorte_,
                                       .corte = corte});
}

// The window is created inside the queued function because widgets may only be made on the GUI
// thread. It opens with show(), which does not wait, so the run carries on; the monitor owns it as
// its parent.
void TfrmMonitorCaptura::MostraErroCaptura(const QString &erros)
{
    QMetaObject::invokeMethod(this, [this, erros] {
        auto *janela = new TfrmErroCapturaPed(this);
        janela->mmErro->setPlainText(erros);
        janela->show();
    });
}

} // namespace tarvo::salesforce
