#include "nfe/ui/frm_registro_mdfe.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/dataset.h"
#include "framework/db/named_lock.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/grid_exporter.h"
#include "framework/ui/timed_step.h"
#include "framework/ui/window_opener.h"
#include "nfe/mdfe_pastas.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_step_lock.h"
#include "nfe/status_sefaz.h"
#include "nfe/tdm_nfe.h"
#include "nfe/ui/nfe_step_widgets.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::nfe {

namespace {

QString campoStatus(TdmNFe &dm, const char *column)
{
    db::Dataset &s = dm.adodts_NFEStatus;
    if (!s.Active())
        s.Open();
    return s.IsEmpty() ? QString()
                       : s.FieldByName(QLatin1String(column)).AsString().trimmed();
}

QString parametroFilial(TdmNFe &dm, const char *column)
{
    db::Dataset &p = dm.adodts_NFEParametros;
    if (!p.Active() || p.IsEmpty())
        return {};
    const db::Field *f = p.FindField(QLatin1String(column));
    return f ? f->AsString() : QString();
}

} // namespace

QString TfrmRegistroMDFe::Caption()
{
    return QStringLiteral(":: Registrar MDF-e ::");
}

TfrmRegistroMDFe::TfrmRegistroMDFe(TdmNFe &dm, StatusSefaz &status, QWidget *parent)
    : TfrmMDFeBase(dm, status, Caption(), parent)
{
    setObjectName(QStringLiteral("TfrmRegistroMDFe"));
    actLocalizar->setEnabled(true);
    actLocalizar->setText(QStringLiteral("Pesquisar"));
    connect(actLocalizar, &QAction::triggered, this, [this] { actLocalizarExecute(); });
    actRegistrarMDFe = new QAction(QStringLiteral("Registrar MDFes"), this);
    actRegistrarMDFe->setObjectName(QStringLiteral("actRegistrarMDFe"));
    connect(actRegistrarMDFe, &QAction::triggered, this, [this] { actRegistrarMDFeExecute(); });
    actExportar = new QAction(QStringLiteral("Exportar"), this);
    actExportar->setObjectName(QStringLiteral("actExportar"));
    connect(actExportar, &QAction::triggered, this, [this] { actExportarExecute(); });

    auto *layout = new QVBoxLayout(body());
    pnlHomologacao =
        new QLabel(QStringLiteral("ATENÇÃO: EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"), body());
    pnlHomologacao->setObjectName(QStringLiteral("pnlHomologacao"));
    pnlHomologacao->setAlignment(Qt::AlignCenter);
    pnlHomologacao->setStyleSheet(QStringLiteral("background-color: red; color: white;"
                                                 " font-weight: bold; padding: 4px;"));
    pnlHomologacao->hide();
    layout->addWidget(pnlHomologacao);
    QGridLayout *filtro = criaListasEmpresaFilial();
    btnPesquisar = BotaoDaAcao(actLocalizar, body(), "btnPesquisar");
    filtro->addWidget(btnPesquisar, 1, 2);
    layout->addLayout(filtro);

    auto *gbPendentes = new QGroupBox(QStringLiteral("MDF-es pendentes"), body());
    auto *lp = new QVBoxLayout(gbPendentes);
    grdPendentes = CriaGrade(gbPendentes, "grdPendentes");
    lp->addWidget(grdPendentes);
    layout->addWidget(gbPendentes, 1);

    auto *gbResultados = new QGroupBox(QStringLiteral("Resultados"), body());
    auto *lr = new QVBoxLayout(gbResultados);
    grdResultados = CriaGradeLog(gbResultados, QStringLiteral("grdResultados"), dm_.cdsResultados);
    grdResultados->setToolTip(QStringLiteral("Duplo clique para expandir mensagem de retorno"));
    grdResultados->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdResultados, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        QMenu menu(this);
        menu.addAction(actExportar);
        menu.exec(grdResultados->viewport()->mapToGlobal(p));
    });
    connect(grdResultados, &QAbstractItemView::doubleClicked, this, [this] {
        db::Dataset &r = dm_.cdsResultados;
        if (r.Active() && !r.IsEmpty())
            MostraMensagem(r.FieldByName(QStringLiteral("MDFE")).AsString(),
                           r.FieldByName(QStringLiteral("MENSAGEM")).AsString());
    });
    lr->addWidget(grdResultados);
    layout->addWidget(gbResultados, 1);
    layout->addWidget(pnlMensagem);

    auto *botoes = new QHBoxLayout;
    btnRegistrar = BotaoDaAcao(actRegistrarMDFe, body(), "btnRegistrar");
    btnImpressaoMDFes = new QPushButton(QStringLiteral("Imprimir MDFes Autorizados"), body());
    btnImpressaoMDFes->setObjectName(QStringLiteral("btnImpressaoMDFes"));
    connect(btnImpressaoMDFes, &QPushButton::clicked, this, [this] { btnImpressaoMDFesClick(); });
    botoes->addStretch(1);
    botoes->addWidget(btnRegistrar);
    botoes->addWidget(btnImpressaoMDFes);
    layout->addLayout(botoes);

    controles_ = {dblckEmpresa, dblckFilial, btnPesquisar, btnRegistrar, btnImpressaoMDFes,
                  grdPendentes, grdResultados};
    LigaStatusAoPainel();
    db::Dataset &r = dm_.cdsResultados;
    if (!r.Active())
        r.CreateDataSet();
}

