#pragma once

// ":: Integração DANONE ::": the Danone monthly sales base of the current company for one
// manufacturer and month, written as a workbook (integrations/base_vendas_danone.h) and opened.

#include "framework/ui/frm_temp_new_form.h"

class QComboBox;
class QSpinBox;

namespace tarvo::db {
class Database;
}

namespace tarvo::integrations {

class TfrmIntegracaoDANONE : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmIntegracaoDANONE(db::Database &db, QWidget *parent = nullptr);

    static QString Caption(); // ":: Integração DANONE ::"

    void actGridExecute();

    QComboBox *cbbFabricante = nullptr;
    QComboBox *cbbMes = nullptr;
    QSpinBox *edtAno = nullptr;
    QAction *actGerar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    db::Database &db_;
};

} // namespace tarvo::integrations
