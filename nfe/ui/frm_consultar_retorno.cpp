#include "nfe/ui/frm_consultar_retorno.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/core/app_home.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/grid_exporter.h"
#include "nfe/consultar_retorno.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/distribuicao_nfe.h"
#include "nfe/nfe_batch_result.h"
#include "nfe/status_sefaz.h"
#include "nfe/tdm_nfe.h"
#include "nfe/nfe_file_steps.h"
#include "nfe/ui/frm_browser_xml.h"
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
#include <QMenu>
#include <QProgressBar>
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

bool envioAutomatico(TdmNFe &dm)
{
    return dm.adodts_NFEParametros.Active() &&
           dm.adodts_NFEParametros.FieldByName(QStringLiteral("ENVIA_XML_AUTOMATICO"))
                   .AsString()
                   .trimmed() == QLatin1String("S");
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
    actExportar = criaAcaoTemplate(this, QStringLiteral("actExportar"), lit("&Exportar"), {},
                                   QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(actExportar, &QAction::triggered, this, [this] { actExportarExecute(); });

    auto *corpo = new QVBoxLayout(body());
    corpo->setContentsMargins(8, 4, 8, 4);
    QGridLayout *filtro = criaListasEmpresaFilial();
    corpo->addLayout(filtro);

    auto *grpPendentes = new QGroupBox(lit("Lotes Pendentes de Retorno"), body());
    grpPendentes->setObjectName(QStringLiteral("grpLotesPendentes"));
    auto *pendentes = new QVBoxLayout(grpPendentes);
    dbgrdLotePend = CriaGradeLog(grpPendentes, QStringLiteral("dbgrdLotePend"), dm_.cdsTempLotePend);
    formataPendentes();
    dbgrdLotePend->horizontalHeader()->setSectionsClickable(true);
    connect(dbgrdLotePend->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) { dbgrdLotePendTitleClick(coluna); });
    pendentes->addWidget(dbgrdLotePend);

    auto *grpSefaz = new QGroupBox(lit("Resultado da Pesquisa no SEFAZ (duplo clique para XML)"),
                                   body());
    grpSefaz->setObjectName(QStringLiteral("grpPesqSEFAZ"));
    auto *sefaz = new QVBoxLayout(grpSefaz);
    dbgrdPesqSEFAZ = CriaGradeLog(grpSefaz, QStringLiteral("dbgrdPesqSEFAZ"), dm_.cdsTempLoteCons);
    formataRespondidos();
    dbgrdPesqSEFAZ->horizontalHeader()->setSectionsClickable(true);
    connect(dbgrdPesqSEFAZ->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) { dbgrdPesqSEFAZTitleClick(coluna); });
    connect(dbgrdPesqSEFAZ, &QTableView::doubleClicked, this, [this] { dbgrdPesqSEFAZDblClick(); });
    sefaz->addWidget(dbgrdPesqSEFAZ);
    auto *lotes = new QHBoxLayout;
    lotes->addWidget(grpPendentes, 1);
    lotes->addWidget(grpSefaz, 1);
    corpo->addLayout(lotes, 1);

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
    eedbgrdLogValidacao->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(eedbgrdLogValidacao, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) {
                QMenu menu(eedbgrdLogValidacao);
                menu.addAction(actExportar);
                menu.exec(eedbgrdLogValidacao->viewport()->mapToGlobal(pos));
            });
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
    corpo->addWidget(grpResultado, 2);

    auto *botoes = new QHBoxLayout;
    cxpgbEnviaXML = new QProgressBar(body());
    cxpgbEnviaXML->setObjectName(QStringLiteral("cxpgbEnviaXML"));
    cxpgbEnviaXML->setVisible(false);
    botoes->addWidget(cxpgbEnviaXML, 1);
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

void TfrmConsultarRetorno::formataPendentes()
{
    FormataGradeLog(dbgrdLotePend, dm_.cdsTempLotePend,
                    {{"NOME", "Nome", 40}, {"DATA_HORA", "Data/Hora Envio", 15},
                     {"CHECK", "Consultar", 4}});
}

void TfrmConsultarRetorno::formataRespondidos()
{
    FormataGradeLog(dbgrdPesqSEFAZ, dm_.cdsTempLoteCons,
                    {{"NOME", "Nome", 30}, {"DATA", "Data", 15}, {"MOTIVO", "Motivo", 30}});
}

void TfrmConsultarRetorno::dbgrdPesqSEFAZTitleClick(int coluna)
{
    const char *const indices[] = {"NOME", "DATA", "MOTIVO"};
    if (coluna < 0 || coluna >= 3)
        return;
    dm_.cdsTempLoteCons.SetIndexFieldNames(QLatin1String(indices[coluna]));
}

void TfrmConsultarRetorno::dbgrdPesqSEFAZDblClick()
{
    db::Dataset &cons = dm_.cdsTempLoteCons;
    if (!cons.Active() || cons.IsEmpty() || !dm_.adodts_NFEParametros.Active())
        return;
    const QString pasta = NormalizaPastaNFe(
        dm_.adodts_NFEParametros.FieldByName(QStringLiteral("PATHXML_LOTE_NFE")).AsString());
    MostraXML(this, pasta + cons.FieldByName(QStringLiteral("NOME")).AsString().trimmed());
}

