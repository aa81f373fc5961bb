#pragma once

// ":: Copia Lista de Preços ::": copies the origin price list into the destination list of the
// current company (SP_ERP_COPIALISTAPRECO, pricing/copia_lista.h) after the user confirms.
// One window at a time is kept in the single-instance registry.

#include "pricing/ui/frm_duas_listas.h"

#include "framework/ui/window_opener.h"

namespace tarvo::pricing {

class TfrmCopiaLista : public TfrmDuasListas {
    Q_OBJECT
public:
    explicit TfrmCopiaLista(sales::Tdm_venda *venda = nullptr, QWidget *parent = nullptr);
    ~TfrmCopiaLista() override;

    void tlbCopiaListaClick();

    QAction *actCopiar;
};

} // namespace tarvo::pricing
