#pragma once

// ":: Classificação de Clientes ::": customer classes (VD_CLASSCLI), whose code the user types; a
// class held by any customer stays.

#include "commercial/ui/frm_registro_comercial.h"

namespace tarvo::commercial {

class TfrmClassCli : public TfrmRegistroComercial {
    Q_OBJECT
public:
    explicit TfrmClassCli(QWidget *parent = nullptr);
    TfrmClassCli(db::Database &db, QWidget *parent);

    void actAlterarExecute() override;

protected:
    void novoRegistro() override;
    Recusa verificaGravacao() override;
    void antesDeGravar(bool inserindo) override;
    Recusa verificaExclusao() override;
};

} // namespace tarvo::commercial
