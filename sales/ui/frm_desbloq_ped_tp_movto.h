#pragma once

// ":: Desbloquear Tipo de Movimento ::": releases an order whose movement type must be released
// before invoicing, against a written justification of at least 10 characters, recorded in the
// order header with the user, the server's date and time and the workstation.

#include "framework/db/ry_application_context.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::sales {

struct EstadoPedido;

// The workstation's first address that is not a loopback one (IPv4 first); empty when none.
QString EnderecoIPLocal();

class TfrmDesbloqPedTpMovto : public QDialog {
    Q_OBJECT
public:
    // pedido: the order header (Tdm_venda::tbPedido) on the order to release.
    TfrmDesbloqPedTpMovto(db::Database &db, EstadoPedido &estado, db::Dataset &pedido,
                          const db::TRyApplicationContextUserData &usuario,
                          QWidget *parent = nullptr);

    void btnConfirmarClick();
    void btnCancelarClick();

    QLabel *lblMotivo = nullptr;
    QLineEdit *edtJustif = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QLabel *imgBloqueio = nullptr;
    QStatusBar *stbStatus = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    db::Database &db_;
    EstadoPedido &estado_;
    db::Dataset &pedido_;
    db::TRyApplicationContextUserData usuario_;
};

} // namespace tarvo::sales
