#pragma once

// ":: Pedidos Cancelados ::": the cancelled items and the orders cancelled as a whole of a
// period, for a branch and sellers or all, printed with their net and gross totals.

#include "reports/ui/frm_relatorio_vendas.h"

class QComboBox;
class QRadioButton;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::reports {

class TfrmRelPedCan : public TfrmRelatorioVendas {
    Q_OBJECT
public:
    explicit TfrmRelPedCan(QWidget *parent = nullptr);
    explicit TfrmRelPedCan(db::Database &db, QWidget *parent = nullptr);
    static QString Caption();
    void FormShow() override;
    bool actImprimirExecute() override;

    QComboBox *cbbFilial = nullptr;
    TRyCheckCombo *cxckhbxVendedor = nullptr;
    // "Ordenação": the date the period reads.
    QRadioButton *rbPedido = nullptr;
    QRadioButton *rbEntrega = nullptr;
    QRadioButton *rbCancelamento = nullptr;

private:
    bool imprime();
};

} // namespace tarvo::reports
