#pragma once

// What the order copy window receives: the main data of the order positioned in Tdm_venda
// (TDadosPrincipaisPed) and one record per item (TDadosItensPed), quantities and prices as
// currency values (four decimals). The order list fills the hand-over before it opens the
// window by class name; the window reads it when it is created.

#include <QList>
#include <QString>

namespace tarvo::sales {

class Tdm_venda;

struct TDadosItensPed {
    int COD_PED = 0;
    int ITEM = 0;
    double QTD = 0;
    double VR_UNIT = 0;
    int COD_PROD = 0;
    QString COD_LSTPRC;
};

struct TDadosPrincipaisPed {
    int COD_PED = 0;
    int COD_DIV = 0;
    int COD_CLI = 0;
    int COD_ENDERECO = 0;
    int COD_VEND = 0;
    int TIPO_MOVTO = 0;
    QString NOME_CLI;
    QString RAZAO_SOCIAL;
};

struct DadosCopiaPedido {
    TDadosPrincipaisPed principal;
    QList<TDadosItensPed> itens;
};

// The records of the order tbPedido stands on, its items in tbPed_item's order.
DadosCopiaPedido LeDadosCopiaPedido(Tdm_venda &dm);

// The hand-over to the copy window: set by the order list, read by the window.
DadosCopiaPedido &CopiaPedidoEntregue();

} // namespace tarvo::sales
