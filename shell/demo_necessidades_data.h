#pragma once

// The demo company's production needs: hours and direct labour at each post for the plan's
// parameter, and the demo plan's needs generated, each through the production rules.

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

struct UsuarioDemo;

inline constexpr double DemoHorasPosto = 40;
inline constexpr const char16_t *DemoMaoObra = u"OPERADOR DE PRODUÇÃO";

// Throws on the first refusal or database error. Needs the demo production plan.
void PreencheNecessidadesDemonstracao(db::Database &db, const UsuarioDemo &who);

} // namespace tarvo::shell
