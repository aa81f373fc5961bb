#pragma once

// The demo company's retail network and economic group, each with two customers.

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

struct UsuarioDemo;

// Through the registers' rules; needs the demo customers saved. Throws on a refusal.
void PreencheGruposClientesDemonstracao(db::Database &db, const UsuarioDemo &who);

} // namespace tarvo::shell
