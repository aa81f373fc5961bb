#pragma once

// The company's bank current accounts (TS_CONTACORRENTE): the register's save and delete. The
// code is table-wide (every company's accounts), drawn from a counter above the highest one.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

struct ContaCorrenteRegistro {
    int codEmp = 0;
    int codCc = 0; // 0: a new account
    int codFil = 0;
    QString codBan, agencia, contaCorrente;
};

// Checks in order ("Informe a Filial", "Informe o Banco", "Informe a Agência", "Informe a Conta
// Corrente"), a text longer than its column refused by name, then writes; returns the code.
int GravaContaCorrente(db::Database &db, const ContaCorrenteRegistro &conta);
// Refused while a cheque was deposited or scheduled into it ("Conta corrente utilizada em
// cheques. Exclusão não permitida!") or a daily balance names it ("Conta corrente possui saldo
// diário. Exclusão não permitida!").
void ExcluiContaCorrente(db::Database &db, int company, int codCc);

} // namespace tarvo::treasury
