#pragma once

// ":: Comissão I (Liquidação) ::", ":: Comissão sobre o faturamento ::" and ":: Com.II
// (Faturamento/Liquidação) ::": one seller's orders with their commission as a positioned
// text list, and "Baixa relatório", which settles the orders the list holds.

#include "commissions/comissao_i.h"
#include "framework/ui/frm_temp_rel.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;

namespace tarvo::db {
class Database;
}

namespace tarvo::commissions::ui {

class TR_comissao : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TR_comissao(VarianteComissaoI variante, QWidget *parent = nullptr);
    TR_comissao(db::Database &db, VarianteComissaoI variante, QWidget *parent);
    ~TR_comissao() override;

    static QString Classe(VarianteComissaoI variante);
    static QString Caption(VarianteComissaoI variante);

    void FormShow();
    bool actImprimirExecute() override;

    QComboBox *cbbVendedor = nullptr;
    QDateEdit *dtpDe = nullptr;
    QDateEdit *dtpAte = nullptr;
    QDateEdit *dtpVendaDe = nullptr;  // Com. II
    QDateEdit *dtpVendaAte = nullptr; // Com. II
    QButtonGroup *rgFabricante = nullptr; // invoicing: "Sim", "Não"
    QComboBox *cbbFabricante = nullptr;   // invoicing
    QCheckBox *ckbBaixa = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void monta();
    db::Database &db_;
    const VarianteComissaoI variante_;
};

} // namespace tarvo::commissions::ui
