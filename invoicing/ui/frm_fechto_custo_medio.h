#pragma once

// ":: Fechamento Custo Médio ::": the fiscal average cost of one branch and month closed
// product by product (invoicing/fechamento_custo_medio.h), and the list of the products that
// take no part in it for lack of an inventory account.

#include "framework/ui/frm_temp_new_form.h"

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

class TfrmFechtoCustoMedio : public TfrmTempNewForm {
    Q_OBJECT
public:
    TfrmFechtoCustoMedio(db::Database &db, int company, QWidget *parent = nullptr);

    void actExecutarExecute();
    void btnSemContaClick();
    bool concluido() const { return concluido_; }

    QAction *actExecutar = nullptr;
    QComboBox *dblckFilial = nullptr; // data: COD_DIV
    QLineEdit *edtMes = nullptr;
    QLineEdit *edtAno = nullptr;
    QPushButton *btnSemConta = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    db::Database &db_;
    int company_;
    bool concluido_ = false;
};

} // namespace tarvo::invoicing
