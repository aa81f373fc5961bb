#pragma once

// Branch-transfer orders: goods moved from one branch to another travel under an invoice issued
// from a sales order. GeraPedidoTransferenciaFiliais creates that order, finalised ('F', counting
// as no sale: AUTORIZACAO "SEMGERVDA") for the customer that stands for the destination branch,
// with the stock leaving the origin branch at once; CancelaPedidoTransferencia cancels it when
// the transfer's invoice number is voided, with an audit row.
//
// Both run inside the caller's transaction when one is open (their own otherwise) and show no
// messages: false comes with the text of the failing step. A failure undoes what the routine
// wrote (a savepoint inside the caller's transaction) and never ends a transaction it did not
// begin.

#include <QDate>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// One product of the transfer.
struct ItemTransferencia {
    int COD_PROD = 0;
    QString UNID;
    double QTD = 0;
    double VR_UNIT = 0;
    double PE_QTD = 0;
    QString PE_UNID;
    double FATOR = 0;
    QString FATORUN;
};

// Creates the order of `company` at the origin `branch` for `customer` (its seller VENDEDOR and
// payment term CPG), movement type `movementType`, dated `date` and due `date` plus the term's
// INTERVALO days; its delivery address is the customer's default one ('E', 'S') when it has one;
// one item per transfer row in their order, each moving its quantity out of the origin branch's
// stock. On true `pedido` holds the new order's number.
bool GeraPedidoTransferenciaFiliais(db::Database &db, int company, int branch, int customer,
                                    int movementType, const QDate &date, QString &mensagem,
                                    int &pedido, const QList<ItemTransferencia> &itens);

// Cancels the company's order `order` of branch `branch` because the invoice of transfer
// `transferencia` was voided: situation 'C', the current user's nickname, the server's date and
// time, the reason "NF ref. à Transf. <n> foi inutilizada.", then the audit row "CANCELADO"
// under the current user's name.
bool CancelaPedidoTransferencia(db::Database &db, int company, int transferencia, int branch,
                                int order, QString &mensagem);

} // namespace tarvo::sales
