#pragma once

// The tax services the order finalisations call: the fiscal treatment of a sale and the taxes of
// one order item (PV_PED_ITEM_IMPOSTO).

#include <QString>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::invoicing {

// The fiscal treatment of a sale from the movement type's fiscal treatments, by the branch's
// state against the customer's and the customer's kind. 0 with `mensagem` set when a setting is
// missing; a database error raises.
int RetornaTratamentoFiscalVenda(db::Database &db, int company, int customer, int branch,
                                 int movementType, const QString &customerUf, QString &mensagem);

// Computes and writes the taxes of one order item. False with `mensagem` when it cannot.
bool GravaInfoFiscalItemPedido(db::Database &db, int fiscalTreatment, int branch, int product,
                               const QString &customerUf, int item, int order, int company,
                               int customer, const QString &eppMe, int movementType,
                               QString &mensagem);

} // namespace tarvo::invoicing
