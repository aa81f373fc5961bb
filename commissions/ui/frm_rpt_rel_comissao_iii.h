#pragma once

// ":: Comissões III (Liquidação) ::": the commissions of the orders whose receivables were paid
// in the period, printed by percentage or by product, and their settlement. The settlement
// marks the orders the report listed, asks before its transaction and prints the receipts of
// what it marked.

#include "framework/ui/frm_temp_rel.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;

namespace tarvo::db {
class Database;
}

namespace tarvo::commissions::ui {

class TfrmrptRelComissaoIII : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TfrmrptRelComissaoIII(QWidget *parent = nullptr);
    TfrmrptRelComissaoIII(db::Database &db, QWidget *parent);
    ~TfrmrptRelComissaoIII() override;

    static QString Caption();

    void FormShow();
    bool actImprimirExecute() override;
    void cbbSupervisorChange();
    void rgTipoConsultaChange();

    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbVendedor = nullptr;
    QComboBox *cbbSupervisor = nullptr;
    QComboBox *cbbTipoDocto = nullptr;
    QDateEdit *dtpInicial = nullptr;
    QDateEdit *dtpFinal = nullptr;
    QButtonGroup *rgTipoConsulta = nullptr;
    QButtonGroup *rgOrdenacao = nullptr;
    QButtonGroup *rgTipoImpressao = nullptr;
    QButtonGroup *rgAgrupar = nullptr;
    QCheckBox *ckbQuitar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void monta();
    db::Database &db_;
};

} // namespace tarvo::commissions::ui
