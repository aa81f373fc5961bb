#pragma once

// ":: Evento do Veículo ::": the kinds of event posted against vehicles, each kept by one branch
// of the company; a kind keeps its branch once saved.

#include "commercial/ui/frm_registro_comercial.h"

namespace tarvo::logistics {

class TfrmRomaEventoVei : public commercial::TfrmRegistroComercial {
    Q_OBJECT
public:
    explicit TfrmRomaEventoVei(QWidget *parent = nullptr);
    TfrmRomaEventoVei(db::Database &db, QWidget *parent);

protected:
    void novoRegistro() override;
    commercial::Recusa verificaGravacao() override;
    void antesDeGravar(bool inserindo) override;
    commercial::Recusa verificaExclusao() override;
    void aoExcluir() override;
    void registroMudou() override;
};

} // namespace tarvo::logistics
