#pragma once

// The demo company's commercial allowance: the basic events and parameters, the finalised demo
// orders posted as their save posts them, and one manual credit typed in the statement.

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

struct UsuarioDemo;

// The manual credit's amount and observation.
inline constexpr double DemoCreditoVerba = 150.0;
inline constexpr char16_t DemoObsCreditoVerba[] = u"VERBA INICIAL DE DEMONSTRAÇÃO";

// Throws on the first refusal or database error (the caller discards the database). Needs the
// demo orders and salespeople, and the user's allowance rights.
void PreencheVerbaDemonstracao(db::Database &db, const UsuarioDemo &who);

} // namespace tarvo::shell
