#pragma once

// ":: Parcelas - Pedido ::": the order's own instalment due dates (Tdm_venda.tbpedido_parc),
// generated from the payment condition or from a count and a due-date rule, edited in a grid
// and checked before the dialog closes. It frees itself when it closes.

#include "framework/ui/frm_temp_new_form.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tarvo::db {
class DatasetModel;
}

namespace tarvo::sales {

class Tdm_venda;

class TfrmPedidoParcelas : public TfrmTempNewForm {
    Q_OBJECT
public:
    TfrmPedidoParcelas(Tdm_venda &dm, QWidget *parent = nullptr);
    ~TfrmPedidoParcelas() override;

    static QString Caption();

    // "Criar Parcelas" (false: a field was refused).
    bool btnCriarParcelasClick();
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();

    QLineEdit *edtQtdParcelas = nullptr;
    QButtonGroup *rgTipoVencimento =
        nullptr; // 0 "Intervalo em Dias", 1 "Dia da Semana", 2 "Dia Fixo"
    QLineEdit *edtIntervalo = nullptr;
    QComboBox *cbDiaSemana = nullptr;
    QLineEdit *edtDiaFixo = nullptr;
    QPushButton *btnCriarParcelas = nullptr;
    QTableView *grdParcelas = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void preparaGrid();
    Tdm_venda &dm_;
    db::DatasetModel *model_ = nullptr;
    bool mostrado_ = false;
};

} // namespace tarvo::sales
