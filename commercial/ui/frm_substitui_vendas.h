#pragma once

// ":: Substituição de Pedidos ::": moves the open orders a seller keyed for a standard customer,
// marked with the pre-registration's literal, to the customer that pre-registration became.
// Opened modally by the pre-registration window, which gives the literal's code, the new
// customer and the seller.

#include "framework/ui/frm_temp_new_form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::commercial {

class TfrmSubstituiVendas : public TfrmTempNewForm {
    Q_OBJECT
public:
    // codigoPreCadastro: the pre-registration's CODIGO (the literal is "#" + it + "#").
    TfrmSubstituiVendas(db::Database &db, const QString &codigoPreCadastro, int novoCliente,
                        int vendedor, QWidget *parent = nullptr);

    // The count of the orders concerned, also shown.
    int Conta();
    void edtClientePadraoExit();
    void btnPesqClienteClick();
    void rdbAutomaticaClick();
    void rdbManualClick();
    void btnOKClick();

    QLineEdit *edtClientePadrao = nullptr;
    QToolButton *btnPesqCliente = nullptr;
    QLineEdit *edtNomeClientePadrao = nullptr;
    QRadioButton *rdbAutomatica = nullptr;
    QRadioButton *rdbManual = nullptr;
    QLineEdit *edtLiteral = nullptr;
    QLineEdit *edtQtdPedidos = nullptr;
    QLineEdit *edtVendedor = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancelar = nullptr;

private:
    void mostraCliente(int codigo, const QString &nome);

    db::Database &db_;
    QString codigoPreCadastro_;
    int novoCliente_;
    int vendedor_;
};

} // namespace tarvo::commercial
