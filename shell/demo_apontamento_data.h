#pragma once

// The demo company's production record of the plan's finished product at its post, saved open
// through the record rules (its stock not moved yet).

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

struct UsuarioDemo;

inline constexpr int DemoApontamentoQtd = 10;

// Throws on the first refusal or database error. Needs the demo production plan.
void PreencheApontamentoDemonstracao(db::Database &db, const UsuarioDemo &who);

} // namespace tarvo::shell
