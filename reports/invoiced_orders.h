#pragma once

// Invoiced orders: the finalised orders (SITUACAO 'F') of one branch with their live items,
// read from VW_ERP_RELPEDFAT by order or delivery date (both days whole), for one seller and
// one movement type when given (0: all), by order code and item.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

struct ParametrosPedidosFaturados {
    int COD_EMP = 0;
    int COD_DIV = 0;
    int COD_VEND = 0;   // 0: every seller
    int TIPO_MOVTO = 0; // 0: every movement type
    int tipoData = 0;   // 0 the order's date, 1 the delivery date
    QDate dtIni;
    QDate dtFim;
};

// The view's columns, one row per item.
db::RowSet ConsultaPedidosFaturados(db::Database &db, const ParametrosPedidosFaturados &p);

// The orders' values, each order once however many items it has.
double TotalPedidosFaturados(const db::RowSet &rows);


struct CabecalhoPedidosFaturados {
    QString filial;   // "Filial: " + the branch text
    QString periodo;  // "Período : " + initial + " a " + final
    QString vendedor; // "Vendedor: " + the seller text after its first "-"
    QString tipoMovimento;
};

// "[ Pedidos Faturados ]": each order's line, its items, a rule; "Total:" at the end.
report::Document DesenhaPedidosFaturados(const db::RowSet &rows,
                                         const CabecalhoPedidosFaturados &cab);

} // namespace tarvo::reports
