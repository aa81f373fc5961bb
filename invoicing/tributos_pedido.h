#pragma once

// The tax services the order finalisations call: the fiscal treatment of a sale and the taxes of
// one order item (PV_PED_ITEM_IMPOSTO).

#include <QString>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::invoicing {

// The fiscal treatment of a sale from the movement type's fiscal treatments, by the branch's
// state (TDIVISAO.UF) against the customer's (`customerUf`, else TCLIENTES.UF). A basic type
// (TIPO_FISC not 1) gives COD_TRAT_FISC_EST in the same state, else COD_TRAT_FISC_FORA; an
// advanced one (TIPO_FISC 1) the branch's VD_TIPOMOVTOXNF row, column EST or FORA by the state
// and PF/SNEPP/ISENTO/PJ by the customer's kind (PESSOA_FJ 'F'; EPP_ME 'S'; IE blank or
// "ISENTO"; any other company). 0 with `mensagem` set when a setting is missing; a database
// error raises.
int RetornaTratamentoFiscalVenda(db::Database &db, int company, int customer, int branch,
                                 int movementType, const QString &customerUf, QString &mensagem);

// Computes and writes the taxes of one order item. False with `mensagem` when it cannot; until
// the tax calculation is written it always fails with "… ainda não disponível.".
bool GravaInfoFiscalItemPedido(db::Database &db, int fiscalTreatment, int branch, int product,
                               const QString &customerUf, int item, int order, int company,
                               int customer, const QString &eppMe, int movementType,
                               QString &mensagem);

} // namespace tarvo::invoicing
