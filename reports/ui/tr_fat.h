#pragma once

// ":: Faturamento ::": the value of the orders paid in a period, per order, customer or seller
// ("Faturamento" of the sales menu).

#include "reports/ui/frm_relatorio_vendas.h"

class QComboBox;
class QRadioButton;

namespace tarvo::reports {

class TR_fat : public TfrmRelatorioVendas {
    Q_OBJECT
public:
    explicit TR_fat(QWidget *parent = nullptr);
    explicit TR_fat(db::Database &db, QWidget *parent = nullptr);
    static QString Caption();
    void FormShow() override;
    bool actImprimirExecute() override;

    QComboBox *cbdiv = nullptr;
    QComboBox *cbbVendedor = nullptr;
    QRadioButton *rbpedido = nullptr;
    QRadioButton *rbvendedor = nullptr;
    QRadioButton *rbcliente = nullptr;

private:
    bool imprime();
};

} // namespace tarvo::reports