TfrmRegistroMDFe::~TfrmRegistroMDFe() = default;

void TfrmRegistroMDFe::FormShow()
{
    status_.actStatusMDFeExecute();
    for (db::Dataset *d : {&dm_.adodts_NFEStatus, &dm_.adodtsEmpresa, &dm_.adodtsFilial})
        if (!d->Active())
            d->Open();
    const int padrao = campoStatus(dm_, "COD_DIV_PADRAO").toInt();
    CarregaParametrosNFe(dm_, padrao);
    if (campoStatus(dm_, "AMBIENTE") == QLatin1String("2")) {
        MensagemSistema(QStringLiteral("Atenção!\rEm ambiente de Homologação!\rOs documentos "
                                       "emitidos não terão Valor Fiscal!"),
                        QStringLiteral("I"));
        pnlHomologacao->show();
    }
    // The logged-in company, not company 1.
    preencheListas(padrao);
    actLocalizarExecute();
    status_.valores.ImprimeDAMDFe = QStringLiteral("N");
}

void TfrmRegistroMDFe::actLocalizarExecute()
{
    dm_.cdsResultados.EmptyDataSet();
    CarregaMDFes();
}

void TfrmRegistroMDFe::CarregaMDFes()
{
    try {
        PreencheGrade(grdPendentes, ListaMDFes(QStringLiteral("(2,3,4,5,10)")),
                      {{"MDFE_NUM", "MDF-e"},
                       {"SERIE", "Série"},
                       {"MODELO", "Veículo"},
                       {"PLACA", "Placa"},
                       {"ITINERARIO", "Itinerário"},
                       {"DATA", "Data"},
                       {"SITUACAO", "Situação"},
                       {"MDFE_MOTIVO_RET", "Motivo"}});
        FormataGradeLog(grdResultados, dm_.cdsResultados,
                        {{"CHAVEACESSO", "Chave de Acesso", 46},
                         {"MDFE", "MDF-e", 8},
                         {"MENSAGEM", "Mensagem", 60}});
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
    }
}

void TfrmRegistroMDFe::actRegistrarMDFeExecute()
{
    if (!PastaMDFeExiste(parametroFilial(dm_, "PATHXML_MDFE")) &&
        !PastaMDFeExiste(parametroFilial(dm_, "PATHXML_MDFEDISTRIBUICAO"))) {
        MensagemSistema(QStringLiteral("Problemas com configuração dos diretórios da filial "
                                       "padrão. Verifique os parâmetros da filial!"),
                        QStringLiteral("E"));
        return;
    }
    dm_.cdsResultados.EmptyDataSet();
    if (grdPendentes->rowCount() == 0) {
        MensagemSistema(QStringLiteral("Não há MDF-es para geração!"), QStringLiteral("I"));
        return;
    }
    const int empresa = empresaSelecionada();
    const int filial = filialSelecionada();
    HabilitaControles(false);
    try {
        if (servicos().RegistraMDFes(empresa, filial))
            MensagemSistema(
                QStringLiteral("Processo de registro finalizado! Verifique o log de cada MDFe!"),
                QStringLiteral("I"));
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
    }
    // Every path gives the controls back.
    HabilitaControles(true);
    CarregaMDFes();
}

void TfrmRegistroMDFe::btnImpressaoMDFesClick()
{
    status_.valores.ImprimeDAMDFe = QStringLiteral("S");
    close();
}

void TfrmRegistroMDFe::actExportarExecute()
{
    try {
        const QString arquivo = homePath(QStringLiteral("ResultadosMDFe.slk"));
        ui::exportGrid(*grdResultados, ui::GridExportType::Sylk, arquivo);
        ui::openExportedFile(arquivo);
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
    }
}

void TfrmRegistroMDFe::closeEvent(QCloseEvent *event)
{
    TfrmMDFeBase::closeEvent(event);
    if (!event->isAccepted())
        return;
    dm_.cdsResultados.EmptyDataSet();
    // The logistics menu then opens the DAMDFE printing window.
    if (status_.valores.ImprimeDAMDFe == QLatin1String("S")) {
        ui::ModoAbertura modo;
        modo.modal = true;
        modo.centralizada = true;
        if (!ui::windowOpener().open(QStringLiteral("TfrmImpressaoDAMDFe"), modo) &&
            !ui::windowOpener().refused())
            MensagemSistema(QStringLiteral("Rotina ainda não disponível"), QStringLiteral("I"));
    }
}

} // namespace tarvo::nfe
