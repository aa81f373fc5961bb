#pragma once

// The demo company's production registers: a parameter set, two work posts, the products they
// make, a two-level product tree and a sales plan, each through its register's save.

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

struct UsuarioDemo;

// The demo tree's products: the chocolate drink is made of milk powder and sugar, the milk
// powder of water and sugar.
inline constexpr const char16_t *DemoProdutoAcabadoPcp = u"ACHOCOLATADO DEMO 400G";
inline constexpr const char16_t *DemoProdutoIntermediarioPcp = u"LEITE EM PO DEMO 400G";

// Throws on the first refusal or database error (the caller discards the database). Needs the
// demo products and the user's PCP rights.
void PreencheProducaoDemonstracao(db::Database &db, const UsuarioDemo &who);

} // namespace tarvo::shell
