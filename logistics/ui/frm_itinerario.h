#pragma once

// ":: Itinerário ::": the company's delivery routes with their days of service and, when the
// sales parameters bind itineraries to branches, the branch.

#include "commercial/ui/frm_registro_comercial.h"

namespace tarvo::logistics {

class Tfrm_Itinerario : public commercial::TfrmRegistroComercial {
    Q_OBJECT
public:
    explicit Tfrm_Itinerario(QWidget *parent = nullptr);
    Tfrm_Itinerario(db::Database &db, QWidget *parent);

protected:
    void novoRegistro() override;
    commercial::Recusa verificaGravacao() override;
    void antesDeGravar(bool inserindo) override;
    commercial::Recusa verificaExclusao() override;
    void aoExcluir() override;

private:
    bool porFilial_ = false;
};

} // namespace tarvo::logistics
