#pragma once

// ":: Altera Lista de Preços dos Clientes  ::": links every customer of the origin price list
// to the destination list (SP_ERP_ALTERA_LISTAPRECO_CLIENTE, pricing/copia_lista.h) after the
// user confirms. The same list twice is allowed and moves nothing. One window at a time is
// kept in the single-instance registry.

#include "pricing/ui/frm_duas_listas.h"

#include "framework/ui/window_opener.h"

namespace tarvo::pricing {

class TfrmAlteraListaPreco_Clientes : public TfrmDuasListas {
    Q_OBJECT
public:
    explicit TfrmAlteraListaPreco_Clientes(sales::Tdm_venda *venda = nullptr,
                                           QWidget *parent = nullptr);
    ~TfrmAlteraListaPreco_Clientes() override;

    void actAlterarListaClientesExecute();

    QAction *actAlterarListaClientes;
};

} // namespace tarvo::pricing
