#pragma once

// The side dialogs of the order entry, as the entry window opens them: each works on the
// order datasets of the sales data module and changes nothing in the database.

#include <functional>

class QWidget;

namespace tarvo::sales {

class Tdm_venda;

// "Desconto": the total discount of the order (PERC_DESC_TOTAL and who gave it).
void ExibeDescontoTotalPedido(Tdm_venda &dm, QWidget *parent);
// "&Definir Vencimentos": the order's own instalment due dates (tbpedido_parc).
void ExibeParcelasPedido(Tdm_venda &dm, QWidget *parent);
// "&Informações Adicionais": prices, costs and margins of the order's items.
void ExibeInfoAdcItensPed(Tdm_venda &dm, QWidget *parent);
// Item grid double click: the manual batch links of the current item (tbItemLoteValidade).
void ExibeLoteValidadeItem(Tdm_venda &dm, QWidget *parent);

// How the dialogs above run modally: by default centred and modal until hidden or freed.
// Tests drive the dialog inside the function they set; an empty function restores the default.
void DefineExibicaoDialogosPedido(std::function<void(QWidget *dialog)> exibe);

} // namespace tarvo::sales
