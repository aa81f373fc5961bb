#pragma once

// The invoice configuration of each branch (NF_CFG_P): the row a branch without one starts
// with, the checks of the save in the window's order, and the save with its audit row.

#include "invoicing/trat_fisc_register.h"

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

// The branch's stored row, or a new one with MICRO_EMP, IMPCOMPACT_CABEC_1 and
// IMPCOMPACT_RODAPE "N"; an empty NF2X reads 0. `nova` tells which.
QVariantMap LeConfiguracaoNF(db::Database &db, int company, int branch, bool &nova);

// The checks of the save, in order; empty when the row may be saved. Items and instalments on
// the same line of the form (both above 0) are refused: the print would lose the items.
RecusaRegistro ValidaConfiguracaoNF(const QVariantMap &linha);

// Writes the row (an INSERT for a new one, one UPDATE of every column otherwise) and, after the
// commit, the audit row "GRAVAR". Throws the check's message. `lida` is the row as the window
// read it: a counter the releases and the MDF-e and distribution runs advance (NF, NF_SCAN,
// MDFE, ULT_NSU_DFE) that still holds what was read is not written back, so numbers given
// while the window was open are never given again; one typed anew is written.
void GravaConfiguracaoNF(db::Database &db, int company, int branch, QVariantMap linha, bool nova,
                         const QString &user, const QVariantMap &lida = {});

} // namespace tarvo::invoicing
