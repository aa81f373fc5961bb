#pragma once

// The demo company's storage units: the second branch labels by storage unit, and a lot of it
// unloaded through the conference rules has its storage unit, one unit label saved through the
// storage-unit label rules and the unit put away at a registered address.

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

struct UsuarioDemo;

// The demo storage unit's supplier invoice and its address.
inline constexpr int DemoNotaUnidadesCodeBar = 4410;
inline constexpr const char16_t *DemoEnderecoUnidadeCodeBar = u"A-01-02";

// Throws on the first refusal or database error (the caller discards the database). Needs the
// demo parameters, addresses and suppliers.
void PreencheUnidadesDemonstracao(db::Database &db, const UsuarioDemo &who);

} // namespace tarvo::shell
