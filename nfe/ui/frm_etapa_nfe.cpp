#include "nfe/ui/frm_etapa_nfe.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "invoicing/nfe_step_check.h"
#include "nfe/status_sefaz.h"
#include "nfe/tdm_nfe.h"
#include "nfe/ui/nfe_step_widgets.h"
#include "nfe/ui/nfe_wizard_host.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::nfe {

TfrmEtapaNFe::TfrmEtapaNFe(TdmNFe &dm, StatusSefaz &status, QWidget *parent)
    : TfrmTempNewForm(parent), dm_(dm), status_(status)
{
    // The window's own buttons do the work; the record actions of the template have no use
    // here, and their shortcuts belong to the window's own actions.
    for (QAction *a : {actNovo, actAlterar, actSalvar, actCancelar, actExcluir, actPesquisar,
                       actGrid, actLocalizar}) {
        a->setEnabled(false);
        a->setShortcut(QKeySequence());
    }
    dblckEmpresa = new QComboBox(body());
    dblckEmpresa->setObjectName(QStringLiteral("dblckEmpresa"));
    dblckEmpresa->setMinimumContentsLength(36);
    dblckFilial = new QComboBox(body());
    dblckFilial->setObjectName(QStringLiteral("dblckFilial"));
    dblckFilial->setMinimumContentsLength(36);
    connect(dblckEmpresa, &QComboBox::activated, this,
            [this] { PreencheFiliaisNFe(dm_.adoconn(), empresaSelecionada(), dblckFilial); });
}

TfrmEtapaNFe::~TfrmEtapaNFe() = default;

QGridLayout *TfrmEtapaNFe::criaListasEmpresaFilial()
{
    auto *filtro = new QGridLayout;
    auto *lblEmpresa = new QLabel(QString::fromUtf8("Empresa :"), body());
    lblEmpresa->setObjectName(QStringLiteral("lblEmpresa"));
    auto *lblFilial = new QLabel(QString::fromUtf8("Filial :"), body());
    lblFilial->setObjectName(QStringLiteral("lblFilial"));
    filtro->addWidget(lblEmpresa, 0, 0);
    filtro->addWidget(dblckEmpresa, 0, 1);
    filtro->addWidget(lblFilial, 1, 0);
    filtro->addWidget(dblckFilial, 1, 1);
    filtro->setColumnStretch(3, 1);
    return filtro;
}

int TfrmEtapaNFe::empresaSelecionada() const
{
    return CodigoSelecionado(dblckEmpresa);
}

int TfrmEtapaNFe::filialSelecionada() const
{
    return CodigoSelecionado(dblckFilial);
}

void TfrmEtapaNFe::preencheListas(int filial)
{
    PreencheEmpresasNFe(dm_.adoconn(), dblckEmpresa);
    PreencheFiliaisNFe(dm_.adoconn(), empresaSelecionada(), dblckFilial);
    dblckFilial->setCurrentIndex(dblckFilial->findData(filial));
}

int TfrmEtapaNFe::filialDaEtapaAnterior()
{
    if (status_.valores.FilialEtapaNFe != 0)
        return status_.valores.FilialEtapaNFe;
    if (!dm_.adodts_NFEStatus.Active())
        dm_.adodts_NFEStatus.Open();
    return dm_.adodts_NFEStatus.IsEmpty()
               ? 0
               : dm_.adodts_NFEStatus.FieldByName(QStringLiteral("COD_DIV_PADRAO")).AsInteger();
}

void TfrmEtapaNFe::actFecharExecute()
{
    TfrmTempNewForm::actFecharExecute();
    status_.valores.EtapaNFe.clear();
}

void TfrmEtapaNFe::Acopla(QWidget *pagina)
{
    setParent(pagina);
    setWindowFlags(Qt::Widget);
    if (!pagina->layout()) {
        auto *layout = new QVBoxLayout(pagina);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    pagina->layout()->addWidget(this);
    tlbButton->hide();
}

bool TfrmEtapaNFe::avancaTransferencia(int etapa, const std::function<void()> &proximo,
                                       QAction *avancar, const QString &quebra)
{
    AssistentesNFe &assistentes = assistentesNFe();
    const TransferenciaNFe t = assistentes.Transferencia();
    db::Database &db = dm_.adoconn();
    if (invoicing::ValidaEtapaNFe(db, db::currentCompany(), t.codDivNF, t.nfTrans, etapa)) {
        proximo();
        return true;
    }
    MensagemSistema(QString::fromUtf8("NFe rejeitada e/ou cancelada pelo processo de geração da "
                                      "Nota Fiscal!") +
                        quebra + QString::fromUtf8("Por favor, verifique o retorno da Nota nº") +
                        QString::number(t.nfTrans) + QString::fromUtf8(" (Lançamento nº ") +
                        QString::number(t.codLancNFTrans) +
                        QString::fromUtf8(") para mais informações."),
                    QStringLiteral("I"));
    assistentes.MarcaStatusTransferencia(QStringLiteral("A"));
    const bool existe = !db.scalar(QStringLiteral("SELECT 1 FROM CE_TRANSFERENCIA_FILIAL"
                                                  " WHERE COD_EMP = ? AND COD_TRANS = ?"),
                                   {t.codEmp, t.codTrans})
                             .isNull();
    assistentes.GravaTransferencia(existe ? 1 : 0);
    avancar->setEnabled(false);
    assistentes.HabilitaCancelarNFe();
    return false;
}

void TfrmEtapaNFe::FormClose()
{
    status_.valores.FilialEtapaNFe = filialSelecionada();
}

void TfrmEtapaNFe::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    // Room for the class name the template's panel shows.
    stbPainel1->setFixedWidth(stbPainel1->fontMetrics().horizontalAdvance(stbPainel1->text()) + 16);
    if (mostrado_)
        return;
    mostrado_ = true;
    try {
        FormShow();
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
    }
}

void TfrmEtapaNFe::closeEvent(QCloseEvent *event)
{
    if (!fechado_) {
        fechado_ = true;
        FormClose();
    }
    TfrmTempNewForm::closeEvent(event);
}

} // namespace tarvo::nfe
