#pragma once

// The demo's sales-force commercial registers: bonus rules and fixed discounts on its first
// product, the allowance rule of price list A, its first branch suggesting terms by class, a
// blocking code and a payment term, saved through their rules.

#include "shell/demo_data.h"

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

void PreencheComercialAfvDemonstracao(db::Database &db, const UsuarioDemo &who);

} // namespace tarvo::shell
