#pragma once

// Cancelled orders: the cancelled items of orders not open, one row each, and the orders
// cancelled as a whole that have no cancelled item, one row with empty item columns. Of the
// company, the branch when given (0: all), the sellers of the list (code 0 alone: all), a
// supervisor's own sellers when the user sees by supervisor, and the period by order date,
// delivery date or the cancellation stamp (both days whole: >= start and < the day after).
// By order code for a chosen seller list, else by seller name and order.

#include "framework/app/sql_filters.h"
#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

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

// The totals of the orders the cancelled-orders list shows, each order once: TOTAL_LIQ the
// sum of their net values (VR_PEDIDO), TOTAL_BRUTO the net value plus the order's discount
// (VR_DESC). One row; both 0 when no order is listed. PCOD_VEND is the seller check list's
// text ("000-TODOS" alone: every seller); PTIPO_DATA as ParametrosPedidosCancelados::tipoData.
struct SP_ERP_CONSTOTALPEDCAN_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    QString PCOD_VEND;
    int PTIPO_DATA = 0;
    QString PHAB_VIS_SUP;
    int PCOD_USER = 0;
};
db::RowSet SP_ERP_CONSTOTALPEDCAN(db::Database &db, const SP_ERP_CONSTOTALPEDCAN_Args &a);

// The report's parameters: "Filial" the branch text without its code, "Vendedor" the seller
// list text, the pickers' dates, and the two totals as "#,###,##0.00".
struct ParametrosRelPedCan {
    QString Filial;
    QString Vendedor;
    QString DatIni;
    QString DatFim;
    QString PESO_LIQ;
    QString PESO_BRUTO;
};

// "rptPedCan": a line per row (order, dates, customer, seller, whole-cancelled flag and
// reason, then the item's product, reason and quantity when the row is an item), the totals
// at the end.
report::Document DesenhaPedidosCancelados(const db::RowSet &rows, const ParametrosRelPedCan &p);

// The orders of the company cancelled as a whole (SITUACAO 'C') whose cancellation stamp falls
// in the period (both days whole), of the branch when given (0: all), by the user who cancelled
// them: PUSUARIO empty or "TODOS" takes every user, "NÃO DEFINIDO" the orders without one,
// else the one whose name it is. PORDEM 1 by
// user, stamp and order; 2 by stamp and order. Dates are taken as sent, inverted ones give no row.
struct SP_ERP_CONS_PD_CANC_POR_USUARIO_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    QString PUSUARIO;
    int PORDEM = 1;
};
// Columns USUARIO_CANCEL, DATA_HORA_CANCEL, MOTIVO_CANCEL, DATA, DT_ENTREGA, COD_PED, COD_CLI,
// NOME_FANTASIA, RAZAO_SOCIAL.
db::RowSet SP_ERP_CONS_PD_CANC_POR_USUARIO(db::Database &db,
                                           const SP_ERP_CONS_PD_CANC_POR_USUARIO_Args &a);

struct CabecalhoCanceladosPorUsuario {
    QString filial;  // the branch combo's text
    QString usuario; // the user combo's text
    QString dtIni;
    QString dtFim;
    bool umUsuario = false; // one user chosen: no general total / no user in the header
};

// "Pedidos Cancelados por Usuário": by user (porData false) a group per user with its count
// and a general count for all users; by cancellation date one line per order with the user
// last and the count at the end.
report::Document DesenhaCanceladosPorUsuario(const db::RowSet &rows,
                                             const CabecalhoCanceladosPorUsuario &cab,
                                             bool porData);

} // namespace tarvo::reports
