#pragma once

// The cheques a customer gave for receivable titles of the company, by status.

#include "treasury/cheques.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

struct ChequeCliente {
    QString cmc7, codBan, agencia, contaCorrente, numCheq, status, nome, cpf;
    double valor = 0;
    QDateTime dataPagto;
};

// '0' "DISPONÍVEL" … '4' "DEVOLVIDO"; any other "INDEFINIDO".
using treasury::DescricaoStatusCheque;

struct ChequesCliente {
    QList<ChequeCliente> linhas;
    double total = 0;
    int quantidade = 0;
};

// Cheques linked to titles (the treasury's cheque reader) of the customer in the company, by payment date. `status`: the
// ticked codes; empty lists the cheques whose status is none of '0'–'4'. The total and count
// are of the rows listed.
ChequesCliente ConsultaChequesCliente(db::Database &db, int empresa, int codCli,
                                      const QStringList &status);

} // namespace tarvo::receivables
