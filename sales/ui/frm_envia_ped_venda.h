#pragma once

// "Enviar pedido de venda": one sales order as a PDF by e-mail from the user's own mail account,
// to the customer's commercial addresses or to any address typed.

#include "framework/ui/frm_temp_new_form.h"
#include "sales/envio_pedido_email.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

class TfrmEnviaPedVenda : public TfrmTempNewForm {
    Q_OBJECT
public:
    TfrmEnviaPedVenda(db::Database &db, int company, int user, QWidget *parent = nullptr);
    ~TfrmEnviaPedVenda() override;

    // The lookup of the typed order (button and leaving the order number).
    void btnPesquisarClick();
    void actEnviarEmailExecute();

    // How the PDF is written and the mail options (tests point these at their doubles).
    GeraPdfPedido geraPdf = PdfLayoutPedido;
    EmailOptions opcoesEmail;

    QLineEdit *edtPed = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QLineEdit *edtEmail = nullptr;
    QLineEdit *edtAssunto = nullptr;
    QPlainTextEdit *mmoMensagem = nullptr;
    QAction *actEnviarEmail = nullptr;

protected:
    // The order list fills the number and sets "PedidoEnvio" after opening: the filled-in
    // order is looked up then, without the search button.
    bool event(QEvent *event) override;

private:
    db::Database &db_;
    int company_;
    int user_;
};

} // namespace tarvo::sales
