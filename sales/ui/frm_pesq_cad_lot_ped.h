#pragma once

// ":: Pesquisa Lote Cadastrado do Pedido ::": the modal order-batch search. The user picks an
// itinerary ("000-TODOS" or one), may keep to today's batches, and double-clicks a batch; the
// chosen code is then CodLote() (0 when the dialog closed without a choice).

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

class TfrmPesqCadLotPed : public QDialog {
    Q_OBJECT
public:
    // `nomeChamador` empty hides the choice "Lotes Fechados".
    explicit TfrmPesqCadLotPed(db::Database &db, QWidget *parent = nullptr,
                               const QString &nomeChamador = QString());
    ~TfrmPesqCadLotPed() override;

    int CodLote() const { return codLote_; }

    // Lists the batches of the current company for the chosen itinerary; none chosen gives
    // "Informe o Itinerário". Open batches only, closed ones too with "Lotes Fechados".
    void Pesquisar();
    // Chooses the batch of the grid's current row and closes the dialog.
    void dbgLotesDblClick();

    QComboBox *cbxItinerario;
    QCheckBox *ckbSomenteHoje;
    QCheckBox *ckbLotesFechados;
    QPushButton *btnPesquisar;
    QTableWidget *dbgLotes;

private:
    db::Database &db_;
    QString nomeChamador_;
    int codLote_ = 0;
};

} // namespace tarvo::sales
