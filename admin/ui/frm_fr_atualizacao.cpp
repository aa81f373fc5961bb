/*
 * Runs the update window, where a package found on the server or picked from disk ends in
 * Atualizar, which hands it over and closes the program if the handover succeeds. Both ways ask
 * for confirmation, load config_ if it is still empty, keep the check action disabled while they
 * work and set pacote_ before they call Atualizar. The server check runs inside a job with
 * progress and cancel, while a picked file must first pass RecusaPacoteLocal. Atualizar
 * dereferences config_ without testing it, so a new caller has to load the settings first.
 */
#include "admin/ui/frm_fr_atualizacao.h"

#include "framework/app/job_runner.h"
#include "framework/core/environment.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/frm_temp_actions.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::admin::ui {

namespace {

QString confirmacao()
{
    return QStringLiteral("Atenção: O sistema terá que ser fechado assim que a atualização iniciar"
                          "\rTem certeza que deseja continuar ?");
}

// Enables the button again whatever way the check ends.
struct Reabilita {
    QAction *acao;
    ~Reabilita() { acao->setEnabled(true); }
};

} // namespace

TfrmFRAtualizacao::TfrmFRAtualizacao(QWidget *parent)
    : TfrmFRAtualizacao(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmFRAtualizacao::TfrmFRAtualizacao(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(QStringLiteral("TfrmFRAtualizacao"));
    setWindowTitle(Caption());
    stbPainel0->setText(QStringLiteral("UF_frmFRAtualizacao"));
    // Held as a replaceable function so that the end of the program can be swapped; Atualizar
    // calls it without testing for an empty one.
    encerraPrograma = [] { QApplication::quit(); };
    actVerificarAtualizacoes = criaAcaoTemplate(
        this, QStringLiteral("actVerificarAtualizacoes"), QStringLiteral("Verificar Atualizações"),
        QStringLiteral("Verificar Atualizações"), QKeySequence(Qt::CTRL | Qt::Key_V));
    connect(actVerificarAtualizacoes, &QAction::triggered, this,
            [this] { actVerificarAtualizacoesExecute(); });

    auto *layout = new QVBoxLayout(body());
    lblMorvic = new QLabel(QStringLiteral("Tarvo Update"), body());
    lblMorvic->setObjectName(QStringLiteral("lblMorvic"));
    QFont grande = lblMorvic->font();
    grande.setPointSize(grande.pointSize() + 8);
    grande.setBold(true);
    lblMorvic->setFont(grande);
    lblMorvic->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblMorvic);
    imgPacote = new QToolButton(body());
    imgPacote->setObjectName(QStringLiteral("imgPacote"));
    imgPacote->setText(QStringLiteral("Escolher pacote..."));
    imgPacote->setToolTip(QStringLiteral("Escolher um pacote de atualizações baixado"));
    connect(imgPacote, &QToolButton::clicked, this, [this] { imgPacoteDblClick(); });
    layout->addWidget(imgPacote, 0, Qt::AlignCenter);
    lblVerAtual = new QLabel(body());
    lblVerAtual->setObjectName(QStringLiteral("lblVerAtual"));
    layout->addWidget(lblVerAtual);
    lblStatus = new QLabel(body());
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    layout->addWidget(lblStatus);
    lblProgresso = new QLabel(body());
    lblProgresso->setObjectName(QStringLiteral("lblProgresso"));
    layout->addWidget(lblProgresso);
    prgBar = new QProgressBar(body());
    prgBar->setObjectName(QStringLiteral("prgBar"));
    // The same 0 to 100 scale that the job's maximum uses; this bar itself is moved to 100 after a
    // package has been downloaded.
    prgBar->setRange(0, 100);
    prgBar->setValue(0);
    layout->addWidget(prgBar);
    cxbtnVerAtualizacoes = new QToolButton(body());
    cxbtnVerAtualizacoes->setObjectName(QStringLiteral("cxbtnVerAtualizacoes"));
    // As its default action, the QAction gives the button its text and enabled state, so disabling
    // the action also greys the button.
    cxbtnVerAtualizacoes->setDefaultAction(actVerificarAtualizacoes);
    cxbtnVerAtualizacoes->setToolButtonStyle(Qt::ToolButtonTextOnly);
    cxbtnVerAtualizacoes->setMinimumSize(200, 36);
    layout->addWidget(cxbtnVerAtualizacoes, 0, Qt::AlignCenter);
    auto *aviso = new QLabel(QStringLiteral("Pacotes são usados somente com a assinatura conferida."
                                            " Em FTP sem TLS a senha do servidor trafega aberta."),
                             body());
    aviso->setObjectName(QStringLiteral("lblAviso"));
    aviso->setWordWrap(true);
    layout->addWidget(aviso);
    layout->addStretch();
    // Has to come after lblVerAtual is created, because setVersaoAtual writes to that label.
    setVersaoAtual(VersaoExecutavel());
    resize(520, 400);
}

QString TfrmFRAtualizacao::Caption()
{
    return QStringLiteral(" :: Atualizações Automáticas ::");
}

// Keeps the label and the stored version together. The stored text is what both the server check
// and the picked-file check receive, so setting the member alone would show one version and
// compare another.
void TfrmFRAtualizacao::setVersaoAtual(const QString &versao)
{
    versaoAtual_ = versao;
    lblVerAtual->setText(QStringLiteral("Versão Atual: ") + versao);
}

