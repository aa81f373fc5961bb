#pragma once

// ":: Desconto Total ::": the total discount of an order as a percentage of its gross value or
// as the net value wanted, applied on the order's total or on the boleto.

#include "framework/ui/frm_temp_new_form.h"
#include "sales/desconto_total_pedido.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvo::sales {

class TfrmDescontoTotalPedido : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmDescontoTotalPedido(QWidget *parent = nullptr);

    static QString Caption();

    // Fills the gross value, the percentage and the kind, and shows the net value.
    void Preenche(double bruto, double percentual, int tipo);
    double Percentual() const { return desconto_.Percentual(); }
    // 0 "Desconto no valor total do pedido", 1 "Desconto no boleto (instruções caixa)".
    int TipoDesconto() const;

    // The exits of the three edits (false: refused, the focus stays on the edit).
    bool edtDescontoExit();
    bool edtVrLiquidoExit();
    void btnAplicarClick();
    void btnCancelarClick();

    QLineEdit *edtVrBruto = nullptr;
    QLineEdit *edtDesconto = nullptr;
    QLineEdit *edtVrLiquido = nullptr;
    QRadioButton *rbValorTotal = nullptr;
    QRadioButton *rbBoleto = nullptr;
    QPushButton *btnAplicar = nullptr;
    QPushButton *btnCancelar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    double bruto() const;
    DescontoTotalPedido desconto_;
};

} // namespace tarvo::sales
