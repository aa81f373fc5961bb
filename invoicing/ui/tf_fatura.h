#pragma once

// ":: Fatura :: ", the saved invoice's bill instalments. Rows are added, changed and removed
// in memory; "&Ok" writes them in one transaction once they add up to the invoice's value, and
// closing otherwise writes nothing.

#include "invoicing/fatura_nota.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

class TF_fatura : public QDialog {
    Q_OBJECT
public:
    TF_fatura(db::Database &db, int empresa, int CodDivFatura, int CodLancFatura,
              QWidget *parent = nullptr);

    void btnIncluirClick();
    void btnAlterarClick();
    void btnExcluirClick();
    void btnConfirmaClick();
    void btnOkClick();

    const FaturaNota &fatura() const { return fatura_; }

    QTableWidget *DBGrid1 = nullptr;
    QLabel *lblValorTotal = nullptr;
    QPushButton *btnIncluir = nullptr;
    QPushButton *btnAlterar = nullptr;
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnOk = nullptr;
    QWidget *Panel1 = nullptr;
    QLineEdit *dbeVrParc = nullptr;
    QDateEdit *dbeDtVencto = nullptr;
    QLineEdit *dbeVrDesc = nullptr;
    QPushButton *btnConfirma = nullptr;

private:
    void mostra();
    void editaLinha(int indice);

    db::Database &db_;
    FaturaNota fatura_;
    int editando_ = -1; // index of the row in the panel; -1 none
};

} // namespace tarvo::invoicing
