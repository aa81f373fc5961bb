#pragma once

// The demo company's cost chain: the five system cost appropriations and the formation of the
// administrative expenses over the demo result accounts.

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

struct UsuarioDemo;

// Throws on the first refusal or database error. Needs the demo result accounts.
void PreencheCustosDemonstracao(db::Database &db, const UsuarioDemo &who);

} // namespace tarvo::shell
