#pragma once

// The purchase order cancellation TfrmCancelaPedCompra (":: Cancela Pedido de Compra ::"): the
// order chosen by number or through the picker, who cancels, when and why asked in the sales
// cancellation dialog, and the cancellation itself (CancelaPedido of
// purchasing/aprovacao_pedido_compra.h: instalments and status in one transaction).

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_new_form.h"
#include "purchasing/tdm_compras.h"
#include "sales/ui/frm_pedido_cancel_usuar.h"

#include <functional>

class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;
class QToolButton;

namespace tarvo::purchasing {

class TfrmCancelaPedCompra : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmCancelaPedCompra(db::Database &db, QWidget *parent = nullptr);
    ~TfrmCancelaPedCompra() override;

    static QString Caption(); // ":: Cancela Pedido de Compra ::"

    db::Dataset &pedido() { return pedido_; }
    db::Dataset &itens() { return dm_.adodtsPed_Compra_Item; }

    void edtCodPedExit();
    void actPesquisarExecute();
    void actCancelarExecute();
    bool CarregaPedido(int empresa, int numero);

    // Asks who cancels, when and why; the dialog by default (tests give their answers).
    std::function<sales::DadosCancelamento()> pedeDadosCancelamento;
    // Lets the picker run; the modal picker by default (tests choose for it).
    std::function<void(QDialog &)> mostraConsulta;

    QLineEdit *edtCodPed = nullptr;
    QToolButton *btnPesquisar = nullptr;
    QLineEdit *edtFornecedor = nullptr;
    QLineEdit *edtComprador = nullptr;
    QLineEdit *edtAutorizador = nullptr;
    QLineEdit *edtDtHoraAut = nullptr;
    QLineEdit *edtSituacao = nullptr;
    QLineEdit *edtUsuarioCancel = nullptr;
    QLineEdit *edtDataHoraCancel = nullptr;
    QLineEdit *edtMotivoCancel = nullptr;
    QTabWidget *pgcPrincipal = nullptr;
    QTableView *dbgItens = nullptr;

private:
    bool InformaDadosCancelamento();
    bool ValidaDadosCancelamento();
    void mostraPedido();

    db::Database &db_;
    db::Dataset pedido_;
    Tdm_compras dm_;
    db::Dataset consulta_;
    sales::DadosCancelamento dados_;
};

} // namespace tarvo::purchasing
