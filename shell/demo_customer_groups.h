#pragma once

// The demo company's retail network and economic group, each with two customers.

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

struct UsuarioDemo;

// Through the registers' rules; needs the demo customers saved. Throws on a refusal.
void PreencheGruposClientesDemonstracao(db::Database &db, const UsuarioDemo &who);

// The company's Genexis parameter row (layout version 10 for the versioned files) and a
// manufacturer enabled for the Genexis files. The parameter window comes later, so that row is
// written as it would.
void PreencheParametrosGenexisDemonstracao(db::Database &db, const UsuarioDemo &who);

} // namespace tarvo::shell
