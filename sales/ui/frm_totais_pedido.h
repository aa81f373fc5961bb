#pragma once

// ":: Totais do Pedido ::": the totals of an order after a return, filled by the returns window
// before it shows the dialog. Closing sets the five values back to 0.

#include <QDialog>

class QLabel;
class QPushButton;

namespace tarvo::sales {

class TfrmTotaisPedido : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTotaisPedido(QWidget *parent = nullptr);

    double VlrTotalBruto = 0;
    double VlrDevolucao = 0;
    double VlrSubTotal = 0;
    double VlrDescCliente = 0;
    double VlrTotalLiquido = 0;

    // Writes each value "#,##0.00" beside its caption (what showing does).
    void FormShow();

    QLabel *lblVlrTotalBruto;
    QLabel *lblVlrDevolucao;
    QLabel *lblVlrSubTotal;
    QLabel *lblVlrDescCliente;
    QLabel *lblVlrTotalLiquido;
    QPushButton *btnFechar;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
};

} // namespace tarvo::sales
