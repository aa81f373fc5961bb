#pragma once

// ":: Composição Automática II ::": composes a delivery batch from its itinerary at once, in the
// customers' delivery order; the dispatcher adjusts the order, removes or adds orders (":: Consulta
// Pedidos em Aberto ::") and confirms with "Fechar Composição". A composition not confirmed is
// undone when another batch is chosen or the window closes, releasing only the orders it placed.

#include "framework/db/row_set.h"

#include <QDialog>
#include <QWidget>

#include <functional>

class QComboBox;
class QDateEdit;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

class TfrmCompoAuto2 : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCompoAuto2(QWidget *parent = nullptr);
    TfrmCompoAuto2(db::Database &db, QWidget *parent);
    ~TfrmCompoAuto2() override;

    // The batch search; 0 when none was chosen. By default the modal batch search.
    std::function<int()> escolheLote;
    // The open-orders query; by default the modal ":: Consulta Pedidos em Aberto ::".
    std::function<void()> abreConsultaPedidos;

    void btnPesqLotClick();
    void btnCimaUmClick();
    void btnBaixoUmClick();
    void btnExcPedClick();
    void btnAdicPedClick();
    void btnFecharCompClick();
    // Adds an order of the open-orders query at the end of the batch.
    void AdicionaPedido(int codPed);

    int codLote() const { return codLote_; }

    QLineEdit *edtItinerario = nullptr;
    QLineEdit *edtVeiculo = nullptr;
    QPushButton *btnPesqLot = nullptr;
    QTableWidget *dbgPedidos = nullptr;
    QPushButton *btnCimaUm = nullptr;
    QPushButton *btnBaixoUm = nullptr;
    QPushButton *btnExcPed = nullptr;
    QPushButton *btnAdicPed = nullptr;
    QPushButton *btnFecharComp = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void desfaz();
    void mostraLista(int codPedSelecionado = 0);
    void move(int passo);
    int pedidoSelecionado() const;

    db::Database &db_;
    int codLote_ = 0;
    QList<int> colocados_;
    db::RowSet lista_;
};

// ":: Consulta Pedidos em Aberto ::": open orders in no batch, by day and seller, one of which
// "&Adicionar" hands to composition II.
class TfrmPesqPedAbe : public QDialog {
    Q_OBJECT
public:
    TfrmPesqPedAbe(db::Database &db, std::function<void(int codPed)> adiciona,
                   QWidget *parent = nullptr);

    void btnPesqPedAbertoClick();
    void btnAdicionarClick();

    QCheckBox *ckbData = nullptr;
    QDateEdit *dtpData = nullptr;
    QComboBox *cboxVend = nullptr;
    QPushButton *btnPesqPedAberto = nullptr;
    QTableWidget *dbgPesqPedAbe = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnFechar = nullptr;

private:
    db::Database &db_;
    std::function<void(int)> adiciona_;
    db::RowSet resultado_;
};

} // namespace tarvo::logistics
