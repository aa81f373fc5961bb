#pragma once

// Locating a collector inventory of the current company by its date.

#include "stock/inventario_coletor.h"

#include <QDialog>

class QDateEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::inventory {

class TfrmLocaInv : public QDialog {
    Q_OBJECT
public:
    TfrmLocaInv(db::Database &db, int company, QWidget *parent = nullptr);

    // The chosen inventory; 0 when none was chosen.
    int escolhido() const { return escolhido_; }

    void btnLocalizarClick();
    void escolhe();

    QDateEdit *dtpData = nullptr;
    QPushButton *btnLocalizar = nullptr;
    QPushButton *btnSair = nullptr;
    QTableWidget *grdInventarios = nullptr;

private:
    db::Database &db_;
    int company_;
    int escolhido_ = 0;
};

} // namespace tarvo::inventory
