#pragma once

// ":: Inutilizar NFe ::" in the ERP: the invoices that carry NF-e numbers voided at the
// authority, "Pendentes de Inutilização ERP (Estorno)", undone in one run; the summary follows.

#include "framework/db/row_set.h"
#include "framework/ui/frm_temp_new_form.h"

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace tarvo::nfe {

class TdmNFe;
class TUdm_CancelamentoNFe;

class TfrmInutilizarNFe : public TfrmTempNewForm {
    Q_OBJECT
public:
    TfrmInutilizarNFe(TdmNFe &nfe, TUdm_CancelamentoNFe &dm, QWidget *parent = nullptr);
    ~TfrmInutilizarNFe() override;

    static QString Caption(); // ":: Inutilizar NFe ::"

    void CarregaPendentes();
    void MostraDadosNF();
    // The invoice's customer, or its supplier when its CFOP returns goods to one.
    void MostraParceiro(const QString &cfop, int codigo);
    void actInutilizarExecute();

    // Read by the wizard: the pending rows, and 1 when the last invoice of the last run was
    // refused or failed.
    qsizetype pendentes() const { return pendentes_.size(); }
    int recusa() const { return recusa_; }

    QTableWidget *wwdbgrdNFsPendenteInut = nullptr;
    QLineEdit *edtNF = nullptr;
    QLineEdit *edtSerie = nullptr;
    QLineEdit *edtSituacao = nullptr;
    QLineEdit *edtNFDtEmissao = nullptr;
    QLineEdit *edtNFVrNF = nullptr;
    QLineEdit *edtNFDtSaida = nullptr;
    QLineEdit *edtNFVrProds = nullptr;
    QLineEdit *edtNFCodCli = nullptr;
    QLineEdit *edtNFCNPJCli = nullptr;
    QLineEdit *edtNFRazaoCli = nullptr;
    QComboBox *cbbFilial = nullptr;
    QAction *actInutilizar = nullptr;

private:
    TdmNFe &nfe_;
    TUdm_CancelamentoNFe &dm_;
    db::RowSet pendentes_;
    int recusa_ = 0;
};

} // namespace tarvo::nfe
