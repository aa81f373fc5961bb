#pragma once

// The customer's order movements in a date range.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

struct MovimentoCliente {
    int codEmp = 0, codDiv = 0, codPed = 0;
    QDateTime data, dtEntrega;
    double vrPedido = 0;
    QString situacao, tipoMovto, codPagto, habFinanceiro;
};

// Orders of the customer in the company placed from `inicio` to `fim` (branch 0: every one), by
// date: the situation as text ("CANCELADO" for 'C'), the movement type's nickname and whether it
// moves receivables (HAB_FINANCEIRO), the payment term as "<code> - <description>".
QList<MovimentoCliente> PRC_ERP_MOVIMENTACAO_CLIENTE(db::Database &db, int empresa, int codDiv,
                                                     int codCli, const QDate &inicio,
                                                     const QDate &fim);

} // namespace tarvo::receivables
