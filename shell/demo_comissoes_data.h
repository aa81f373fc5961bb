#pragma once

// The demo company's commissions on settled receivables: a seller's titles keyed with their
// commission and settled today in cash through the receivables settlement, so the commission
// report on settlements has rows to print and mark; the seller's payment parameters (a customer
// whose open instalment is deducted, the supplier the commission title is owed to) for the
// commission payment assistant.

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

struct UsuarioDemo;

// The seller paid (the sales demo's third seller) and the supplier standing for her.
inline constexpr int DemoCommissionSeller = 3;
inline constexpr char16_t DemoCommissionSupplier[] = u"LUCIA REPRESENTACOES";
// Today's settled titles of one instalment with a commission, in title order: the instalment,
// the gross commission, the settlement's discount and interest. The report's net commission is
// gross - (discount + interest) x commission / instalment: 49,00 and 14,70, 63,70 in all.
struct ComissaoDemo {
    double parcela;
    double comissao;
    double desconto;
    double juros;
};
inline constexpr ComissaoDemo DemoSettledCommissions[] = {{1000.0, 50.0, 20.0, 0.0},
                                                          {300.0, 15.0, 0.0, 6.0}};
inline constexpr double DemoCommissionNet = 63.7;
// The payee customer's open instalment (a forecast) offered as a deduction.
inline constexpr double DemoCommissionDeduction = 25.0;

// Throws on the first refusal or database error (the caller discards the database). Needs the
// sellers, customers, suppliers' city and terms, and the "DINHEIRO" payment form.
void PreencheComissoesDemonstracao(db::Database &db, const UsuarioDemo &who);

} // namespace tarvo::shell
