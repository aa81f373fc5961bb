/*
 * Runs the treasury cheque query for one customer of a company and copies its rows, in the order
 * returned, into a list that carries its own total and count.
 */
#include "receivables/cheques_cliente.h"

#include "framework/core/rounding.h"

namespace tarvo::receivables {

ChequesCliente ConsultaChequesCliente(db::Database &db, int empresa, int codCli,
                                      const QStringList &status)
{
    treasury::FiltroCheques f;
    f.company = empresa;
    f.codCli = codCli;
    f.status = status;
    ChequesCliente r;
    for (const treasury::ChequeLido &l : treasury::ConsultaCheques(db, f)) {
        ChequeCliente c;
        c.cmc7 = l.cmc7;
        c.codBan = l.codBan;
        c.agencia = l.agencia;
        c.contaCorrente = l.contaCorrente;
        c.numCheq = l.numCheq;
        c.valor = l.valor;
        c.dataPagto = l.dataPagto.startOfDay();
        c.status = l.status;
        c.nome = l.nome;
        c.cpf = l.cpf;
        // Rounding to cents on each addition keeps binary residue from building up: 0.10 + 0.20
        // gives the double nearest 0.30.
        r.total = ArredondaValor(r.total + c.valor, 2);
        r.linhas << c;
    }
    r.quantidade = int(r.linhas.size());
    return r;
}

} // namespace tarvo::receivables
