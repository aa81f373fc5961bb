#pragma once

// ":: Cancelamento Captura ECF ::": undoes the capture of one register's day. The register is
// chosen from the company's registers and taken by its key; the date is refused before the
// register is looked at when empty, and in a month closed for average cost at the register's
// branch.

#include "framework/ui/frm_temp_new_form.h"
#include "retail/cancela_captura.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::retail {

class TfrmCancelECF : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmCancelECF(QWidget *parent = nullptr);
    TfrmCancelECF(db::Database &db, QWidget *parent);
    ~TfrmCancelECF() override;

    static QString Caption(); // ":: Cancelamento Captura ECF ::"

    // "Cancelar": the checks, the question, the cancellation and its message.
    void btnCancelarClick();

    QLineEdit *mskData = nullptr;
    QComboBox *cbCaixa = nullptr;
    QPushButton *btnCancelar = nullptr;

private:
    db::Database &db_;
    QList<CaixaCancelamento> caixas_;
};

} // namespace tarvo::retail
