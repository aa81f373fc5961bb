#pragma once

// ":: SimpliRoute - Parâmetros ::": the current company's search defaults of the SimpliRoute
// exchange (which date the orders are searched by, finalised or open orders, orders already in
// delivery batches or not). The row is only altered; it is created with the exchange's design
// defaults when the window opens.

#include "commercial/ui/frm_registro_comercial.h"

class QRadioButton;

namespace tarvo::logistics {

class TfrmParamSimpliRoute : public commercial::TfrmRegistroComercial {
    Q_OBJECT
public:
    explicit TfrmParamSimpliRoute(QWidget *parent = nullptr);
    TfrmParamSimpliRoute(db::Database &db, QWidget *parent);

    void FormShow() override;

    QRadioButton *rdbDataEmissao = nullptr;
    QRadioButton *rdbDataEntrega = nullptr;
    QRadioButton *rdbFinalizados = nullptr;
    QRadioButton *rdbAbertos = nullptr;
    QRadioButton *rdbRoteirizados = nullptr;
    QRadioButton *rdbNaoRoteirizados = nullptr;
};

} // namespace tarvo::logistics
