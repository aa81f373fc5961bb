#pragma once

// The demo company's payables: the cleaning supplier owes-to list holds two open titles typed
// with no number of their own, numbered and saved through the payables rules, for the title
// lookups and the settlement to find; and an expense group with two accounts.

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

struct UsuarioDemo;

// The supplier of the demo's open payables (its trade name) and their totals, in order.
inline constexpr char16_t DemoPayablesSupplier[] = u"LIMPEZA AZUL";
inline constexpr double DemoPayableTotals[] = {450.0, 1200.0};

// Throws on the first refusal or database error (the caller discards the database). Needs the
// demo suppliers saved.
void PreenchePagarDemonstracao(db::Database &db, const UsuarioDemo &who);

// The expense account whose monthly bill the demo keys as a title in the entry window's module
// and saves through its rules, the bill's number (typed as the title's: the key of a title does
// not hold its flag, so a number of the expense sequence could be a supplier's stock entry's
// under the same code) and its total.
inline constexpr char16_t DemoExpenseTitleAccount[] = u"ENERGIA ELETRICA";
inline constexpr int DemoExpenseTitleNumber = 470215;
inline constexpr double DemoExpenseTitleTotal = 389.9;
// Needs PreenchePagarDemonstracao's accounts.
void PreencheTituloDespesaDemonstracao(db::Database &db, const UsuarioDemo &who);
// A third title of the supplier, of DemoSettledPayable, paid in full today through the settlement
// session: in cash ("DINHEIRO") from the bank account "BANCO" under the payments event "2.01".
// Needs the cash holders and events (PreencheCaixaDemonstracao).
inline constexpr double DemoSettledPayable = 80.0;
void PreencheBaixaPagarDemonstracao(db::Database &db, const UsuarioDemo &who);

} // namespace tarvo::shell
