#include "nfe/ui/frm_consultar_retorno.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/ui/frm_temp_actions.h"
#include "nfe/consultar_retorno.h"
#include "nfe/nfe_batch_result.h"
#include "nfe/status_sefaz.h"
#include "nfe/tdm_nfe.h"
#include "nfe/ui/nfe_step_widgets.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tarvo::nfe {

namespace {

QString lit(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

TfrmConsultarRetorno::TfrmConsultarRetorno(TdmNFe &dm, StatusSefaz &status, QWidget *parent)
    : TfrmEtapaNFe(dm, status, parent)
{
    setObjectName(QStringLiteral("frmConsultarRetorno"));
    setWindowTitle(Caption());

    actConsultar = criaAcaoTemplate(this, QStringLiteral("actConsultar"), lit("&Consultar"), {},
                                    QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(actConsultar, &QAction::triggered, this, [this] { actConsultarExecute(); });
    actAvancar = criaAcaoTemplate(this, QStringLiteral("actAvancar"), lit("&Avançar"),
                                  lit("Avança para o processo de impressão do DANFE das notas."),
                                  QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(actAvancar, &QAction::triggered, this, [this] { actAvancarExecute(); });
    actSalvarLog = criaAcaoTemplate(this, QStringLiteral("actSalvarLog"), lit("&Salvar"));

    auto *corpo = new QVBoxLayout(body());
    corpo->setContentsMargins(8, 4, 8, 4);
    QGridLayout *filtro = criaListasEmpresaFilial();
    corpo->addLayout(filtro);

    auto *grpResultado = new QGroupBox(lit("Resultado da Execução Atual"), body());
    grpResultado->setObjectName(QStringLiteral("grpResultadoExecAtual"));
    auto *resultado = new QVBoxLayout(grpResultado);
    rchResultadoExecAtual =
        CriaLogEtapa(grpResultado, QStringLiteral("rchResultadoExecAtual"), actSalvarLog);
    connect(actSalvarLog, &QAction::triggered, this,
            [this] { SalvaLogComo(this, rchResultadoExecAtual); });
    resultado->addWidget(rchResultadoExecAtual, 1);

    eedbgrdLogValidacao =
        CriaGradeLog(grpResultado, QStringLiteral("eedbgrdLogValidacao"), dm_.cdsLogConsRetorno);
    formataLog();
    resultado->addWidget(eedbgrdLogValidacao, 2);

    rdgLogConsRetorno = new QGroupBox(lit("Resultado da Execução Atual"), grpResultado);
    rdgLogConsRetorno->setObjectName(QStringLiteral("rdgLogConsRetorno"));
    auto *opcoes = new QHBoxLayout(rdgLogConsRetorno);
    opcoesLog = new QButtonGroup(rdgLogConsRetorno);
    const char *const textos[] = {"Erros", "Validados", "Ambos"};
    for (int i = 0; i < 3; ++i) {
        auto *radio = new QRadioButton(lit(textos[i]), rdgLogConsRetorno);
        opcoesLog->addButton(radio, i);
        opcoes->addWidget(radio);
    }
    opcoes->addStretch(1);
    opcoesLog->button(2)->setChecked(true);
    connect(opcoesLog, &QButtonGroup::idClicked, this, [this] { rdgLogConsRetornoClick(); });
    resultado->addWidget(rdgLogConsRetorno);
    corpo->addWidget(grpResultado, 1);

    auto *botoes = new QHBoxLayout;
    btnConsultar = BotaoDaAcao(actConsultar, body(), "btnConsultar");
    btnAvancar = BotaoDaAcao(actAvancar, body(), "btnAvancar");
    botoes->addStretch(1);
    botoes->addWidget(btnConsultar);
    botoes->addWidget(btnAvancar);
    corpo->addLayout(botoes);
}

TfrmConsultarRetorno::~TfrmConsultarRetorno() = default;

void TfrmConsultarRetorno::formataLog()
{
    FormataGradeLog(eedbgrdLogValidacao, dm_.cdsLogConsRetorno,
                    {{"ChaveAcesso", "Chave de Acesso", 44},
                     {"NF", "NF", 10},
                     {"Lote", "Lote", 8},
                     {"Mensagem", "Mensagem", 40}});
}

QString TfrmConsultarRetorno::Caption()
{
    return lit(":: Consultar Retorno ::");
}

void TfrmConsultarRetorno::AdicionaLinhaResultado(const QString &texto, Qt::GlobalColor cor)
{
    AdicionaLinhaLog(rchResultadoExecAtual, texto, cor);
}

void TfrmConsultarRetorno::HabilitaBotoes(bool habilitado)
{
    actConsultar->setEnabled(habilitado);
    actAvancar->setEnabled(habilitado);
}

void TfrmConsultarRetorno::FormShow()
{
    if (!dm_.adodts_NFEStatus.Active())
        dm_.adodts_NFEStatus.Open();
    preencheListas(filialDaEtapaAnterior());
    status_.valores.EtapaNFe.clear();
    btnConsultar->setFocus();
}

void TfrmConsultarRetorno::actConsultarExecute()
{
    if (filialSelecionada() == 0) {
        MensagemSistema(lit("Filial deve ser selecionada!"), QStringLiteral("I"));
        return;
    }
    HabilitaBotoes(false);
    ResultadoLoteNFe resultado(dm_, *this);
    // Run from this window: the distribution file notes an SVC contingency on the invoice.
    resultado.opcoesDistribuicao = {true, status_.valores.DataHoraContingenciaNFe};
    ConsultaRetornoNFe(dm_, status_.valores, resultado, empresaSelecionada(), filialSelecionada());
    formataLog();
    rdgLogConsRetornoClick();
    HabilitaBotoes(true);
    btnAvancar->setFocus();
}

void TfrmConsultarRetorno::actAvancarExecute()
{
    close();
}

void TfrmConsultarRetorno::rdgLogConsRetornoClick()
{
    FiltraLogConsultaRetorno(dm_.cdsLogConsRetorno,
                             RetornaFiltroLogConsultaRetorno(opcoesLog->checkedId()));
}

} // namespace tarvo::nfe
