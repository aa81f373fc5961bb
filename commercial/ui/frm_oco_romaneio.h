#pragma once

// ":: Ocorr. Romaneio ::": the delivery occurrences of the company's load items, whether each
// accepts the return of the order and counts as delivered. Codes are numbered over the whole
// table; an occurrence a load item of the company carries cannot be deleted.

#include "commercial/ui/frm_registro_comercial.h"

namespace tarvo::commercial {

class Tfrm_OcoRomaneio : public TfrmRegistroComercial {
    Q_OBJECT
public:
    explicit Tfrm_OcoRomaneio(QWidget *parent = nullptr);
    Tfrm_OcoRomaneio(db::Database &db, QWidget *parent);

    void actAlterarExecute() override;

protected:
    void novoRegistro() override;
    Recusa verificaGravacao() override;
    void antesDeGravar(bool inserindo) override;
    Recusa verificaExclusao() override;
};

} // namespace tarvo::commercial
