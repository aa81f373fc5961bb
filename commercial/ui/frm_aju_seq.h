#pragma once

// ":: Ajustes Sequencia ::": the orders of one open batch by delivery sequence; "Acima" and
// "Abaixo" move the current order one place by exchanging its sequence with its neighbour's.

#include "framework/ui/frm_temp_new_form.h"

#include <QList>
#include <QVariant>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::commercial {

class TfrmAjuSeq : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmAjuSeq(QWidget *parent = nullptr);
    TfrmAjuSeq(db::Database &db, QWidget *parent);

    // The batch search; a chosen batch is read (open ones only) and its orders listed.
    void btnPesquisarClick();
    // Reads the open batch `codLote` of the current company and lists its orders.
    void AbreLote(int codLote);
    void btnAbaixoClick();
    void btnAcimaClick();
    int CodLote() const { return codLote_; }

    QToolButton *btnPesquisar;
    QLineEdit *edtItinerario;
    QLineEdit *edtVeiculo;
    QTableWidget *dbgPedidos;
    QPushButton *btnAbaixo;
    QPushButton *btnAcima;

private:
    struct Pedido {
        int codPed = 0;
        QVariant seq;
    };
    // Lists the batch's orders and makes `codPed` current (the first row when absent).
    void abrePedidos(int codPed);
    void move(int passo);

    db::Database &db_;
    int codLote_ = 0;
    int loteLido_ = 0; // the batch row read; 0 when missing or closed
    QList<Pedido> pedidos_;
};

} // namespace tarvo::commercial
