#pragma once

// Sales orders that an integrator (an order origin: the broker desk is origin 3) creates through
// the database, one transaction per order: the number is drawn, each item is staged under it,
// then the order is created from the staged items.
//
// A routine's answer: COD_RETORNO_OUTPUT 1 when it did its part, 0 with the reason in
// RETORNO_OUTPUT when it refused (and wrote nothing); COD_VENDA_OUTPUT the order written.

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// SP_ERP_GETPROXNUMPEDVENDA_WEBPEDIDO: PPEDNUM := company PEMPCOD's next sales-order number from
// the one counter of SP_ERP_GETPROXNUMPEDVENDA, whatever the origin PCOD_ORIGEM, so orders of
// every path never share a number.
struct SP_ERP_GETPROXNUMPEDVENDA_WEBPEDIDO_Result {
    int PPEDNUM = 0;
};
SP_ERP_GETPROXNUMPEDVENDA_WEBPEDIDO_Result
SP_ERP_GETPROXNUMPEDVENDA_WEBPEDIDO(db::Database &db, int PEMPCOD, int PCOD_ORIGEM);

// PRC_INTEGRADORES_GET_PEDIDO_ITEM: stages item PITEM of order PCOD_PED (INTEGRADORES_PEDIDO_ITEM;
// the same item again replaces it). No order number, a product the company does not have, a
// blank unit or a quantity not above 0 stage nothing and answer the reason. PVR_TOTAL is not
// read; PCOD_LSTPRC is stored as given (null when none).
struct PRC_INTEGRADORES_GET_PEDIDO_ITEM_Args {
    int PCOD_EMP = 0;
    int PCOD_PED = 0;
    int PCOD_DIV = 0;
    int PITEM = 0;
    int PCOD_PROD = 0;
    QString PUNID;
    double PQTD = 0;
    double PVR_UNIT = 0;
    double PVR_TOTAL = 0;
    QVariant PCOD_LSTPRC;
    double PFATOR_QTD = 0;
    QString PFATOR_UND;
    double PPE_QTD = 0;
    QString PPE_UND;
    double PPESO_BRUTO = 0;
    int PCOD_ORIGEM = 0;
};
struct PRC_INTEGRADORES_GET_PEDIDO_ITEM_Result {
    QString RETORNO_OUTPUT;
    int COD_VENDA_OUTPUT = 0;
    int COD_RETORNO_OUTPUT = 0;
};
PRC_INTEGRADORES_GET_PEDIDO_ITEM_Result
PRC_INTEGRADORES_GET_PEDIDO_ITEM(db::Database &db, const PRC_INTEGRADORES_GET_PEDIDO_ITEM_Args &args);

// PRC_INTEGRADORES_GET_PEDIDO: writes PV_PEDIDO and PV_PED_ITEM of order PCOD_PED from the staged
// items, at the document's unit prices: each item's VR_TOTAL is its quantity times its unit
// price, rounded; VR_PEDIDO their sum and VR_CUSTO the sum of quantity times unit cost (the
// unit price, as the document gives no other). The order is dated by the server, delivered on
// PDT_ENTREGA (the server's day when none), situation 'A', ORIGEM_PED the origin
// PORIGEMPEDIDO. When the order save writes item taxes (EXIBE_TRIBUTOS_IMP_PED_VDA 'S',
// ORIGEM_CFOP_NF 'M'), each item's PV_PED_ITEM_IMPOSTO row is written the same way, under the
// order's profile of the tax engine. The staged rows are then removed and COD_VENDA_OUTPUT
// gives the order number. No staged item, an unknown customer or a number already used answer
// the reason and write nothing. PCOD_LSTPRC, PCOD_ENDERECO, PVR_PEDIDO and PVLR_FRETE are not
// read. A database failure is raised to the caller, whose transaction rolls the order back.
struct PRC_INTEGRADORES_GET_PEDIDO_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_PED = 0;
    int PORIGEMPEDIDO = 0;
    int PCOD_CLI = 0;
    QVariant PCOD_LSTPRC;
    int PCOD_PAGTO = 0;
    int PCOD_ENDERECO = 0;
    std::optional<QDateTime> PDT_ENTREGA;
    double PVR_PEDIDO = 0;
    double PVLR_FRETE = 0;
    int PCOD_VEND = 0;
    QString POBS;
    int PTIPO_MOVTO = 0;
    QString PUSUARIO;
};
struct PRC_INTEGRADORES_GET_PEDIDO_Result {
    QString RETORNO_OUTPUT;
    int COD_VENDA_OUTPUT = 0;
    int COD_RETORNO_OUTPUT = 0;
};
PRC_INTEGRADORES_GET_PEDIDO_Result PRC_INTEGRADORES_GET_PEDIDO(db::Database &db,
                                                               const PRC_INTEGRADORES_GET_PEDIDO_Args &args);

} // namespace tarvo::sales
