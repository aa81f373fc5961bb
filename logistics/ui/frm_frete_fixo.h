#pragma once

// ":: Frete Fixo por UF ::": the fixed freight the company charges on orders to a state, one
// value per state, with who created and last changed it.

#include "commercial/ui/frm_registro_comercial.h"

namespace tarvo::logistics {

class TfrmFreteFixo : public commercial::TfrmRegistroComercial {
    Q_OBJECT
public:
    explicit TfrmFreteFixo(QWidget *parent = nullptr);
    TfrmFreteFixo(db::Database &db, QWidget *parent);

    void actSalvarExecute() override;

protected:
    commercial::Recusa verificaGravacao() override;
    void antesDeGravar(bool inserindo) override;
    void aoExcluir() override;
};

} // namespace tarvo::logistics
