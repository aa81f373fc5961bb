#pragma once

// ":: Enviar Pedido de Compra ::": one purchase order mailed to its supplier as a PDF from the
// logged-in user's account (EnviaPedidoCompraPorEmail of purchasing/envio_pedido_compra_email.h).
// The recipient starts as the supplier's e-mail; the window closes once the mail is sent.

#include "purchasing/envio_pedido_compra_email.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tarvo::purchasing {

class TfrmEnvPedCompraEmail : public QDialog {
    Q_OBJECT
public:
    TfrmEnvPedCompraEmail(db::Database &db, int empresa, int pedido, QWidget *parent = nullptr);

    static QString Caption(); // ":: Enviar Pedido de Compra ::"

    // The send ("  Enviar").
    void BitBtn1Click();

    // How the PDF is made and the mail options (tests replace them).
    GeraPdfPedidoCompra geraPdf;
    EmailOptions opcoes;

    QLineEdit *edtDestinatario = nullptr;
    QLineEdit *edtAssunto = nullptr;
    QPlainTextEdit *mmMensagem = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QLabel *stbStatus = nullptr;

private:
    db::Database &db_;
    int empresa_;
    int pedido_;
};

// Opens the window modally over `parent` for the order: the purchase order window's current
// order when that window is open, else `pedido`.
void EnviaPedidoCompraEmail(db::Database &db, int empresa, int pedido, QWidget *parent);

} // namespace tarvo::purchasing
