#pragma once

// ":: Fechamento Custo Médio ::": a branch and a month, and the stock average-cost closing of
// that month is run on the server (stock/average_cost_closing.h). Shown modally from the stock
// menu; stays open for further months or branches.

#include "framework/ui/frm_temp_new_form.h"

class QComboBox;
class QDateEdit;
class QPushButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

class TfrmFechtoEstCustoMedio : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmFechtoEstCustoMedio(db::Database &db, QWidget *parent = nullptr);
    ~TfrmFechtoEstCustoMedio() override;

    static QString Caption(); // ":: Fechamento Custo Médio ::"

    void FormShow();
    void btnProcessarClick();

    QComboBox *dblckFilial = nullptr; // data: COD_DIV
    QDateEdit *dtpMesAno = nullptr;
    QPushButton *btnProcessar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    db::Database &db_;
};

// Fills a branch combo with the company's branches ("00" + code + "-" + corporate name, data
// the code) and selects branch 1 (the first one without it).
void PreencheFiliaisCustoMedio(db::Database &db, QComboBox *combo);

} // namespace tarvo::stock
