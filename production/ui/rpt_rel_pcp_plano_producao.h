#pragma once

// ":: PCP - Plano de Produção ::": the production plan report's filter window. Opened on its
// own the clerk types or searches the plan; given `CodPlanoRelatorio` it prints that plan.

#include "framework/ui/frm_temp_rel.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::production {

class TrptrelPCPPlanoProducao : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TrptrelPCPPlanoProducao(QWidget *parent = nullptr);

    static QString Caption(); // ":: PCP - Plano de Produção ::"

    // The plan printed instead of the typed one (0: the typed one).
    int CodPlanoRelatorio = 0;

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
