#pragma once

// ":: Pesquisa Lote Cadastrado do Pedido ::": the modal order-batch search that batch windows
// of other areas open. The user picks an itinerary ("000-TODOS" or one), may keep to today's
// batches (and, for the loaded-goods report, closed ones), searches, and double-clicks a batch
// or presses Enter in the grid. The caller then takes CodLote(): the lot of the result's current
// row, also when the dialog was closed with "&Fechar" after a search (0: nothing to take).

#include "framework/db/row_set.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

class TfrmPesqCadLotPed : public QDialog {
    Q_OBJECT
public:
    // `formChamador` as FormChamador below.
    explicit TfrmPesqCadLotPed(db::Database &db, QWidget *parent = nullptr,
                               const QString &formChamador = QString());
    ~TfrmPesqCadLotPed() override;

    // Set by the caller before showing: only "frmPesqCadLotPed" offers "Lotes Fechados".
    QString FormChamador;

    // The lot of the search result's current row; 0 before a search or when it found none.
    int CodLote() const;
    // The batch chosen by double-click or Enter: every column of VD_LOTE_CADPED with SIT; empty
    // when none was chosen.
    const db::RowSet &LoteEscolhido() const { return escolhido_; }

    // What showing does: the first itinerary chosen, "Lotes Fechados" shown, checked and locked
    // as the caller and EXIBE_LOTE_FEC_MERC_CARREG ask.
    void FormShow();
    // The search button: "Informe o Itinerário" without an itinerary.
    void Pesquisar();
    // Chooses the batch of the grid's current row and closes the dialog.
    void dbgLotesDblClick();

    QComboBox *cboxDesc;
    QGroupBox *grbPesquisaAvancada;
    QCheckBox *ckbSomenteHoje;
    QCheckBox *ckbLotesFechados;
    QPushButton *btnPesquisar;
    QPushButton *btnFechar;
    QTableWidget *dbgLotes;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void mostraLotesFechados();

    db::Database &db_;
    QString exibeFechados_;
    bool pesquisou_ = false;
    db::RowSet resultado_;
    db::RowSet escolhido_;
};

} // namespace tarvo::sales
