#pragma once

// The demo company's second user: a sales clerk with an outgoing mail account whose password
// is sealed, saved through the user register's rules.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

struct UsuarioDemo;

// The second user's name and mail account.
inline constexpr char16_t DemoSecondUserName[] = u"VENDAS DEMO";
inline constexpr char16_t DemoSecondUserEmail[] = u"vendas@demonstracao.local";

// Saved by `who`, who must hold the administrator right; `senha` is the new user's login
// password. Throws on the refusal (the caller discards the database).
void PreencheUsuariosDemonstracao(db::Database &db, const UsuarioDemo &who, const QString &senha);

} // namespace tarvo::shell
