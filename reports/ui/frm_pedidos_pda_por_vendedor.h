#pragma once

// ":: Acompanhamento Pedidos PDA Por Vendedor ::": the handheld orders of each seller in a
// period.

#include "reports/ui/frm_relatorio_vendas.h"

#include <QPointer>

class QComboBox;

namespace tarvo::reports {

class TfrmPedidosPDA_Por_Vendedor : public TfrmRelatorioVendas {
    Q_OBJECT
public:
    explicit TfrmPedidosPDA_Por_Vendedor(QWidget *parent = nullptr);
    explicit TfrmPedidosPDA_Por_Vendedor(db::Database &db, QWidget *parent = nullptr);
    ~TfrmPedidosPDA_Por_Vendedor() override;
    static QString Caption();
    void FormShow() override;
    bool actImprimirExecute() override;

    QComboBox *cbbVendedor = nullptr;
    QComboBox *cbbTipoMovto = nullptr;

private:
    bool imprime();
};

extern QPointer<TfrmPedidosPDA_Por_Vendedor> frmPedidosPDA_Por_Vendedor;

} // namespace tarvo::reports
