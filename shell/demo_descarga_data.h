#pragma once

// The demo company's unloading: a second lot of a supplier's invoice being unloaded, a product
// added by hand with one weighing through the conference rules,
// and an open count of the first branch through the inventory rules, so the crew, conference
// and inventory windows have something on the first day.

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

struct UsuarioDemo;

// The demo unloading's supplier invoice, and the first weighing it records.
inline constexpr int DemoNotaDescargaCodeBar = 4402;
inline constexpr double DemoQtdDescargaCodeBar = 40.0;
inline constexpr double DemoPesoDescargaCodeBar = 204.0;

// Throws on the first refusal or database error (the caller discards the database). Needs the
// demo lot of PreencheCodeBarDemonstracao.
void PreencheDescargaDemonstracao(db::Database &db, const UsuarioDemo &who);

} // namespace tarvo::shell
