#pragma once

// ":: Consultar Retorno ::", the result step of the NF-e road, in its least form: the user picks
// company and branch and asks the result of the batches sent; the running report and the
// per-document log (filtered "Erros", "Validados" or "Ambos") show what came back. A run that
// ends sets the step flag "I", so the main window goes on to the DANFE.

#include "nfe/nfe_step_log.h"
#include "nfe/ui/frm_etapa_nfe.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QPushButton;
class QTableView;
class QTextEdit;

namespace tarvo::nfe {

class StatusSefaz;
class TdmNFe;

class TfrmConsultarRetorno : public TfrmEtapaNFe, public LogResultadoNFe {
    Q_OBJECT
public:
    TfrmConsultarRetorno(TdmNFe &dm, StatusSefaz &status, QWidget *parent = nullptr);
    ~TfrmConsultarRetorno() override;

    static QString Caption(); // ":: Consultar Retorno ::"

    void AdicionaLinhaResultado(const QString &texto, Qt::GlobalColor cor = Qt::black) override;
    void HabilitaBotoes(bool habilitado);

    void FormShow() override;
    void actConsultarExecute();
    void actAvancarExecute();
    void rdgLogConsRetornoClick();

    QTextEdit *rchResultadoExecAtual = nullptr;
    QTableView *eedbgrdLogValidacao = nullptr;
    QGroupBox *rdgLogConsRetorno = nullptr;
    QButtonGroup *opcoesLog = nullptr; // 0 "Erros", 1 "Validados", 2 "Ambos"
    QPushButton *btnConsultar = nullptr;
    QPushButton *btnAvancar = nullptr;
    QAction *actConsultar = nullptr;
    QAction *actAvancar = nullptr;
    QAction *actSalvarLog = nullptr;

private:
    void formataLog();
};

} // namespace tarvo::nfe
