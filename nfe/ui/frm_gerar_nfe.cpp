#include "nfe/ui/frm_gerar_nfe.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/grid_layout_store.h"
#include "nfe/nfe_generation.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_source_routines.h"
#include "nfe/status_sefaz.h"
#include "nfe/tdm_nfe.h"
#include "nfe/ui/nfe_step_widgets.h"
#include "nfe/ui/nfe_wizard_host.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::nfe {

namespace {

QString lit(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

const char *const kPastaInacessivel =
    "Diretório de geração da NFe não existe ou não está acessível. Por favor, acesse o Meu "
    "Computador e em seguida acesse a sua unidade de rede. Em caso de erro ao acessar a unidade "
    "de rede, entre em contato com o responsável pela rede da empresa.";
const char *const kGeracaoNaoPermitida =
    "Geração de NFe não permitida! Diretório de geração da NFe não existe ou não está acessível. "
    "Por favor, acesse o Meu Computador e em seguida acesse a sua unidade de rede. Em caso de "
    "erro, entre em contato com o responsável pela rede da empresa.";

} // namespace

TfrmGerarNFe::TfrmGerarNFe(TdmNFe &dm, StatusSefaz &status, QWidget *parent)
    : TfrmEtapaNFe(dm, status, parent), adosp_ConsNotasGeracao(nullptr, db::Dataset::Kind::Client)
{
    setObjectName(QStringLiteral("frmGerarNFe"));
    setWindowTitle(Caption());
    actPesquisar->setEnabled(true);

    actPesquisar->setText(lit("Pesquisar"));
    connect(actPesquisar, &QAction::triggered, this, [this] { actPesquisarExecute(); });
    actGerar = criaAcaoTemplate(this, QStringLiteral("actGerar"), lit("&Gerar"));
    connect(actGerar, &QAction::triggered, this, [this] { actGerarExecute(); });
    actAvancar = criaAcaoTemplate(
        this, QStringLiteral("actAvancar"), lit("&Avançar"),
        lit("Avança para o processo de assinatura, validação e envio dos lotes de notas."));
    connect(actAvancar, &QAction::triggered, this, [this] { actAvancarExecute(); });
    actSalvarLog = criaAcaoTemplate(this, QStringLiteral("actSalvarLog"), lit("Salvar Log"));
    connect(actSalvarLog, &QAction::triggered, this, [this] { actSalvarExecute(); });

    // The pending invoices, as the routine gives them.
    adosp_ConsNotasGeracao.setName(QStringLiteral("adosp_ConsNotasGeracao"));
    struct Coluna {
        const char *campo;
        db::FieldType tipo;
        int tamanho;
        const char *titulo;
        int largura;
    };
    const Coluna colunas[] = {
        {"NF", db::FieldType::Integer, 0, "NF", 9},
        {"DT_EMISSAO", db::FieldType::DateTime, 0, "Data Emissão", 14},
        {"RAZAO_SOCIAL", db::FieldType::String, 60, "Razão Social", 40},
        {"DESCRICAO", db::FieldType::String, 40, "Cidade", 22},
        {"UF", db::FieldType::String, 2, "UF", 4},
        {"SITUACAO", db::FieldType::String, 10, "Situação", 11},
        {"NFE_MOTIVO_RET", db::FieldType::String, 255, "Motivo", 40},
    };
    for (const Coluna &c : colunas) {
        db::Field &f = adosp_ConsNotasGeracao.addField(QString::fromLatin1(c.campo), c.tipo,
                                                       db::FieldKind::Data, c.tamanho);
        f.SetDisplayLabel(lit(c.titulo));
        f.SetDisplayWidth(c.largura);
    }
    adosp_ConsNotasGeracao.FieldByName(QStringLiteral("DT_EMISSAO"))
        .SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    adosp_ConsNotasGeracao.CreateDataSet();

    auto *corpo = new QVBoxLayout(body());
    corpo->setContentsMargins(8, 4, 8, 4);

    QGridLayout *filtro = criaListasEmpresaFilial();
    btnPesquisar = BotaoDaAcao(actPesquisar, body(), "btnPesquisar");
    filtro->addWidget(btnPesquisar, 1, 2);
    corpo->addLayout(filtro);

    auto *grpNotas = new QGroupBox(lit("Notas Fiscais Pendentes"), body());
    grpNotas->setObjectName(QStringLiteral("grpNotasPendentes"));
    auto *notas = new QVBoxLayout(grpNotas);
    wwdbgrdNFsPendentes = new QTableView(grpNotas);
    wwdbgrdNFsPendentes->setObjectName(QStringLiteral("wwdbgrdNFsPendentes"));
    model_ = new db::DatasetModel(&adosp_ConsNotasGeracao, wwdbgrdNFsPendentes);
    model_->setReadOnly(true);
    wwdbgrdNFsPendentes->setModel(model_);
    wwdbgrdNFsPendentes->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwdbgrdNFsPendentes->setSelectionMode(QAbstractItemView::SingleSelection);
    wwdbgrdNFsPendentes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwdbgrdNFsPendentes->verticalHeader()->hide();
    wwdbgrdNFsPendentes->horizontalHeader()->setStretchLastSection(true);
    const int caractere = wwdbgrdNFsPendentes->fontMetrics().averageCharWidth();
    for (int i = 0; i < model_->columnCount(); ++i)
        wwdbgrdNFsPendentes->setColumnWidth(i, model_->fieldAt(i)->DisplayWidth() * caractere + 12);
    notas->addWidget(wwdbgrdNFsPendentes);
    auto *total = new QHBoxLayout;
    auto *lblTotal = new QLabel(lit("Total de Notas :"), grpNotas);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    edtTotal = new QLineEdit(grpNotas);
    edtTotal->setObjectName(QStringLiteral("edtTotal"));
    edtTotal->setReadOnly(true);
    edtTotal->setAlignment(Qt::AlignRight);
    edtTotal->setMaximumWidth(90);
    total->addStretch(1);
    total->addWidget(lblTotal);
    total->addWidget(edtTotal);
    notas->addLayout(total);
    corpo->addWidget(grpNotas, 3);

    ProgressBar1 = new QProgressBar(body());
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    corpo->addWidget(ProgressBar1);

    auto *grpResultados = new QGroupBox(lit("Resultados"), body());
    grpResultados->setObjectName(QStringLiteral("grpResultados"));
    auto *resultados = new QVBoxLayout(grpResultados);
    memoGeracao = CriaLogEtapa(grpResultados, QStringLiteral("memoGeracao"), actSalvarLog);
    resultados->addWidget(memoGeracao);
    corpo->addWidget(grpResultados, 2);

    auto *botoes = new QHBoxLayout;
    btnGerar = BotaoDaAcao(actGerar, body(), "btnGerar");
    btnAvancar = BotaoDaAcao(actAvancar, body(), "btnAvancar");
    botoes->addStretch(1);
    botoes->addWidget(btnGerar);
    botoes->addWidget(btnAvancar);
    corpo->addLayout(botoes);
}

TfrmGerarNFe::~TfrmGerarNFe() = default;

QString TfrmGerarNFe::Caption()
{
    return lit(":: Gerar NFe ::");
}

void TfrmGerarNFe::AdicionaLog(const QString &texto, Qt::GlobalColor cor)
{
    AdicionaLinhaLog(memoGeracao, texto, cor);
}

void TfrmGerarNFe::Progresso(int posicao, int maximo)
{
    if (maximo > 0)
        ProgressBar1->setMaximum(maximo);
    ProgressBar1->setValue(posicao);
}

void TfrmGerarNFe::HabilitaBotoes(bool habilitado)
{
    for (QAction *a : {actPesquisar, actGerar, actAvancar})
        a->setEnabled(habilitado);
}

QString TfrmGerarNFe::nomeLayout() const
{
    return objectName() + QStringLiteral(".wwdbgrdNFsPendentes");
}

void TfrmGerarNFe::FormShow()
{
    status_.actStatusExecute();

    if (!dm_.adodts_NFEStatus.Active())
        dm_.adodts_NFEStatus.Open();
    if (!dm_.adodtsEmpresa.Active())
        dm_.adodtsEmpresa.Open();
    if (!dm_.adodtsFilial.Active())
        dm_.adodtsFilial.Open();
    const int padrao =
        dm_.adodts_NFEStatus.IsEmpty()
            ? 0
            : dm_.adodts_NFEStatus.FieldByName(QStringLiteral("COD_DIV_PADRAO")).AsInteger();
    CarregaParametrosNFe(dm_, padrao);

    const db::Dataset &param = dm_.adodts_NFEParametros;
    const QString pasta =
        param.IsEmpty() ? QString()
                        : param.FieldByName(QStringLiteral("PATHXML_NFE")).AsString().trimmed();
    pastaExiste_ = !pasta.isEmpty() && QDir(pasta).exists();
    if (!pastaExiste_)
        MensagemSistema(lit(kPastaInacessivel), QStringLiteral("I"));

    preencheListas(padrao);
    CarregaLayoutGrade(wwdbgrdNFsPendentes, nomeLayout());
    status_.valores.EtapaNFe.clear();
    actPesquisarExecute();
    btnPesquisar->setFocus();
}

void TfrmGerarNFe::actPesquisarExecute()
{
    if (empresaSelecionada() == 0) {
        MensagemSistema(lit("Empresa deve ser selecionada!"), QStringLiteral("I"));
        return;
    }
    if (filialSelecionada() == 0) {
        MensagemSistema(lit("Filial deve ser selecionada!"), QStringLiteral("I"));
        return;
    }
    const db::RowSet notas =
        SP_NFE_CONSNOTASPARAXML(dm_.adoconn(), empresaSelecionada(), filialSelecionada());

    adosp_ConsNotasGeracao.DisableControls();
    adosp_ConsNotasGeracao.EmptyDataSet();
    for (qsizetype i = 0; i < notas.size(); ++i) {
        adosp_ConsNotasGeracao.Append();
        for (int f = 0; f < adosp_ConsNotasGeracao.FieldCount(); ++f) {
            db::Field &field = adosp_ConsNotasGeracao.Fields(f);
            field.SetValue(notas.value(i, field.FieldName()));
        }
        adosp_ConsNotasGeracao.Post();
    }
    adosp_ConsNotasGeracao.First();
    adosp_ConsNotasGeracao.EnableControls();
    dm_.adodts_NFEStatus.Close();
    dm_.adodts_NFEStatus.Open();

    const int pendentes = int(notas.size());
    ProgressBar1->setMaximum(qMax(pendentes, 1));
    ProgressBar1->setValue(0);
    edtTotal->setText(QString::number(pendentes));
    btnGerar->setFocus();
}

void TfrmGerarNFe::actGerarExecute()
{
    if (!pastaExiste_) {
        MensagemSistema(lit(kGeracaoNaoPermitida), QStringLiteral("E"));
        return;
    }
    QString &etapa = status_.valores.EtapaNFe;
    bool falhou = false;
    try {
        const int empresa = empresaSelecionada();
        const int filial = filialSelecionada();
        CarregaParametrosNFe(dm_, filial);
        status_.AtualizaPainelStatusNFe(filial);
        status_.VerificaValidadeCertificado();
        actPesquisarExecute();
        const db::Dataset &param = dm_.adodts_NFEParametros;
        if (!param.IsEmpty() && !param.FieldByName(QStringLiteral("NFE_COD_DIV")).IsNull()) {
            HabilitaBotoes(false);
            if (adosp_ConsNotasGeracao.IsEmpty()) {
                HabilitaBotoes(true);
                etapa.clear();
                MensagemSistema(lit("Não existem NF para geração !"), QStringLiteral("I"));
            } else {
                GeracaoNFe geracao(dm_, status_.valores, *this);
                geracao.GeraArquivosNFe(empresa, filial);
                etapa = QStringLiteral("E");
                actPesquisarExecute();
            }
        }
    } catch (const std::exception &e) {
        // The failure is shown and chains no further step.
        falhou = true;
        etapa.clear();
        ProgressBar1->setValue(0);
        AdicionaLog(errorMessage(e), Qt::red);
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
    }
    HabilitaBotoes(true);
    if (!falhou)
        etapa = QStringLiteral("E");
    btnAvancar->setFocus();
}

void TfrmGerarNFe::actAvancarExecute()
{
    QString &etapa = status_.valores.EtapaNFe;
    if (etapa.isEmpty()) {
        MensagemSistema(lit("É necessário gerar os arquivos para avançar para o próximo passo !"),
                        QStringLiteral("I"));
        return;
    }
    etapa = QStringLiteral("E");
    AssistentesNFe &assistentes = assistentesNFe();
    if (assistentes.DevolucaoAberta()) {
        assistentes.EnviaLoteDevolucao();
        close();
        return;
    }
    if (assistentes.TransferenciaAberta()) {
        if (avancaTransferencia(
                0, [&assistentes] { assistentes.EnviaLoteTransferencia(); }, actAvancar,
                QStringLiteral("\n")))
            close();
        return;
    }
    close();
}

bool TfrmGerarNFe::SalvaLog(const QString &arquivo)
{
    return SalvaLinhasLog(memoGeracao, arquivo);
}

void TfrmGerarNFe::actSalvarExecute()
{
    SalvaLogComo(this, memoGeracao);
}

void TfrmGerarNFe::FormClose()
{
    try {
        GravaLayoutGrade(wwdbgrdNFsPendentes, nomeLayout());
    } catch (const std::exception &) {
        // An unwritable store keeps the default layout next time.
    }
    AssistentesNFe &assistentes = assistentesNFe();
    if (!assistentes.DevolucaoAberta() && !assistentes.TransferenciaAberta()) {
        dm_.adodtsEmpresa.Close();
        dm_.adodtsFilial.Close();
    }
    TfrmEtapaNFe::FormClose();
}

} // namespace tarvo::nfe
