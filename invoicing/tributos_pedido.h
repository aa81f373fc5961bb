#pragma once

// The tax services the order finalisations call: the fiscal treatment of a sale and the taxes of
// one order item (PV_PED_ITEM_IMPOSTO).

#include "invoicing/sale_fiscal_treatment.h"

#include <QString>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::invoicing {

// Computes the IPI, own ICMS and ICMS-ST of one order item (already written to PV_PED_ITEM by
// the caller) and writes its PV_PED_ITEM_IMPOSTO row through PRC_ERP_INSERE_INFO_FISCAL, inside
// the caller's transaction. False with `mensagem` when the treatment or the product row cannot
// be read. Raises Error when the treatment has no row ("Configuração do Tratamento Fiscal
// Incorreta ! …") and when the row cannot be written, so the caller's save rolls back; any
// other failure (tax situation, a CFOP that is no number) also reaches the caller.
bool GravaInfoFiscalItemPedido(db::Database &db, int fiscalTreatment, int branch, int product,
                               const QString &customerUf, int item, int order, int company,
                               int customer, const QString &eppMe, int movementType,
                               QString &mensagem);

// Registers PRC_ERP_INSERE_INFO_FISCAL: inserts the item's PV_PED_ITEM_IMPOSTO row from its
// @P<column> parameters, or replaces the row the item already has.
void registerOrderItemTaxRoutine();

} // namespace tarvo::invoicing
