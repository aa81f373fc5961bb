/*
 * Shows the variant dialogs through a replaceable function, or ui::ExibeFormModal while none is
 * set; the function kept here is separate from the one in dialogos_pedido.cpp.
 */
#include "sales/ui/dialogos_variantes_pedido.h"

#include "framework/ui/grid_modal_helpers.h"

namespace tarvo::sales {

namespace {

std::function<void(QWidget *)> &exibicao()
{
    static std::function<void(QWidget *)> exibe;
    return exibe;
}

} // namespace

void ExibeDialogoVariantePedido(QWidget *dialogo)
{
    if (exibicao())
        exibicao()(dialogo);
    else
        ui::ExibeFormModal(dialogo);
}

void DefineExibicaoDialogosVariantes(std::function<void(QWidget *dialogo)> exibe)
{
    exibicao() = std::move(exibe);
}

} // namespace tarvo::sales
