#pragma once

// ":: Ajuste Seq. Entrega Itinerário Secundário ::": an itinerary's customers in secondary
// delivery order; places are typed in "Seq." or moved one up or down, and customers are added
// or moved to another secondary itinerary.

#include "framework/db/row_set.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QDialog;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

class TfrmAjuSeqEntregaSec : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAjuSeqEntregaSec(QWidget *parent = nullptr);
    TfrmAjuSeqEntregaSec(db::Database &db, QWidget *parent);
    ~TfrmAjuSeqEntregaSec() override;

    // The customer lookup; 0 when none was chosen. By default the customer lookup window.
    std::function<int()> escolheCliente;
    // The movement dialog; by default shown modally.
    std::function<void(QDialog &)> mostraDialogo;

    void btnPesquisarClick();
    void btnAbaixoClick();
    void btnAcimaClick();
    void btnPesqClienteClick();
    void btnAdicionarClick();
    void btnMoverClick();
    // Reopens the list, the customer `codCli` current (else the first).
    void AbreLista(int codCli = 0);
    int itinerario() const { return itnCod_; }
    const db::RowSet &lista() const { return lista_; }

    QComboBox *cboItinerario = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QTableWidget *dbgClientes = nullptr;
    QPushButton *btnAbaixo = nullptr;
    QPushButton *btnAcima = nullptr;
    QLineEdit *edtCliente = nullptr;
    QPushButton *btnPesqCliente = nullptr;
    QLineEdit *edtNomeCliente = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnMover = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *btnAjuda = nullptr;

private:
    void liga();
    void move(int passo);
    void gravaSeq(QTableWidgetItem *item);
    void limpaCliente();
    int clienteDaLinha(int r) const;

    db::Database &db_;
    db::RowSet itinerarios_;
    db::RowSet lista_;
    int itnCod_ = 0;
    int codCli_ = 0;
    bool preenchendo_ = false;
};

} // namespace tarvo::logistics
