#pragma once

// ":: Pesquisa Lote Cadastrado do Pedido ::" of the load compositions: the modal pick of a
// delivery batch of the current company with its itinerary and vehicle. The caller may set the
// hidden "Lotes Fechados" before showing it, then reads CodLote() (the result's current row,
// also after "Fechar") or LoteEscolhido() (after a double click or Enter on a row).

#include "framework/db/row_set.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

class TfrmPesqCadLotPed2 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPesqCadLotPed2(db::Database &db, QWidget *parent = nullptr);
    ~TfrmPesqCadLotPed2() override;

    // The batch of the result's current row; 0 before a search or when it found none.
    int CodLote() const;
    // Every column of the chosen VD_LOTE_CADPED row with SIT; empty when none was chosen.
    const db::RowSet &LoteEscolhido() const { return escolhido_; }

    // The search button: "Informe o Itinerário" without an itinerary.
    void Pesquisar();
    // Chooses the batch of the grid's current row and closes; nothing on an empty list.
    void dbgLotesDblClick();

    QComboBox *cboxDesc;
    QGroupBox *grbPesquisaAvancada;
    QCheckBox *ckbSomenteHoje;
    QCheckBox *ckbLotesFechados; // hidden: set by the caller
    QPushButton *btnPesquisar;
    QPushButton *btnFechar;
    QTableWidget *dbgLotes;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::Database &db_;
    bool pesquisou_ = false;
    db::RowSet resultado_;
    db::RowSet escolhido_;
};

} // namespace tarvo::logistics
