#pragma once

// ":: Entregas por Motorista ::": the loads one driver drove in a period with their
// deliveries, previewed grouped by load.

#include "framework/ui/frm_temp_rel.h"

class QComboBox;
class QDateEdit;

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

class TrptrelEntregasPorMotorista : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TrptrelEntregasPorMotorista(QWidget *parent = nullptr);
    TrptrelEntregasPorMotorista(db::Database &db, QWidget *parent);

    void FormShow();
    bool actImprimirExecute() override;

    QComboBox *cbbMotorista = nullptr;
    QDateEdit *dtpDe = nullptr;
    QDateEdit *dtpAte = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    db::Database &db_;
};

} // namespace tarvo::logistics
