#pragma once

// The demo company's purchasing people, saved through the buyers' and authorisers' register
// save: the administrator is both its buyer and its authoriser, with limits, so a purchase order
// can be issued and approved on the first day. Their password is the administrator's, the one
// chosen at the first start (purchasing asks it again when an order is approved).

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

struct UsuarioDemo;

// The buyer's limits and the authoriser's approval limit.
inline constexpr double DemoAlcadaPedido = 50000.0;
inline constexpr double DemoAlcadaMes = 200000.0;
inline constexpr double DemoAlcadaAprovacao = 50000.0;

// Throws on the first refusal or database error (the caller discards the database). Needs the
// session's company set (the register's datasets read it).
void PreencheComprasDemonstracao(db::Database &db, const UsuarioDemo &who, const QString &senha);

} // namespace tarvo::shell
