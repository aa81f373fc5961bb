#pragma once

// ":: Integração Velnora ::": the branch's postings to the Velnora portal, filtered by emission
// period and invoice numbers, and posted again; a posting the portal accepts is marked
// integrated. The work is nfe/nfe_velnora.h's.

#include "framework/ui/frm_temp_new_form.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace tarvo::db {
class DatasetModel;
}

namespace tarvo::nfe {

class TdmNFe;

class TfrmVelnora : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmVelnora(TdmNFe &dm, QWidget *parent = nullptr);
    ~TfrmVelnora() override;

    static QString Caption(); // ":: Integração Velnora ::"

    void FormShow();
    // False when the branch's integration is off or an input is refused; the list is closed.
    bool actPesquisarExecute();
    void actIntegrarExecute();
    void btnLimparClick();
    int filial() const;

    QComboBox *dblckEmpresa = nullptr;
    QComboBox *dblckFilial = nullptr;
    QLineEdit *mskDtInicial = nullptr;
    QLineEdit *mskDtFinal = nullptr;
    QLineEdit *edtNFInicial = nullptr;
    QLineEdit *edtNFFinal = nullptr;
    QCheckBox *chkIntegracao = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnLimpar = nullptr;
    QTableView *wwdbgrdVelnora = nullptr;
    QProgressBar *pgrVelnora = nullptr;
    QAction *actIntegrar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *criaFiltros();

    TdmNFe &dm_;
    db::DatasetModel *model_ = nullptr;
    bool mostrado_ = false;
};

} // namespace tarvo::nfe
