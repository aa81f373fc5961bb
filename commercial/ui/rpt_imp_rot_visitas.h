#pragma once

// ":: Impressão do Roteiro de Visitas ::": prints a seller's route of one day, or the seller's
// customers that have no route.

#include "framework/ui/frm_temp_rel.h"

class QComboBox;
class QRadioButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::commercial {

class TrptImpRotVisitas : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TrptImpRotVisitas(QWidget *parent = nullptr);
    TrptImpRotVisitas(db::Database &db, QWidget *parent);

    static QString Caption();

    void FormShow();
    bool actImprimirExecute() override;

    QComboBox *dblckVendedor = nullptr;
    QComboBox *cmbAtendimento = nullptr;
    QRadioButton *rdbComRota = nullptr;
    QRadioButton *rdbSemRota = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    db::Database &db_;
    bool mostrada_ = false;
};

} // namespace tarvo::commercial
