#pragma once

// The cycle dialog of a detailed inventory: the items of the current cycle on three pages by
// their count status, and the button that advances the cycle (or closes the counting in the
// last one) through TRyConferenciaInventario::AvancaCicloContagem.

#include "stock/conferencia_inventario.h"

#include <QDialog>

class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

namespace tarvo::db {
class Database;
}

namespace tarvo::inventory {

class TfrmAvancarCicloContagemInventario : public QDialog {
    Q_OBJECT
public:
    TfrmAvancarCicloContagemInventario(db::Database &db, const stock::TRyInventId &id,
                                       const stock::TRyInventStatus &status, int user,
                                       QWidget *parent = nullptr);

    // False without showing anything for an invalid id; else whether the cycle was advanced.
    static bool Executa(db::Database &db, const stock::TRyInventId &id,
                        const stock::TRyInventStatus &status, int user, QWidget *parent = nullptr);

    // Advances; closes with OK, or shows why and stays open.
    void btnAvancarClick();

    QTabWidget *pgcItens = nullptr;
    QTableView *grdDivergencia = nullptr;
    QTableView *grdSemContagem = nullptr;
    QTableView *grdContados = nullptr;
    QPushButton *btnAvancar = nullptr;
    QPushButton *btnCancelar = nullptr;

private:
    void loadGrids();
    db::Database &db_;
    stock::TRyInventId id_;
    stock::TRyInventStatus status_;
    int user_;
    QStandardItemModel *divergent_;
    QStandardItemModel *uncounted_;
    QStandardItemModel *counted_;
};

} // namespace tarvo::inventory
