#pragma once

// " :: Pedidos Faturados ::": the finalised orders of one branch with their items, by order or
// delivery date, for one seller and movement type or all.

#include "reports/ui/frm_relatorio_vendas.h"

class QComboBox;
class QRadioButton;

namespace tarvo::reports {

class TfrmRelPedFat : public TfrmRelatorioVendas {
    Q_OBJECT
public:
    explicit TfrmRelPedFat(QWidget *parent = nullptr);
    explicit TfrmRelPedFat(db::Database &db, QWidget *parent = nullptr);
    static QString Caption();
    void FormShow() override;
    bool actImprimirExecute() override;

    // The user's visible branches, the first preset.
    QComboBox *dblckFilial = nullptr;
    QComboBox *cmbVend = nullptr;
    QComboBox *cbbTipoMovto = nullptr;
    QRadioButton *rbPedido = nullptr;
    QRadioButton *rbEntrega = nullptr;

private:
    bool imprime();
};

} // namespace tarvo::reports
