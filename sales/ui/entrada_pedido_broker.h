#pragma once

// The order entry keyed by another window as a clerk keys it: a new order started for a
// customer, an item added by its product code, the item saved. Each step runs the window's own
// handlers, which every order-entry variant overrides where it differs, so one set of calls
// drives them all. While a window is driven so, it runs in broker mode (the customer, credit
// and stock checks pass): the mode is set on the window by the first step, never inferred.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarvo::sales {

class TF_pedido;

struct CabecalhoPedidoDigitado {
    int COD_EMP = 0;
    int COD_CLI = 0;
    QDateTime DATA; // the server's day
    QDate DT_ENTREGA;
    QString OBS;
    QString USUARIO_CADASTRO;
    QDateTime DATA_HORA_CADASTRO;
};

struct ItemPedidoDigitado {
    int ITEM = 0;
    QString COD_PROD;
    QString UNID, FATOR_UND, PE_UND;
    double QTD = 0, QTD_SOLIC = 0, VR_CUSTO = 0, VR_UNIT = 0, FATOR_QTD = 0, PE_QTD = 0,
           VR_TOTAL = 0;
};

// The new order of the window gets the header, then the customer-code handlers fill the rest
// from the customer. Sets the window's broker mode.
void IniciaPedidoParaCliente(TF_pedido &form, const CabecalhoPedidoDigitado &cabecalho);

// A new item: its product code through the product handlers, then the document's figures over
// what the product gave. False when the window refused the product (its message shown).
bool AdicionaItemPedido(TF_pedido &form, const ItemPedidoDigitado &item);

// The item being keyed saved by the item-save handler; false when the window kept it open.
bool SalvaItemPedido(TF_pedido &form);

} // namespace tarvo::sales
