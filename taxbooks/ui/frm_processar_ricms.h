#pragma once

// ":: Processar Movimento ::": the ICMS-ST refund movement of a branch, month, year and state,
// processed as a job; the rules live in taxbooks/ressarcimento_st.h.

#include "taxbooks/ressarcimento_st.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QLabel;

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

class TfrmProcessarRICMS : public QWidget {
    Q_OBJECT
public:
    explicit TfrmProcessarRICMS(QWidget *parent = nullptr);
    explicit TfrmProcessarRICMS(db::Database &db, QWidget *parent = nullptr);

    static QString Caption(); // ":: Processar Movimento ::"

    void FormShow();
    void actProcessarExecute();
    MovimentoRicms movimento() const;

    QComboBox *dblckFilial = nullptr;
    QComboBox *dblckUF = nullptr;
    QLineEdit *edtMes = nullptr;
    QLineEdit *edtAno = nullptr;
    QPushButton *btnProcessar = nullptr;
    QPushButton *btnFechar = nullptr;
    QLabel *lblStatus = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    db::Database &db_;
    bool mostrada_ = false;
};

} // namespace tarvo::taxbooks
