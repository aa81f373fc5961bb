#pragma once

// The graphic print window TfrmImpGraficaPedCompra (":: Impressão Pedido de Compra ::"): a
// supplier's orders of a period, and the print of the chosen one (ImprimePedidoCompra of
// purchasing/impressao_pedido_compra.h) previewed on screen.

#include "framework/db/dataset.h"
#include "framework/report/page_model.h"
#include "framework/ui/frm_temp_new_form.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tarvo::purchasing {

class TfrmImpGraficaPedCompra : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmImpGraficaPedCompra(db::Database &db, QWidget *parent = nullptr);
    ~TfrmImpGraficaPedCompra() override;

    static QString Caption(); // ":: Impressão Pedido de Compra ::"

    db::Dataset &pedidos() { return pedidos_; }
    void escolheFornecedor(int codigo, const QString &fantasia);
    void btnPesqCliClick();
    void BtnPesqPedClick();
    // Prints the order under the cursor; the document, empty when nothing was printed.
    report::Document btnImpClick(bool preview = true);
    // "  E-mail": the mail window for the order (the order window's current one when it is open).
    void btnEmailClick();

    QLineEdit *edtFornecedor = nullptr;
    QPushButton *btnPesqCli = nullptr;
    QDateEdit *dtpInicial = nullptr;
    QDateEdit *dtpFinal = nullptr;
    QPushButton *BtnPesqPed = nullptr;
    QTableView *dbgPedidos = nullptr;
    QPushButton *btnImp = nullptr;
    QPushButton *btnEmail = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    db::Database &db_;
    db::Dataset pedidos_;
    int fornecedor_ = 0;
};

} // namespace tarvo::purchasing
