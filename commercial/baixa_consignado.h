#pragma once

// Consigned order settlement: the goods of a consigned order come back to stock when the
// consignment ends ("S", settle) or leave again when that is undone ("N", cancel).
//
// The server routines:
// - PRC_VD_BAIXA_CONSIGNADO_PESQUISA (PCOD_EMP, PCOD_DIV, PCOD_CLI, PBAIXADO, PDATAINI,
//   PDATAFIM, PPEDINI, PPEDFIM): the consigned orders of the branch whose delivery (return)
//   date lies in the period (whole days), of the customer (0: all) and order range (0: open
//   end), settled ("S") or not ("N"); columns COD_PED_CONSIG, CLIENTE (the customer's
//   RAZAO_SOCIAL), VR_PEDIDO, DT_ENTREGA, COD_PED_ORIGINAL, COD_DIV, by order code.
// - PRC_VD_BAIXA_CONSIGNADO_BAIXA_CANCELA (PCOD_EMP, PCOD_DIV, PBAIXADO, PCODPEDCONSIG):
//   settles or cancels one order's settlement; refused when the order is not a consigned order
//   of the branch, is already settled ("S") or is not settled ("N"). The change is a
//   conditional write, so two workstations cannot settle one order twice.
// - PRC_VD_BAIXA_CONSIGNADO_PESQUISA_PEDIDO (PCOD_EMP, PCOD_DIV, PCOD_PED): every item of the
//   order not cancelled and with a quantity: COD_PED, TIPO_MOVTO, COD_PROD, UNID, QTD, by item.
//
// A consigned order is a company order, not cancelled (SITUACAO 'C'), whose movement type
// (PV_PEDIDO.TIPO_MOVTO, a VD_TIPOMOVTO of the company) has CONSIGNACAO 'S'. Its settlement
// state lives in VD_PEDIDO_CONSIG_BAIXA; an order without a row there is not settled. No
// origin order is recorded for a consigned order, so COD_PED_ORIGINAL is the order itself.

#include "framework/db/row_set.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::commercial {

// The search: branch PCOD_DIV of company PCOD_EMP, customer PCOD_CLI (0 all), PBAIXADO "S"
// settled or "N" not, the return period PDATAINI..PDATAFIM and the order range PPEDINI..PPEDFIM
// (0 open end).
struct PRC_VD_BAIXA_CONSIGNADO_PESQUISA_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_CLI = 0;
    QString PBAIXADO;
    QDate PDATAINI;
    QDate PDATAFIM;
    int PPEDINI = 0;
    int PPEDFIM = 0;
};
struct PRC_VD_BAIXA_CONSIGNADO_PESQUISA_Result {
    int returnValue = 0;
    db::RowSet rows;
};
PRC_VD_BAIXA_CONSIGNADO_PESQUISA_Result
PRC_VD_BAIXA_CONSIGNADO_PESQUISA(db::Database &db, const PRC_VD_BAIXA_CONSIGNADO_PESQUISA_Args &args);

struct PRC_VD_BAIXA_CONSIGNADO_BAIXA_CANCELA_Result {
    int returnValue = 0;
};
PRC_VD_BAIXA_CONSIGNADO_BAIXA_CANCELA_Result
PRC_VD_BAIXA_CONSIGNADO_BAIXA_CANCELA(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                      const QString &PBAIXADO, int PCODPEDCONSIG);

struct PRC_VD_BAIXA_CONSIGNADO_PESQUISA_PEDIDO_Result {
    int returnValue = 0;
    db::RowSet rows;
};
PRC_VD_BAIXA_CONSIGNADO_PESQUISA_PEDIDO_Result
PRC_VD_BAIXA_CONSIGNADO_PESQUISA_PEDIDO(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PCOD_PED);

struct FalhaBaixaConsignado {
    int codPed = 0;
    QString mensagem;
};

// Settles (modo "S": every item comes back, entry "E", "Devolução do pedido consignado: " +
// order) or cancels the settlement (modo "N": exit "S", "Cancelamento da devolução do pedido
// consignado: " + order) of each order in turn. Per order one transaction (a savepoint when
// the caller holds one): the settlement and a stock movement of every item of the branch go
// through together or not at all. Returns the orders that failed, with the error, in order.
QList<FalhaBaixaConsignado> BaixaPedidosConsignados(db::Database &db, int empresa, int filial,
                                                    const QString &modo, const QList<int> &pedidos,
                                                    const QString &usuario);

} // namespace tarvo::commercial
