#pragma once

// ":: Consultar Retorno ::", the result step of the NF-e road: the batch files still waiting for
// an answer, the query of their result, the running report and the per-document log (filtered
// "Erros", "Validados" or "Ambos"). After the query the notes of the day are e-mailed when the
// branch asks for it and the denied ones are reversed. A run that ends sets the step flag "I",
// so "Avançar" (or the main window) goes on to the DANFE.

#include "nfe/nfe_step_log.h"
#include "nfe/ui/frm_etapa_nfe.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QProgressBar;
class QPushButton;
class QTableView;
class QTextEdit;

namespace tarvo::nfe {

class StatusSefaz;
class TdmNFe;
class TUdm_CancelamentoNFe;

class TfrmConsultarRetorno : public TfrmEtapaNFe, public LogResultadoNFe {
    Q_OBJECT
public:
    TfrmConsultarRetorno(TdmNFe &dm, StatusSefaz &status, QWidget *parent = nullptr);
    ~TfrmConsultarRetorno() override;

    static QString Caption(); // ":: Consultar Retorno ::"

    void AdicionaLinhaResultado(const QString &texto, Qt::GlobalColor cor = Qt::black) override;
    void HabilitaBotoes(bool habilitado);
    // The cancellation's data module the denial reversal runs on; without one no reversal runs.
    void setCancelamento(TUdm_CancelamentoNFe *cancelamento) { cancelamento_ = cancelamento; }

    void FormShow() override;
    void actConsultarExecute();
    void actAvancarExecute();
    void rdgLogConsRetornoClick();
    void actExportarExecute();
    void dbgrdLotePendTitleClick(int coluna);
    void dbgrdPesqSEFAZTitleClick(int coluna);
    // The batch's answer file in the XML viewer.
    void dbgrdPesqSEFAZDblClick();

    QTableView *dbgrdLotePend = nullptr;
    QTableView *dbgrdPesqSEFAZ = nullptr;
    QProgressBar *cxpgbEnviaXML = nullptr;
    QTextEdit *rchResultadoExecAtual = nullptr;
    QTableView *eedbgrdLogValidacao = nullptr;
    QGroupBox *rdgLogConsRetorno = nullptr;
    QButtonGroup *opcoesLog = nullptr; // 0 "Erros", 1 "Validados", 2 "Ambos"
    QPushButton *btnConsultar = nullptr;
    QPushButton *btnAvancar = nullptr;
    QAction *actConsultar = nullptr;
    QAction *actAvancar = nullptr;
    QAction *actSalvarLog = nullptr;
    QAction *actExportar = nullptr;

private:
    void formataLog();
    void formataPendentes();
    void formataRespondidos();
    void listaPendentes();
    void distribuiXMLAutomatico();
    void estornaNotasDenegadas();

    TUdm_CancelamentoNFe *cancelamento_ = nullptr;
};

} // namespace tarvo::nfe
