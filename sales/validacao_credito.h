#pragma once

// The customer's credit rule (sp_ERP_ValidarCredito) and the title lists that explain a
// refusal.
//
// Rule: a customer of the company whose FLAG is 'S' (credit-controlled) is refused when
// - its overdue instalments (open titles' unpaid instalments due before the server date, plus
//   returned cheques, STATUS 4, when CR_PARAMETROS.DT_LIQ_REGRA_CREDITO is non-zero) reach
//   CLIQTDTITVCDBLQ, when that number is above 0;
// - its open instalments not yet due (plus cheques in STATUS 0 or 3 under the same parameter)
//   reach CLIQTDTITABEBLQ, when that number is above 0;
// - the sum of both lists plus the order's value exceeds CLIVLRLIMCRD (above 0) while
//   CLIDATVLDLIMCRD is null or not before the server date; an expired limit is not checked.
// Any other customer (FLAG not 'S', or no such customer) passes. Amounts compare in cents.

#include <QDateTime>
#include <QString>

#include <functional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::sales {

// A business refusal comes back here; a failed read is thrown (db::DbError), never a reason.
struct ResultadoCredito {
    bool aprovado = true;
    QString motivo;
};

ResultadoCredito ValidaCredito(db::Database &db, int company, int customer, double valorPedido);
// The same at a given time (the server's, as FN_VALIDACREDITO is given it).
ResultadoCredito ValidaCredito(db::Database &db, int company, int customer, double valorPedido,
                               const QDateTime &hoje);

// The rule as the save of an order decides it: inside the save's transaction, with the
// customer's row (TCLIENTES) locked through db::lockRows until that transaction ends, so the
// open total it reads cannot grow under another desk before this order's receivable is written:
// two desks never approve more than the limit between them. Throws outside a transaction.
ResultadoCredito ValidaCreditoNaTransacao(db::Database &db, int company, int customer,
                                          double valorPedido);

// SP_ERP_VALIDARCREDITO: the rule above for customer PCOD_CLI of company PCOD_EMP and an order
// of PVR_PEDIDO: PAPROVADO 'S' or 'N', PMOTIVO the reason of a refusal.
struct SP_ERP_VALIDARCREDITO_Result {
    QString PAPROVADO;
    QString PMOTIVO;
};
SP_ERP_VALIDARCREDITO_Result SP_ERP_VALIDARCREDITO(db::Database &db, int PCOD_EMP, int PCOD_CLI,
                                                   double PVR_PEDIDO);

// The credit routine an order check runs: SP_ERP_VALIDARCREDITO unless a test gives its own.
using RotinaValidacaoCredito =
    std::function<SP_ERP_VALIDARCREDITO_Result(db::Database &, int, int, double)>;

// Runs the credit routine for the order; only 'N' refuses. Errors propagate.
ResultadoCredito ExecutaValidacaoCredito(db::Database &db, int company, int customer,
                                         double valorPedido,
                                         const RotinaValidacaoCredito &rotina = SP_ERP_VALIDARCREDITO);

// True when CR_PARAMETROS.DT_LIQ_REGRA_CREDITO is non-zero: cheques join the title lists.
bool ChequesRegraCredito(db::Database &db);

// Opens the customer's overdue and open lists (TITULO, TIPO, DATA, DT_VECTO, VR_PAR,
// CLIQTDTITVCDBLQ, CLIQTDTITABEBLQ), as the rule counts them. Throws when a list fails.
void AbreTitulosCliente(db::Dataset &vencidos, db::Dataset &abertos, int company, int customer);

// The server function FN_VALIDACREDITO(company, customer, order value, time) inside SQL: 'S'
// when the rule above refuses the customer, else 'N'; the same rule on both engines. It runs
// once per listed order, so on SQLite a customer's figures are read once while the database
// stays unchanged.
void registerValidacaoCreditoFunction();

// Registers FN_VALIDACREDITO (again: replaces it).
void registerValidacaoCreditoRoutines();

} // namespace tarvo::sales

namespace tarvo::sales {

// What the credit rule reads of a customer, whatever its FLAG: the thresholds and limit of
// TCLIENTES and the overdue and open lists (count and sum in cents) at the given time.
struct FigurasCredito {
    bool cliente = false; // the customer exists
    int blqVencidos = 0;  // CLIQTDTITVCDBLQ
    int blqAbertos = 0;   // CLIQTDTITABEBLQ
    qint64 limite = 0;    // CLIVLRLIMCRD, cents
    int qtdVencidos = 0;
    qint64 totalVencidos = 0;
    int qtdAbertos = 0;
    qint64 totalAbertos = 0;
};
FigurasCredito LeFigurasCredito(db::Database &db, int company, int customer,
                                const QDateTime &hoje);

} // namespace tarvo::sales
