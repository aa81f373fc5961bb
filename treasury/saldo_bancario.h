#pragma once

// The daily bank balances (TS_SALDOBANCARIO): the available balance of a current account on a
// day, as the clerk reads it from the bank statement; one per company, branch, account and date.

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

struct SaldoBancario {
    int codEmp = 0;
    int codFil = 0;
    int codCc = 0;
    QDate dtSaldo;
    std::optional<double> sldDispon; // none: left blank
};

// Writes a new balance (`original` none) or changes the one `original` names (its branch, date
// and balance). Refusals: "Informe a data do saldo", "Informe o saldo do dia", and a second
// balance of the account on that date "Já existe saldo cadastrado para esta conta corrente nesta
// data.".
void GravaSaldoBancario(db::Database &db, const SaldoBancario &saldo,
                        const std::optional<SaldoBancario> &original = std::nullopt);
void ExcluiSaldoBancario(db::Database &db, const SaldoBancario &saldo);

// The account's balances by date.
QList<SaldoBancario> SaldosDaConta(db::Database &db, int company, int codFil, int codCc);

struct SaldoPesquisado {
    SaldoBancario saldo;
    QString codBan;
};
// The company's branch's balances from `ini` to `fim`, both days whole, with their account's
// bank, by date and account.
QList<SaldoPesquisado> PesquisaSaldos(db::Database &db, int company, int codFil, const QDate &ini,
                                      const QDate &fim);

} // namespace tarvo::treasury
