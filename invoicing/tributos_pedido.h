#pragma once

// The tax services the order finalisations call: the fiscal treatment of a sale and the taxes of
// one order item (PV_PED_ITEM_IMPOSTO).

#include "invoicing/sale_fiscal_treatment.h"

#include <QString>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::invoicing {

// Computes and writes the taxes of one order item. False with `mensagem` when it cannot; until
// the tax calculation is written it always fails with "… ainda não disponível.".
bool GravaInfoFiscalItemPedido(db::Database &db, int fiscalTreatment, int branch, int product,
                               const QString &customerUf, int item, int order, int company,
                               int customer, const QString &eppMe, int movementType,
                               QString &mensagem);

} // namespace tarvo::invoicing
