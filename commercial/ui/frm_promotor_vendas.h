#pragma once

// "::Promotor de Vendas::": the sales promoters (VD_PROMOTOR), numbered on save.

#include "commercial/ui/frm_registro_comercial.h"

namespace tarvo::commercial {

class TfrmPromotorVendas : public TfrmRegistroComercial {
    Q_OBJECT
public:
    explicit TfrmPromotorVendas(QWidget *parent = nullptr);
    TfrmPromotorVendas(db::Database &db, QWidget *parent);

protected:
    void novoRegistro() override;
    Recusa verificaGravacao() override;
    void antesDeGravar(bool inserindo) override;
};

} // namespace tarvo::commercial