void TfrmFRAtualizacao::actVerificarAtualizacoesExecute()
{
    if (!ConfirmacaoSistema(confirmacao()))
        return;
    actVerificarAtualizacoes->setEnabled(false);
    Reabilita reabilita{actVerificarAtualizacoes};
    lblStatus->setText(QStringLiteral("Iniciando conexão, Por favor aguarde..."));
    // Settings are read once and kept for the window's life, so settings given through
    // setConfiguracao are not overwritten. They are loaded before the job, whose work ignores the
    // database it is handed.
    if (!config_)
        config_ = LeConfigAtualizacao(db_, db::currentCompany());
    db::TRyApplicationContextCompanyData empresa;
    db::TRyApplicationContext::GetCompanyData(empresa);
    // Declared outside the job because the work fills it by reference; it is read below only after
    // the job has neither failed nor been cancelled.
    VerificacaoAtualizacao r;
    jobs::Job job;
    job.titulo = QStringLiteral("Atualizações Automáticas");
    job.banco = &db_;
    job.trabalho = [&](db::Database &, jobs::JobControl &controle) {
        controle.setStatus(QStringLiteral("Procurando por novas atualizações..."));
        controle.setMaximum(100);
        r = VerificaAtualizacao(*config_, empresa.tradeName, versaoAtual_,
                                [&](qint64 recebidos, qint64 total) {
                                    controle.setStatus(TextoProgresso(recebidos, total));
                                    // advance takes a step, not a position, so the current
                                    // position is subtracted: with the job at 25 and a new
                                    // position of 40 it advances 15. Passing 40 itself would count
                                    // the earlier progress again.
                                    controle.advance(PosicaoProgresso(recebidos, total) -
                                                     controle.position());
                                    // The answer tells the check whether to go on: it turns false
                                    // once the user has asked to cancel.
                                    return !controle.cancelRequested();
                                });
        // Looks at the cancel request once more after the check has returned, so that a cancelled
        // run is not taken for a finished one.
        controle.checkCancel();
    };
    const jobs::JobOutcome o = jobs::runJob(job);
    // Removes the connecting text before the outcome is examined, so it does not linger after a
    // failure or a cancel.
    lblStatus->clear();
    if (o.falhou()) {
        MensagemSistema(QStringLiteral("Erro na atualização, Favor tentar novamente mais tarde\r") +
                            o.mensagem,
                        QStringLiteral("E"));
        return;
    }
    if (o.cancelado())
        return;
    // Stored before any result is handled, since Atualizar names the package from this member and
    // not from the path it receives.
    pacote_ = r.pacote;
    // Any state other than Baixado has no file to hand over; the result brings its own text and
    // message type, and the flow stops here.
    if (r.estado != VerificacaoAtualizacao::Estado::Baixado) {
        MensagemSistema(r.mensagem, r.tipo);
        return;
    }
    prgBar->setValue(100);
    lblProgresso->setText(QStringLiteral("Pacote conferido: ") + QFileInfo(r.arquivo).fileName());
    Atualizar(r.arquivo);
}

// Last step of both ways in. It repeats no version or signature check, so callers must have done
// that before passing a path.
void TfrmFRAtualizacao::Atualizar(const QString &pacote)
{
    // The file may have gone since it was downloaded or chosen, so its presence is tested just
    // before the handover.
    if (!QFileInfo::exists(pacote)) {
        MensagemSistema(QStringLiteral("O pacote de atualizações ") + pacote_ +
                            QStringLiteral(" não foi encontrado!"),
                        QStringLiteral("E"));
        return;
    }
    db::TRyApplicationContextCompanyData empresa;
    db::TRyApplicationContext::GetCompanyData(empresa);
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    QString mensagem, tipo;
    // True means the package was handed over and the program must end. Otherwise mensagem and
    // tipo, filled by the call, are shown and the program keeps running.
    if (EntregaPacote(*config_,
                      ArgumentosEntrega(pacote, versaoAtual_, empresa.tradeName,
                                        empresa.corporateName, usuario.name),
                      mensagem, tipo)) {
        encerraPrograma();
        return;
    }
    MensagemSistema(mensagem, tipo);
}

void TfrmFRAtualizacao::imgPacoteDblClick()
{
    if (!config_)
        config_ = LeConfigAtualizacao(db_, db::currentCompany());
    tarvo::ui::PedidoArquivo pedido;
    pedido.titulo = QStringLiteral("Selecione um pacote de atualizações");
    pedido.inicio = config_->pastaLocal;
    pedido.filtro = QStringLiteral("Tarvo Updates (*.rys)");
    const QString arquivo = tarvo::ui::EscolheArquivo(pedido);
    // An empty path means that no file was chosen; the test comes first so that the user is not
    // asked to confirm nothing.
    if (arquivo.isEmpty() || !ConfirmacaoSistema(confirmacao()))
        return;
    actVerificarAtualizacoes->setEnabled(false);
    Reabilita reabilita{actVerificarAtualizacoes};
    // Drops just the last suffix, so dots in the name survive: "pacote.1.2.rys" becomes
    // "pacote.1.2".
    pacote_ = QFileInfo(arquivo).completeBaseName();
    // The function returns the reason for a refusal, and an empty text means the file may go on to
    // Atualizar.
    if (const QString recusa = RecusaPacoteLocal(*config_, arquivo, versaoAtual_);
        !recusa.isEmpty()) {
        MensagemSistema(recusa, QStringLiteral("E"));
        return;
    }
    Atualizar(arquivo);
}

} // namespace tarvo::admin::ui
