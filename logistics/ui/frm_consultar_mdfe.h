#pragma once

// ":: Consultar MDFe SEFAZ ::": a branch's manifests found by number and series, by access key
// or by load date, each with the authority's current answer (asked once per manifest at each
// "Localizar" and kept in the row) and, under its expand button, the invoices or CT-e it carries.

#include "framework/db/row_set.h"
#include "framework/ui/frm_temp_new_form.h"
#include "nfe/mdfe_servicos.h"

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;

namespace tarvo::nfe {
class StatusSefaz;
class TdmNFe;
} // namespace tarvo::nfe

namespace tarvo::ui {
class ExpandableRows;
}

namespace tarvo::logistics {

class TfrmConsultarMDFe : public TfrmTempNewForm {
    Q_OBJECT
public:
    TfrmConsultarMDFe(nfe::TdmNFe &dm, nfe::StatusSefaz &status, QWidget *parent = nullptr);

    void FormShow();
    // Arranges the search controls for the chosen option and moves the focus there.
    void rgFiltrosClick();
    void btnLocalizarClick();
    void btnExportarClick();
    // The detail list of a listed manifest (NF-e or CT-e by its emitter type).
    QWidget *detalheDaLinha(int linha);

    const db::RowSet &resultado() const { return lista_; }

    QComboBox *cbxFilial = nullptr;
    QGroupBox *rgFiltros = nullptr;
    QRadioButton *rbNumero = nullptr;
    QRadioButton *rbChave = nullptr;
    QRadioButton *rbData = nullptr;
    QLabel *lblPesquisa = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QLabel *lblSerie = nullptr;
    QLineEdit *edtSerie = nullptr;
    QLabel *lblDataInicial = nullptr;
    QDateEdit *dtpDataInicial = nullptr;
    QLabel *lblA = nullptr;
    QLabel *lblDataFinal = nullptr;
    QDateEdit *dtpDataFinal = nullptr;
    QPushButton *btnLocalizar = nullptr;
    QPushButton *btnExportar = nullptr;
    QTableView *dbgMDFes = nullptr;
    ui::ExpandableRows *expansao = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void preencheGrade();

    nfe::TdmNFe &dm_;
    nfe::StatusSefaz &status_;
    nfe::PainelMDFe painel_;
    db::RowSet lista_;
    QStandardItemModel *modelo_ = nullptr;
    bool mostrada_ = false;
};

} // namespace tarvo::logistics
