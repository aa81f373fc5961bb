#pragma once

// The demo company's warehouse receiving: a lot received from a supplier's invoice through the
// lot rules, its item as the unloading conference leaves it (counted and finished), and a
// default unit-label layout through the layouts' save, so the receiving window's labels can be
// issued and printed on the first day.

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

struct UsuarioDemo;

// The demo lot's supplier invoice and what its item counted.
inline constexpr int DemoNotaLoteCodeBar = 4401;
inline constexpr double DemoQtdLoteCodeBar = 20.0;

// Throws on the first refusal or database error (the caller discards the database). Needs the
// first branch's bar-code parameters saved.
void PreencheCodeBarDemonstracao(db::Database &db, const UsuarioDemo &who);

} // namespace tarvo::shell
