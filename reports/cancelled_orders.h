#pragma once

// Cancelled orders: the cancelled items of orders not open, one row each, and the orders
// cancelled as a whole that have no cancelled item, one row with empty item columns. Of the
// company, the branch when given (0: all), the sellers of the list (code 0 alone: all), a
// supervisor's own sellers when the user sees by supervisor, and the period by order date,
// delivery date or the cancellation stamp (both days whole: >= start and < the day after).
// By order code for a chosen seller list, else by seller name and order.

#include "framework/app/sql_filters.h"
#include "framework/db/row_set.h"

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

struct ParametrosPedidosCancelados {
    int COD_EMP = 0;
    int COD_FIL = 0;
    app::InListFilter vendedores;
    int tipoData = 0; // 0 DATA, 1 DT_ENTREGA, 2 DATA_HORA_CANCEL
    QDate dtIni;
    QDate dtFim;
    QString HABVISSUPER;
    int COD_USER = 0;
};

// Columns COD_PED, DATA, NOME_FANTASIA, DT_ENTREGA, NOME, SITUACAO ("S" for an order cancelled
// as a whole), MOTIVO_CANCEL, DESCRICAO, CANCELADO, MOTIVO_DIVERGENCIA, QTD_SOLIC, COD_EMP,
// COD_VEND.
db::RowSet ConsultaPedidosCancelados(db::Database &db, const ParametrosPedidosCancelados &p);

} // namespace tarvo::reports
