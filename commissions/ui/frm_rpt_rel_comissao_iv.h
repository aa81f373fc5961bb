#pragma once

// ":: Comissões IV (Faturamento) ::": one seller's orders by order or delivery date with their
// commissions, and the settlement of the orders the report listed.

#include "framework/ui/frm_temp_rel.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;

namespace tarvo::db {
class Database;
}

namespace tarvo::commissions::ui {

class TfrmrptRelComissaoIV : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TfrmrptRelComissaoIV(QWidget *parent = nullptr);
    TfrmrptRelComissaoIV(db::Database &db, QWidget *parent);
    ~TfrmrptRelComissaoIV() override;

    static QString Caption();

    void FormShow();
    bool actImprimirExecute() override;

    QComboBox *cbbVendedor = nullptr;
    QDateEdit *dtpInicial = nullptr;
    QDateEdit *dtpFinal = nullptr;
    QButtonGroup *rgTipoData = nullptr;
    QButtonGroup *rgTipoConsulta = nullptr;
    QCheckBox *ckbQuitar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void monta();
    db::Database &db_;
};

} // namespace tarvo::commissions::ui
