#pragma once

// The fiscal treatment (NF_TRAT_FISC) a sale is invoiced under: from the order's sales movement
// type, whether the customer is in the selling branch's state and, for an "Avançado" movement
// type, the kind of customer.

#include <QString>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::invoicing {

// What the choice came to: the treatment code, or 0 with the reason and its message kind.
struct EscolhaTratamentoFiscal {
    int codigo = 0;
    QString mensagem;
    QString tipo; // "E" or "I"
};

// Chooses without showing anything. The sale is outside the state when the branch's UF
// (TDIVISAO) differs from `customerUf`, compared exactly ("sp" is not "SP"). A basic movement
// type (TIPO_FISC 0, or no row) gives COD_TRAT_FISC_EST or _FORA; an advanced one the column of
// its VD_TIPOMOVTOXNF row for the branch that the customer's PESSOA_FJ, EPP_ME, IE and MEI pick.
// A database error raises.
EscolhaTratamentoFiscal EscolheTratamentoFiscalVenda(db::Database &db, int company, int customer,
                                                     int branch, int movementType,
                                                     const QString &customerUf);

// The same choice with the scope already judged by the caller (another branch may issue the
// invoice than the one whose VD_TIPOMOVTOXNF row is read).
EscolhaTratamentoFiscal EscolheTratamentoFiscalVendaNoEscopo(db::Database &db, int company,
                                                             int customer, int branch,
                                                             int movementType, bool inState);

// The treatment to use; 0 after showing why (MensagemSistema with the choice's kind).
int RetornaTratamentoFiscalVenda(db::Database &db, int company, int customer, int branch,
                                 int movementType, const QString &customerUf);

// The same choice for callers that gather their refusals as text: 0 with `mensagem` set, and no
// message box.
int RetornaTratamentoFiscalVenda(db::Database &db, int company, int customer, int branch,
                                 int movementType, const QString &customerUf, QString &mensagem);

} // namespace tarvo::invoicing
