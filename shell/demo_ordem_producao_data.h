#pragma once

// The demo company's production plan, generated from the demo sales plan, and an open
// production order of its products, each through the production rules.

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

struct UsuarioDemo;

inline constexpr const char16_t *DemoOrdemProducao = u"ORDEM DE PRODUCAO DEMO";

// Throws on the first refusal or database error (the caller discards the database). Needs the
// demo production registers and sales plan, and the user's PCP rights.
void PreencheOrdemProducaoDemonstracao(db::Database &db, const UsuarioDemo &who);

} // namespace tarvo::shell
