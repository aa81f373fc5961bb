#pragma once

// ":: Gerar NFe ::", the first step of the NF-e road: the user picks company and branch, sees
// the invoices waiting for their NF-e, runs the generation and reads its log, then goes on to
// the batch sending step. Shown modally by the main window's "&Gerar NFe" (which opens the
// sending window next when the step flag is "E"), or docked in a wizard's NF-e page.
//
// Lists only the user's companies (the logged-in one first selected) and the branches of the
// chosen company he may see. A failed generation is shown and leaves the step flag empty.

#include "framework/db/dataset.h"
#include "nfe/nfe_step_log.h"
#include "nfe/ui/frm_etapa_nfe.h"

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QTextEdit;

namespace tarvo::db {
class DatasetModel;
}

namespace tarvo::nfe {

class StatusSefaz;
class TdmNFe;

class TfrmGerarNFe : public TfrmEtapaNFe, public LogEtapaNFe {
    Q_OBJECT
public:
    TfrmGerarNFe(TdmNFe &dm, StatusSefaz &status, QWidget *parent = nullptr);
    ~TfrmGerarNFe() override;

    static QString Caption(); // ":: Gerar NFe ::"

    // The log: the line in its colour; the window stays painted.
    void AdicionaLog(const QString &texto, Qt::GlobalColor cor = Qt::black) override;
    void Progresso(int posicao, int maximo) override;
    void HabilitaBotoes(bool habilitado);

    void FormShow() override;
    void actPesquisarExecute();
    void actGerarExecute();
    void actAvancarExecute();
    void actSalvarExecute();
    // The log's lines as plain text; false (and a message) when the file cannot be written.
    bool SalvaLog(const QString &arquivo);

    bool pastaGeracaoExiste() const { return pastaExiste_; }

    QTableView *wwdbgrdNFsPendentes = nullptr;
    QLineEdit *edtTotal = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QTextEdit *memoGeracao = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnGerar = nullptr;
    QPushButton *btnAvancar = nullptr;
    QAction *actGerar = nullptr;
    QAction *actAvancar = nullptr;
    QAction *actSalvarLog = nullptr;

    // The pending invoices of the branch (SP_NFE_CONSNOTASPARAXML), as the grid shows them.
    db::Dataset adosp_ConsNotasGeracao;

protected:
    void FormClose() override;

private:
    QString nomeLayout() const;

    db::DatasetModel *model_ = nullptr;
    bool pastaExiste_ = false;
};

} // namespace tarvo::nfe
