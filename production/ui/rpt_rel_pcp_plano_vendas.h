#pragma once

// ":: PCP - Plano de Vendas ::": the sales plan report's filter window. Opened on its
// own the clerk types or searches the plan; given `CodPlanoVendas` it prints that plan.

#include "framework/ui/frm_temp_rel.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::production {

class TrptrelPCPPlanoVendas : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TrptrelPCPPlanoVendas(QWidget *parent = nullptr);

    static QString Caption(); // ":: PCP - Plano de Vendas ::"

    // The plan printed instead of the typed one (0: the typed one).
    int CodPlanoVendas = 0;

    bool actImprimirExecute() override;
    // The typed code's description, or the plan search when no code is typed.
    void ConfereCodigo();

    QLineEdit *edtCodPlano = nullptr;
    QPushButton *btnPesqPlano = nullptr;
    QLineEdit *edtDescPlano = nullptr;
    QRadioButton *rdbSintetico = nullptr;
    QRadioButton *rdbAnalitico = nullptr;

private:
    db::Database &db_;
};

} // namespace tarvo::production
