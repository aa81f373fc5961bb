#pragma once

// ":: Devolução de Venda ::" by document: the items of one finalised order, found by its
// number or by its invoice's, optionally of one product. "Salvar" hands back the grid's
// current row with its whole sold quantity. Shown modally by the movement window.

#include "framework/ui/frm_temp_new_form.h"
#include "stock/devolucao_venda.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class QTableView;

namespace tarvo::db {
class DatasetModel;
}

namespace tarvo::stock {

class Tdm_est;

class TfrmMovtoDevolPorCodigo : public TfrmTempNewForm {
    Q_OBJECT
public:
    // `produto`: the product field of the movement's item line (blank: every product).
    TfrmMovtoDevolPorCodigo(Tdm_est &est, const QString &produto, QWidget *parent = nullptr);
    ~TfrmMovtoDevolPorCodigo() override;

    void actLocalizarExecute();
    void actSalvarExecute();
    // What "Salvar" handed back; empty when the window closed without it.
    const ResultadoDevolucao &resultado() const { return resultado_; }

    QRadioButton *rbPedido = nullptr;
    QRadioButton *rbNF = nullptr;
    QLineEdit *edtNumDocto = nullptr;
    QComboBox *dblckFilial = nullptr;
    QTableView *dbgItens = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool ValidaCampos();
    Tdm_est &est_;
    QString produto_;
    bool mostrado_ = false;
    ResultadoDevolucao resultado_;
    db::DatasetModel *model_ = nullptr;
};

} // namespace tarvo::stock
