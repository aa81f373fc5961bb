#pragma once

// The personnel demo: a position and a sector, two employees holding them (with their position
// change and salary adjustment), and a department-personnel employee with an expense type and a
// financial sheet entry, all saved through the personnel rules.

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

struct UsuarioDemo;

inline constexpr char16_t DemoCargoRH[] = u"VENDEDOR EXTERNO";
inline constexpr char16_t DemoSetorRH[] = u"COMERCIAL";
inline constexpr char16_t DemoColaboradoresRH[2][20] = {u"MARIA OLIVEIRA", u"JOSE SANTOS"};

// Throws on the first refusal or database error. Needs the user's personnel rights.
void PreencheRHDemonstracao(db::Database &db, const UsuarioDemo &who);

} // namespace tarvo::shell
