#pragma once

// ":: Comissões V (Liquidação) ::" and ":: Comissões VI (Faturamento) ::": per seller and
// percentage the sales and the commission; VI over the ticked branches, by order or delivery
// date.

#include "framework/ui/frm_temp_rel.h"

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QListWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::commissions::ui {

class TfrmComissoesResumo : public TfrmTempRel {
    Q_OBJECT
public:
    TfrmComissoesResumo(bool faturamento, QWidget *parent = nullptr);
    TfrmComissoesResumo(db::Database &db, bool faturamento, QWidget *parent);
    ~TfrmComissoesResumo() override;

    static QString Classe(bool faturamento);
    static QString Caption(bool faturamento);

    void FormShow();
    bool actImprimirExecute() override;
    // VI: the codes of the ticked branches (the "all" item gives 0).
    QList<int> filiaisMarcadas() const;

    QComboBox *cbbFilial = nullptr;  // V
    QListWidget *lstFiliais = nullptr; // VI
    QComboBox *cbbVendedor = nullptr;
    QDateEdit *dtpInicial = nullptr;
    QDateEdit *dtpFinal = nullptr;
    QButtonGroup *rgTipoData = nullptr;     // VI
    QButtonGroup *rgTipoConsulta = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void monta();
    db::Database &db_;
    const bool faturamento_;
};

} // namespace tarvo::commissions::ui
