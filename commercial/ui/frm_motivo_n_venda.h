#pragma once

// ":: Motivo de Não Venda ::": the reasons a visit ends without an order (VD_MOTIVONVENDA),
// numbered on save.

#include "commercial/ui/frm_registro_comercial.h"

namespace tarvo::commercial {

class TfrmMotivoNVenda : public TfrmRegistroComercial {
    Q_OBJECT
public:
    explicit TfrmMotivoNVenda(QWidget *parent = nullptr);
    TfrmMotivoNVenda(db::Database &db, QWidget *parent);

    void actAlterarExecute() override;

protected:
    void novoRegistro() override;
    Recusa verificaGravacao() override;
    void antesDeGravar(bool inserindo) override;
};

} // namespace tarvo::commercial
