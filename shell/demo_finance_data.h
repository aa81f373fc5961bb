#pragma once

// The demo company's finance rows beyond sales, saved through the registers' own saves: two
// banks, a collection portfolio on the own boleto engine (Santander, the 400 layout) and the
// payment forms and document types the settlements name.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

struct UsuarioDemo;

// The demo's collection portfolio, which the boleto payment term names.
struct CarteiraDemo {
    QString banco;
    QString carteira;
};
inline constexpr char16_t DemoBoletoBank[] = u"033";
inline constexpr char16_t DemoBoletoWallet[] = u"101";

// The banks and the portfolio; throws on the first refusal or database error (the caller
// discards the database).
CarteiraDemo PreencheCobrancaDemonstracao(db::Database &db, const UsuarioDemo &who);

// The payment forms "DINHEIRO" and "BOLETO" and the document types NF, PD, DP and BT; throws as
// above.
void PreencheFinanceiroDemonstracao(db::Database &db, const UsuarioDemo &who);

// The cash book: the events "1.01" RECEBIMENTOS (credit) and "2.01" DESPESAS (debit), the cash
// box "CAIXA" and the bank account "BANCO", both open to the user and initialised at the end of
// last month; throws as above.
void PreencheCaixaDemonstracao(db::Database &db, const UsuarioDemo &who);

// A deposit of 100,00 from the cash box into the bank account (the box's entry and its mirror);
// throws as above.
void PreencheLancamentosCaixaDemonstracao(db::Database &db, const UsuarioDemo &who);

// A receivable title keyed by hand as a forecast: a "DP" of 300,00 to the first customer, in two
// instalments of 150,00 due in 30 and 60 days, through the titles' save; throws as above.
void PreencheTituloReceberDemonstracao(db::Database &db, const UsuarioDemo &who);
// The treasury: the company's cash flow periods and parameters, the current account
// 001/1234/56789-0 and a free cheque received from the first customer; throws as above.
void PreencheTesourariaDemonstracao(db::Database &db, const UsuarioDemo &who);

// The cheque movements: the return reason 11, a cheque deposited into the current account and
// one returned, yesterday, and yesterday's balance of the account; throws as above.
void PreencheMovimentoChequesDemonstracao(db::Database &db, const UsuarioDemo &who);
// The bank account "BANCO" reconciled by its statement files: Santander (033), agency 1234,
// account 130012345 (the boleto portfolio's), bound to receivables and payables, titles of
// series "1"; its boleto receipts ("NF" paid by "BOLETO") posted to it. Throws as above.
void PreencheConciliacaoBancoDemonstracao(db::Database &db, const UsuarioDemo &who);
inline constexpr char16_t DemoBancoAgencia[] = u"1234";
inline constexpr char16_t DemoBancoConta[] = u"130012345";
// The cash flow's periods through the treasury's period save: seven weeks from today planned,
// the seven weeks before today realised; throws on the first refusal.
void PreencheFluxoCaixaDemonstracao(db::Database &db, const UsuarioDemo &who);

} // namespace tarvo::shell

namespace tarvo::shell {

// The controller's registers through their rules: the result accounts 3 "DESPESAS" down to the
// analytic 3.1.1.01.0001 "ALUGUEL" and 3.1.1.01.0002 "ENERGIA ELETRICA", the cost centres 1
// "ADMINISTRATIVO" and 2 "COMERCIAL" and the standard history "PAGAMENTO DE DESPESAS DIVERSAS";
// throws as above.
void PreencheResultadoDemonstracao(db::Database &db, const UsuarioDemo &who);

} // namespace tarvo::shell
