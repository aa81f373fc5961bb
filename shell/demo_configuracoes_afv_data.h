#pragma once

// The demo's commercial settings sent to the handhelds, saved through their rules: an ideal
// mix of the first customer and a free promotional one of the month, an active SAP
// integration suspension of the head office, a free adjustment index of price list A, the
// sales-history colour rule and a service sold with the first product.

#include "shell/demo_data.h"

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

// Throws on the first refusal or database error (the caller discards the database).
void PreencheConfiguracoesAfvDemonstracao(db::Database &db, const UsuarioDemo &who);

} // namespace tarvo::shell
