#include "nfe/ui/frm_enviar_lote.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/grid_exporter.h"
#include "nfe/nfe_batch_result.h"
#include "nfe/nfe_batch_send.h"
#include "nfe/nfe_file_steps.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_signing.h"
#include "nfe/status_sefaz.h"
#include "nfe/tdm_nfe.h"
#include "nfe/ui/nfe_step_widgets.h"
#include "nfe/ui/nfe_wizard_host.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tarvo::nfe {

namespace {

QString lit(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QLineEdit *caixaContagem(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight);
    edit->setFixedWidth(70);
    return edit;
}

// "Existem" [n] "<what>" on one line.
QHBoxLayout *linhaContagem(QWidget *parent, QLineEdit *edit, const char *texto)
{
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(lit("Existem"), parent));
    linha->addWidget(edit);
    linha->addWidget(new QLabel(lit(texto), parent));
    linha->addStretch(1);
    return linha;
}

QString parametro(const db::Dataset &param, const char *campo)
{
    return param.IsEmpty() ? QString()
                           : param.FieldByName(QString::fromLatin1(campo)).AsString().trimmed();
}

} // namespace

TfrmEnviarLote::TfrmEnviarLote(TdmNFe &dm, StatusSefaz &status, QWidget *parent)
    : TfrmEtapaNFe(dm, status, parent)
{
    setObjectName(QStringLiteral("frmEnviarLote"));
    setWindowTitle(Caption());

    actEnviar =
        criaAcaoTemplate(this, QStringLiteral("actEnviar"), lit("Assinar / Validar / &Enviar"), {},
                         QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(actEnviar, &QAction::triggered, this, [this] { actEnviarExecute(); });
    actAvancar =
        criaAcaoTemplate(this, QStringLiteral("actAvancar"), lit("&Avançar"),
                         lit("Avança para o processo de consulta de retorno dos lotes de notas."),
                         QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(actAvancar, &QAction::triggered, this, [this] { actAvancarExecute(); });
    actSalvarAssinatura = criaAcaoTemplate(this, QStringLiteral("actSalvar"), lit("&Salvar"));
    actSalvarEnvio = criaAcaoTemplate(this, QStringLiteral("actSalvarEnvio"), lit("&Salvar"), {},
                                      QKeySequence(Qt::CTRL | Qt::Key_S));
    // Ctrl+E is the send's; the export keeps it on its menu only.
    actSalvarValidacao =
        criaAcaoTemplate(this, QStringLiteral("actSalvarValidacao"), lit("&Exportar"));
    actSalvarValidacao->setShortcutVisibleInContextMenu(true);
    connect(actSalvarValidacao, &QAction::triggered, this, [this] { actSalvarValidacaoExecute(); });
    actExibirValidacao =
        criaAcaoTemplate(this, QStringLiteral("actExibirValidacao"), lit("Exibir em &Tela"), {},
                         QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(actExibirValidacao, &QAction::triggered, this, [this] { ExibeMensagemValidacao(); });

    auto *corpo = new QVBoxLayout(body());
    corpo->setContentsMargins(8, 4, 8, 4);

    auto *topo = new QHBoxLayout;
    QGridLayout *filtro = criaListasEmpresaFilial();
    edtQtd = caixaContagem(body(), "edtQtd");
    filtro->addLayout(linhaContagem(body(), edtQtd, "NF's para assinatura e validação"), 2, 0, 1,
                      2);
    topo->addLayout(filtro);
    topo->addStretch(1);
    connect(dblckFilial, &QComboBox::activated, this, [this] {
        try {
            AtualizaContadores();
        } catch (const std::exception &e) {
            MensagemSistema(errorMessage(e), QStringLiteral("E"));
        }
    });

    rdgLogValidacao = new QGroupBox(lit("Log de Validação"), body());
    rdgLogValidacao->setObjectName(QStringLiteral("rdgLogValidacao"));
    auto *opcoes = new QVBoxLayout(rdgLogValidacao);
    opcoesLog = new QButtonGroup(rdgLogValidacao);
    const char *const textos[] = {"Erros", "Validados", "Ambos"};
    for (int i = 0; i < 3; ++i) {
        auto *radio = new QRadioButton(lit(textos[i]), rdgLogValidacao);
        opcoesLog->addButton(radio, i);
        opcoes->addWidget(radio);
    }
    opcoesLog->button(2)->setChecked(true);
    connect(opcoesLog, &QButtonGroup::idClicked, this, [this] { rdgLogValidacaoClick(); });
    topo->addWidget(rdgLogValidacao);
    btnEnviar = BotaoDaAcao(actEnviar, body(), "btnEnviar");
    btnEnviar->setMinimumHeight(48);
    topo->addWidget(btnEnviar, 0, Qt::AlignVCenter);
    corpo->addLayout(topo);

    auto *meio = new QHBoxLayout;
    auto *grpAssinaturas = new QGroupBox(lit("Resultados das Assinaturas"), body());
    grpAssinaturas->setObjectName(QStringLiteral("grpAssinaturas"));
    auto *assinaturas = new QVBoxLayout(grpAssinaturas);
    memoAssinatura =
        CriaLogEtapa(grpAssinaturas, QStringLiteral("memoAssinatura"), actSalvarAssinatura);
    connect(actSalvarAssinatura, &QAction::triggered, this,
            [this] { SalvaLogComo(this, memoAssinatura); });
    assinaturas->addWidget(memoAssinatura);
    meio->addWidget(grpAssinaturas, 1);

    auto *grpValidacoes = new QGroupBox(lit("Resultados das Validações"), body());
    grpValidacoes->setObjectName(QStringLiteral("grpValidacoes"));
    auto *validacoes = new QVBoxLayout(grpValidacoes);
    eedbgrdLogValidacao =
        CriaGradeLog(grpValidacoes, QStringLiteral("eedbgrdLogValidacao"), dm_.cdsLogValidacao);
    formataLog();
    eedbgrdLogValidacao->setToolTip(
        lit("Pressione o botão direito do mouse para salvar o log de informações."));
    eedbgrdLogValidacao->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(eedbgrdLogValidacao, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) {
                QMenu menu(eedbgrdLogValidacao);
                menu.addAction(actSalvarValidacao);
                menu.addAction(actExibirValidacao);
                menu.exec(eedbgrdLogValidacao->viewport()->mapToGlobal(pos));
            });
    connect(eedbgrdLogValidacao, &QTableView::doubleClicked, this,
            [this] { ExibeMensagemValidacao(); });
    validacoes->addWidget(eedbgrdLogValidacao);
    auto *contagens = new QHBoxLayout;
    edtQtdOk = caixaContagem(grpValidacoes, "edtQtdOk");
    edtQtdErros = caixaContagem(grpValidacoes, "edtQtdErros");
    edtQtdErros->setStyleSheet(QStringLiteral("color: #ff0000;"));
    contagens->addStretch(1);
    contagens->addWidget(new QLabel(lit("Validadas"), grpValidacoes));
    contagens->addWidget(edtQtdOk);
    auto *lblErros = new QLabel(lit("Erros"), grpValidacoes);
    lblErros->setStyleSheet(QStringLiteral("color: #ff0000;"));
    contagens->addWidget(lblErros);
    contagens->addWidget(edtQtdErros);
    validacoes->addLayout(contagens);
    meio->addWidget(grpValidacoes, 1);
    corpo->addLayout(meio, 3);

    edtLotEnv = caixaContagem(body(), "edtLotEnv");
    corpo->addLayout(linhaContagem(body(), edtLotEnv, "Lotes (pendentes) para envio"));

    auto *grpEnvio = new QGroupBox(lit("Resultados do Envio"), body());
    grpEnvio->setObjectName(QStringLiteral("grpEnvio"));
    auto *envio = new QVBoxLayout(grpEnvio);
    memoEnvio = CriaLogEtapa(grpEnvio, QStringLiteral("memoEnvio"), actSalvarEnvio);
    connect(actSalvarEnvio, &QAction::triggered, this, [this] { SalvaLogComo(this, memoEnvio); });
    envio->addWidget(memoEnvio);
    corpo->addWidget(grpEnvio, 2);

    auto *rodape = new QHBoxLayout;
    ProgressBar1 = new QProgressBar(body());
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    btnAvancar = BotaoDaAcao(actAvancar, body(), "btnAvancar");
    rodape->addWidget(ProgressBar1, 1);
    rodape->addWidget(btnAvancar);
    corpo->addLayout(rodape);
}

TfrmEnviarLote::~TfrmEnviarLote() = default;

void TfrmEnviarLote::formataLog()
{
    FormataGradeLog(
        eedbgrdLogValidacao, dm_.cdsLogValidacao,
        {{"ChaveAcesso", "Chave de Acesso", 44}, {"NF", "NF", 9}, {"Mensagem", "Mensagem", 40}});
}

QString TfrmEnviarLote::Caption()
{
    return lit(":: Enviar Lote ::");
}

void TfrmEnviarLote::AdicionaLogAssinatura(const QString &texto, Qt::GlobalColor cor)
{
    AdicionaLinhaLog(memoAssinatura, texto, cor);
}

void TfrmEnviarLote::AdicionaLogEnvio(const QString &texto, Qt::GlobalColor cor)
{
    AdicionaLinhaLog(memoEnvio, texto, cor);
}

void TfrmEnviarLote::Progresso(int posicao, int maximo)
{
    if (maximo > 0)
        ProgressBar1->setMaximum(maximo);
    ProgressBar1->setValue(qMin(posicao, ProgressBar1->maximum()));
}

void TfrmEnviarLote::Situacao(const QString &texto)
{
    stbPainel0->setText(texto);
}

void TfrmEnviarLote::ContagemValidacao(int validadas, int erros)
{
    edtQtdOk->setText(QString::number(validadas));
    edtQtdErros->setText(QString::number(erros));
}

int TfrmEnviarLote::conta(const char *pasta, const QString &mascara, const char *falha)
{
    try {
        return int(ListaArquivosNFe(parametro(dm_.adodts_NFEParametros, pasta), mascara).size());
    } catch (const std::exception &e) {
        MensagemSistema(lit(falha) + errorMessage(e), QStringLiteral("E"));
        return -1;
    }
}

int TfrmEnviarLote::ContaNFePendentes()
{
    return conta("PATHXML_NFE", QStringLiteral("NFEPENDE_*.*"),
                 "Falha ao verificar a quantidade de arquivos XML pendentes! Msg Org: ");
}

int TfrmEnviarLote::ContaLotesPendentes()
{
    return conta("PATHXML_LOTE_NFE", QStringLiteral("LOTPEND*.*"),
                 "Falha ao verificar a quantidade de lotes de arquivos XML pendentes! Msg Org: ");
}

void TfrmEnviarLote::AtualizaContadores()
{
    CarregaParametrosNFe(dm_, filialSelecionada());
    const int documentos = ContaNFePendentes();
    const int lotes = ContaLotesPendentes();
    if (documentos > 0) {
        ProgressBar1->setMaximum(documentos);
        edtQtd->setText(QString::number(documentos));
    }
    if (lotes > 0)
        edtLotEnv->setText(QString::number(lotes));
}

void TfrmEnviarLote::HabilitaBotoes(bool habilitado)
{
    actEnviar->setEnabled(habilitado);
    actAvancar->setEnabled(habilitado);
}

QString TfrmEnviarLote::RetornaFiltroLogValidacao() const
{
    switch (opcoesLog->checkedId()) {
    case 0:
        return QStringLiteral("E");
    case 1:
        return QStringLiteral("O");
    default:
        return QString();
    }
}

void TfrmEnviarLote::rdgLogValidacaoClick()
{
    FiltraLogConsultaRetorno(dm_.cdsLogValidacao, RetornaFiltroLogValidacao());
}

void TfrmEnviarLote::ExibeMensagemValidacao()
{
    db::Dataset &log = dm_.cdsLogValidacao;
    if (!log.Active() || log.IsEmpty())
        return;
    MensagemSistema(QStringLiteral("NFe ") + log.FieldByName(QStringLiteral("NF")).AsString() +
                        QStringLiteral(" : \r\r") +
                        log.FieldByName(QStringLiteral("Mensagem")).AsString(),
                    QStringLiteral("I"));
}

void TfrmEnviarLote::actSalvarValidacaoExecute()
{
    try {
        const QString arquivo = homePath(QStringLiteral("LogValidacao.slk"));
        ui::exportGrid(*eedbgrdLogValidacao, ui::GridExportType::Sylk, arquivo);
        ui::openExportedFile(arquivo);
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
    }
}

void TfrmEnviarLote::FormShow()
{
    if (!dm_.adodts_NFEStatus.Active())
        dm_.adodts_NFEStatus.Open();
    if (!dm_.adodtsEmpresa.Active())
        dm_.adodtsEmpresa.Open();
    if (!dm_.adodtsFilial.Active())
        dm_.adodtsFilial.Open();
    preencheListas(filialDaEtapaAnterior());
    AtualizaContadores();
    status_.valores.EtapaNFe.clear();
    btnEnviar->setFocus();
    db::Dataset &log = dm_.cdsLogValidacao;
    log.Close();
    log.CreateDataSet();
    formataLog();
}

void TfrmEnviarLote::actEnviarExecute()
{
    QString &etapa = status_.valores.EtapaNFe;
    bool falhou = false;
    HabilitaBotoes(false);
    try {
        const int empresa = empresaSelecionada();
        CarregaParametrosNFe(dm_, filialSelecionada());
        const int filial = parametro(dm_.adodts_NFEParametros, "NFE_COD_DIV").toInt();
        if (filial == 0)
            throw Error(lit("A filial não tem parâmetros de NFe."));
        AssinaArquivosNFe(dm_, *this, empresa, filial, QStringLiteral("infNFe"));
        ValidaArquivosNFe(dm_, *this, empresa, filial, QStringLiteral("1"));
        formataLog();
        rdgLogValidacaoClick();
        edtQtd->setText(QString::number(qMax(ContaNFePendentes(), 0)));
        edtLotEnv->setText(QString::number(qMax(ContaLotesPendentes(), 0)));
        GeraLoteNFe(dm_, *this, empresa, filial);
        edtLotEnv->setText(QString::number(qMax(ContaLotesPendentes(), 0)));
    } catch (const std::exception &e) {
        // The failure is shown and chains no further step.
        falhou = true;
        AdicionaLogEnvio(errorMessage(e), Qt::red);
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
    }
    Situacao(QString());
    HabilitaBotoes(true);
    if (falhou)
        etapa.clear();
    else
        etapa = QStringLiteral("R");
    btnAvancar->setFocus();
}

void TfrmEnviarLote::actAvancarExecute()
{
    QString &etapa = status_.valores.EtapaNFe;
    if (etapa.isEmpty()) {
        MensagemSistema(lit("É necessário enviar os lotes para avançar para o próximo passo!"),
                        QStringLiteral("I"));
        return;
    }
    AssistentesNFe &assistentes = assistentesNFe();
    if (assistentes.DevolucaoAberta()) {
        // The wizard docks the next step; this one gives way.
        assistentes.ConsultaRetornoDevolucao();
        close();
        return;
    }
    if (assistentes.TransferenciaAberta()) {
        if (avancaTransferencia(
                1, [&assistentes] { assistentes.ConsultaRetornoTransferencia(); }, actAvancar,
                QStringLiteral("\r")))
            close();
        return;
    }
    close();
}

void TfrmEnviarLote::Acopla(QWidget *pagina)
{
    TfrmEtapaNFe::Acopla(pagina);
    stbPrincipal->hide();
    dblckEmpresa->setEnabled(true);
    dblckFilial->setEnabled(true);
}

} // namespace tarvo::nfe
