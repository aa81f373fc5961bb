#pragma once

// ":: Conta Contábil - Inventário": the company's ledger accounts for the tax files, and
// "Copiar", which gives the chosen one to the products that have no inventory account.

#include <QDialog>

class QComboBox;
class QPushButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

class TfrmContaInventario : public QDialog {
    Q_OBJECT
public:
    explicit TfrmContaInventario(QWidget *parent = nullptr);
    TfrmContaInventario(db::Database &db, int empresa, QWidget *parent = nullptr);

    void FormActivate();
    void btnCopiarClick();

    QComboBox *cbbConta;
    QPushButton *btnCopiar;

private:
    db::Database &db_;
    int empresa_;
};

} // namespace tarvo::taxbooks
