#pragma once

// The write-off of cheques the company issued from its own current accounts (EMITIDO "S") as
// the bank debits them: each cheque's DT_BAIXA and USUARIO_BAIXA, and with a holder one cash
// entry (or pair) per cheque, dated with its write-off date. All in one transaction, only on
// cheques still open; the branch chosen is the entries' and the closing's.

#include "treasury/movimentacao_cheques.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

struct ChequeEmitido {
    int chequeId = 0;
    QString numCheq, contaCorrente;
    double valor = 0;
    QDate dataPagto;
};

// The open issued cheques (DT_BAIXA null) of the company's branch drawn on that bank (three
// digits), agency and account.
QList<ChequeEmitido> ChequesEmitidosAbertos(db::Database &db, int company, int codFil,
                                            const QString &banco, const QString &agencia,
                                            const QString &conta);

struct BaixaChequeEmitido {
    int chequeId = 0;
    QDate dtBaixa;
};

struct BaixaEmitidos {
    int company = 0;
    int codFil = 0;
    QString usuario;  // the nickname written in USUARIO_BAIXA
    QString nomeUsuario; // the entries' USUARIO_CAD
    QList<BaixaChequeEmitido> baixas; // the cheques given a date
    std::optional<LancamentoCheques> caixa;
};

// The first refusal before anything is written, or empty: with a holder, one never initialised,
// a write-off date on or before its last closing (each cheque's own), no account.
QString RecusaBaixaEmitidos(db::Database &db, const BaixaEmitidos &b);

// Writes the dates and, with a holder, each cheque's entry (TIPO_INTEGRACAO 3, its amount and
// date). A cheque already written off or no longer the company's open issued cheque refuses the
// whole run: "Um ou mais cheques já foram baixados por outro usuário. Nada foi gravado.".
// Returns the number of cheques written off.
int BaixaChequesEmitidos(db::Database &db, const BaixaEmitidos &b);

} // namespace tarvo::treasury
