#pragma once

// ":: Desbloquear alteração ::": the lock in front of inserting, altering and deleting
// collection portfolios. It grants when the logged-in user, holding the portfolio unlock right,
// types their own password; the register sets the caption and the reason for each action.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::collection {

class TfrmDesblqAltCartCobr : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDesblqAltCartCobr(QWidget *parent = nullptr);
    TfrmDesblqAltCartCobr(db::Database &db, QWidget *parent = nullptr);

    void btnConfirmarClick();
    void btnCancelarClick();

    // The grant, reported to the register; Escape leaves it as the register set it.
    bool DesbloqueioConfirmado = false;

    QLabel *lblSenha = nullptr;
    QLabel *lblMotivo = nullptr;
    QLineEdit *edtSenha = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    db::Database &db_;
};

// The unlock of one action of the register: without the unlock right no password is asked
// and nothing is granted; otherwise the dialog runs modally with that caption and reason.
bool PedeDesbloqueioCarteira(db::Database &db, QWidget *parent, const QString &caption,
                             const QString &motivo, bool concedido);

} // namespace tarvo::collection
