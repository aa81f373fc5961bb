#pragma once

// ":: Previsão Financeira ::": the instalments of the company's open and/or approved purchase
// orders due within a period, previewed by due date (purchasing/previsao_conferencia_compras.h).

#include "framework/report/page_model.h"
#include "framework/ui/frm_temp_rel.h"

#include <optional>

class QDateEdit;
class QRadioButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

class TfrmPrevFinanceira : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TfrmPrevFinanceira(db::Database &db, QWidget *parent = nullptr);

    static QString Caption(); // ":: Previsão Financeira ::"

    void FormShow();
    bool actImprimirExecute() override;
    // The print the window would preview; nothing when the period is refused.
    std::optional<report::Document> Imprime(bool preview);
    // 0 "Ambos", 1 "Abertos", 2 "Aprovados".
    int FiltroEscolhido() const;

    QRadioButton *rdbAmbos = nullptr;
    QRadioButton *rdbAbertos = nullptr;
    QRadioButton *rdbAprovados = nullptr;
    QDateEdit *dtpDataInicial = nullptr;
    QDateEdit *dtpDataFinal = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    db::Database &db_;
};

} // namespace tarvo::purchasing
