#pragma once

// ":: Pesquisa Lote Cadastrado do Pedido ::": the modal order-batch search. The user picks an
// itinerary ("000-TODOS" or one), may keep to today's batches, and double-clicks a batch; the
// chosen code is then CodLote() (0 when the dialog closed without a choice).

#include <QDialog>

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

private:
    db::Database &db_;
    QString nomeChamador_;
    int codLote_ = 0;
};

} // namespace tarvo::sales
