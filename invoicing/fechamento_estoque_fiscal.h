#pragma once

// The fiscal stock closing: the counted quantity of every branch of each changed product is
// posted as a fiscal setting movement ('F', fiscal balance) through the stock rules, all in one
// transaction: a movement that fails leaves none of the save's movements behind.

#include <QList>
#include <QString>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

// The closing grid's branch column: "Estoq.Fil " followed by the branch code.
QString NomeColunaEstoqueFilial(int branch);
// The whole number after the blank of a branch column's name ("Estoq.Fil 12" → 12).
int FilialDaColunaEstoque(const QString &columnName);

struct EstoqueFilialFechamento {
    int branch = 0;
    double carregado = 0; // as loaded: the history names it
    double contado = 0;   // as typed: the new fiscal balance
};

struct ProdutoFechamentoFiscal {
    int codProd = 0;
    QString unid;
    QList<EstoqueFilialFechamento> filiais; // every branch column, changed or not
};

// "Fechamento Fiscal por Inventário (Saldo Anterior ao Fechto : 1.234,500)".
QString HistoricoFechamentoFiscal(double carregado);

// One movement of the closing; the stock rules' MovimentaEstoque unless a caller passes another.
using MovimentoFechamentoFiscal =
    std::function<void(db::Database &db, int company, int branch, int product, const QString &unit,
                       double quantity, const QString &history, const QString &user)>;

// Posts every branch of every product given (the rows changed since loading), then commits.
// Any failure rolls the whole save back and reaches the caller.
void GravaFechamentoEstoqueFiscal(db::Database &db, int company, const QString &apelido,
                                  const QList<ProdutoFechamentoFiscal> &alterados,
                                  const MovimentoFechamentoFiscal &movimenta = {});

} // namespace tarvo::invoicing
