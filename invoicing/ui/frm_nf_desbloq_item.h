#pragma once

// ":: Desbloquear Fat. de item negativo::": the supervisor's password for invoicing an item with
// negative or zero stock. Showing it clears its release flag; Confirm with a blank password says
// "Informe a senha"; when the company's parameters ask for the password (HABFATITESLDNEG 'S') a
// refused one says "Senha inválida" and clears the edit, the right one sets the flag and closes;
// Cancel clears the flag and closes; Esc closes; Enter moves to the next control. The caller
// reads Liberado() after the modal show.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

class TfrmNF_DesbloqItem : public QDialog {
    Q_OBJECT
public:
    TfrmNF_DesbloqItem(db::Database &db, int company, QWidget *parent = nullptr);

    bool Liberado() const { return liberado_; }

    void FormShow();
    void btnConfirmarClick();
    void btnCancelarClick();

    QLabel *lblMensagem = nullptr;
    QLineEdit *edtSenha = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    db::Database &db_;
    int company_;
    bool liberado_ = false;
};

} // namespace tarvo::invoicing