void TfrmConsultarRetorno::listaPendentes()
{
    ListaLotesPendentes(dm_);
    formataPendentes();
}

void TfrmConsultarRetorno::dbgrdLotePendTitleClick(int coluna)
{
    const char *const indices[] = {"NOME", "DATA_HORA", "CHECK"};
    if (coluna < 0 || coluna >= 3)
        return;
    dm_.cdsTempLotePend.SetIndexFieldNames(QLatin1String(indices[coluna]));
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
    try {
        if (filialSelecionada() != 0)
            CarregaParametrosNFe(dm_, filialSelecionada());
        listaPendentes();
    } catch (const std::exception &e) {
        AdicionaLinhaResultado(errorMessage(e), Qt::red);
    }
    if (!dm_.cdsLogConsRetorno.Active())
        dm_.cdsLogConsRetorno.Open();
    dm_.cdsLogConsRetorno.EmptyDataSet();
    formataLog();
    if (!dm_.cdsTempLoteCons.Active())
        dm_.cdsTempLoteCons.Open();
    formataRespondidos();
    status_.valores.EtapaNFe.clear();
    cxpgbEnviaXML->setVisible(envioAutomatico(dm_));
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
    const bool consultou = ConsultaRetornoNFe(dm_, status_.valores, resultado,
                                              empresaSelecionada(), filialSelecionada());
    formataLog();
    if (consultou) {
        // The query's answers are recorded; what follows only reports its failure, and then
        // the step does not go on.
        try {
            if (envioAutomatico(dm_))
                distribuiXMLAutomatico();
            if (!dm_.cdsTempLoteCons.Active())
                dm_.cdsTempLoteCons.Open();
            formataRespondidos();
            listaPendentes();
            estornaNotasDenegadas();
        } catch (const std::exception &e) {
            AdicionaLinhaResultado(errorMessage(e), Qt::red);
            status_.valores.EtapaNFe.clear();
        }
    }
    rdgLogConsRetornoClick();
    HabilitaBotoes(true);
    btnAvancar->setFocus();
}

void TfrmConsultarRetorno::distribuiXMLAutomatico()
{
    AmbienteDistribuicao ambiente;
    ambiente.chamador.silencioso = true;
    ambiente.chamador.inicioLote = [this](int total) {
        cxpgbEnviaXML->setRange(0, total);
        cxpgbEnviaXML->setValue(0);
    };
    ambiente.chamador.notaFeita = [this](int feitas) { cxpgbEnviaXML->setValue(feitas); };
    ambiente.status = [this](const QString &texto) { AdicionaLinhaResultado(texto, Qt::blue); };
    const QString falha =
        DistribuiXMLAutomatico(dm_, empresaSelecionada(), filialSelecionada(), ambiente);
    if (!falha.isEmpty()) {
        AdicionaLinhaResultado(falha, Qt::red);
        status_.valores.EtapaNFe.clear();
    }
}

void TfrmConsultarRetorno::estornaNotasDenegadas()
{
    if (!cancelamento_ || !dm_.cdsLogConsRetorno.Active() || dm_.cdsLogConsRetorno.IsEmpty())
        return;
    EstornaNotasDenegadas(dm_, *cancelamento_, empresaSelecionada(),
                          [this](const QString &texto) { AdicionaLinhaResultado(texto, Qt::red); });
}

void TfrmConsultarRetorno::actAvancarExecute()
{
    if (status_.valores.EtapaNFe.isEmpty()) {
        MensagemSistema(lit("É necessário consultar o retorno dos lotes para avançar para o "
                            "próximo passo!"),
                        QStringLiteral("I"));
        return;
    }
    AssistentesNFe &assistentes = assistentesNFe();
    if (assistentes.DevolucaoAberta())
        assistentes.ImprimeDANFEDevolucao();
    if (assistentes.TransferenciaAberta()) {
        if (avancaTransferencia(
                2, [&assistentes] { assistentes.ImprimeDANFETransferencia(); }, actAvancar,
                QStringLiteral("\r")))
            close();
        return;
    }
    // Without a wizard the main window opens the DANFE printing once this window closes.
    close();
}

void TfrmConsultarRetorno::actExportarExecute()
{
    try {
        const QString arquivo = homePath(QStringLiteral("LogValidacao.slk"));
        ui::exportGrid(*eedbgrdLogValidacao, ui::GridExportType::Sylk, arquivo);
        ui::openExportedFile(arquivo);
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
    }
}

void TfrmConsultarRetorno::rdgLogConsRetornoClick()
{
    FiltraLogConsultaRetorno(dm_.cdsLogConsRetorno,
                             RetornaFiltroLogConsultaRetorno(opcoesLog->checkedId()));
}

} // namespace tarvo::nfe
