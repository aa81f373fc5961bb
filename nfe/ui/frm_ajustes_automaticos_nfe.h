#pragma once

// ":: Ajustes Automáticos NFe ::": one invoice of a branch of the current company handed back to
// the NF-e server program, to be generated and registered again or, rejected as a duplicate,
// to be printed. The work is SP_ERP_REPOE_NFE_GERACAO's (nfe/ajustes_nfe.h).

#include "framework/ui/frm_temp_new_form.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

class TfrmAjustesAutomaticosNFe : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmAjustesAutomaticosNFe(db::Database &db, QWidget *parent = nullptr);
    ~TfrmAjustesAutomaticosNFe() override;

    static QString Caption(); // ":: Ajustes Automáticos NFe ::"

    // The current company's branches into the list.
    void FormShow();
    // The checks, the question and the adjustment; a failure is shown and its edit focused.
    void actAjustarExecute();

    QComboBox *dblckFilial = nullptr;
    QLineEdit *edtNF = nullptr;
    QLineEdit *edtSerie = nullptr;
    QRadioButton *rdbGerar = nullptr;
    QRadioButton *rdbDuplicidade = nullptr;
    QPushButton *btnAjustar = nullptr;

private:
    db::Database &db_;
};

} // namespace tarvo::nfe
