#pragma once

// ":: Enviar análise por E-mail ::", TfrmEnvGridVendasEmail: the sales analyses centre's grid,
// as shown, mailed as a workbook from the current user's account
// (reports/envio_analise_vendas.h). The window stays open after a failure so that
// the user can correct and send again.

#include "framework/core/ry_email.h"
#include "framework/db/row_set.h"
#include "framework/report/pivot_model.h"
#include "framework/ui/frm_temp_new_form.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

class TfrmEnvGridVendasEmail : public TfrmTempNewForm {
    Q_OBJECT
public:
    TfrmEnvGridVendasEmail(db::Database &db, int company, int user, const QString &companyName,
                              const report::PivotModel &model, const db::RowSet &rows,
                              QWidget *parent = nullptr);

    void btnEnviaClick();

    QLineEdit *edtEmail = nullptr;
    QLineEdit *edtAssunto = nullptr;
    QPlainTextEdit *memMensagem = nullptr;
    QPushButton *btnEnvia = nullptr;
    // The work file and the sender's options (a test trusts its own server).
    QString arquivo;
    EmailOptions opcoes;

private:
    db::Database &db_;
    int company_, user_;
    QString companyName_;
    const report::PivotModel &model_;
    const db::RowSet &rows_;
};

} // namespace tarvo::reports
