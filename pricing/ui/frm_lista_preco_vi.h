#pragma once

// ":: Lista de Preços VI ::": one to four price lists side by side with each product's
// quantity-promotion prices (SP_ERP_LISTAPRECO6, pricing/listas_impressas.h), on the report
// filter template; the selection works as in the price lists III to V.

#include "framework/ui/frm_temp_rel.h"

class QCheckBox;

namespace tarvo::db {
class Database;
}

namespace tarvo::pricing {

class PainelListasPreco;

class TfrmListaPrecoVI : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TfrmListaPrecoVI(db::Database &db, QWidget *parent = nullptr);
    ~TfrmListaPrecoVI() override;

    static TfrmListaPrecoVI *instance();

    bool actImprimirExecute() override;

    PainelListasPreco *painel = nullptr;
    QCheckBox *ckbImprimeFabricante = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    db::Database &db_;
    bool mostrada_ = false;
};

} // namespace tarvo::pricing
