#pragma once

// How the dialogs of the order entry variants run modally (the standard boxes, the product
// trees): by default centred and modal until hidden or freed. Tests drive the dialog inside
// the function they set; an empty function restores the default.

#include <functional>

class QWidget;

namespace tarvo::sales {

void ExibeDialogoVariantePedido(QWidget *dialogo);
void DefineExibicaoDialogosVariantes(std::function<void(QWidget *dialogo)> exibe);

} // namespace tarvo::sales
