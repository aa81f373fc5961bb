#pragma once

// ":: Conta Contábil - Inventário": the company's ledger accounts for the tax files, and
// "Copiar", which gives the chosen one to the products that have no inventory account. The
// EFD PIS/COFINS processing opens it, modal and centred, when it finds such products.

#include "framework/ui/frm_temp_new_form.h"

class QComboBox;
class QPushButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

class TfrmContaInventario : public TfrmTempNewForm {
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
