#pragma once

// The orders that hold a product: the open ones still to be invoiced, and those of a period
// by situation, of one product or of all.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

struct SP_ERP_CONSPEDIDOSABERTOSPORCOD_PROD_Args {
    int PCOD_EMP = 0;
    QString PCOD_PROD; // the item's product code, trimmed
    QString PHAB_EMPENHO;
    QString PEMPENHO;
    int PTIPO_MOVTO = 0; // 0: every movement type
};
// The company's orders not yet invoiced holding the product in an item not cancelled, one row
// per item, by date and order. Open is 'A', committed 'S' (for separation) or 'P' (in
// process). With PHAB_EMPENHO "S" and PEMPENHO "S" only the committed ones; otherwise open and
// committed. Columns DATA, DT_ENTREGA, COD_DIV, COD_PED, APELIDO_TIPO_MOVTO, COD_CLI,
// NOME_FANTASIA, QTD, VR_UNIT, VR_TOTAL, SITUACAO ("ABERTO", "EMPENHADO").
db::RowSet SP_ERP_CONSPEDIDOSABERTOSPORCOD_PROD(db::Database &db,
                                                const SP_ERP_CONSPEDIDOSABERTOSPORCOD_PROD_Args &a);

// The sum of QTD with four decimals exactly, whatever the number of rows.
double TotalQuantidadePedidosAbertos(const db::RowSet &rows);

struct SP_ERP_CONS_PEDIDOS_POR_PRODUTO_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;      // 0: every branch
    QString PTIPO_MOVTO;   // "(1,2)"; "(000)" every type
    int PCOD_PROD = 0;     // 0: every product
    QString PSITPED = QStringLiteral("T"); // "T" any, else the order's SITUACAO letter
    int PTIPO_DATA = 0;    // 0 order date, 1 delivery date
    QDate PDT_INI;
    QDate PDT_FIM;
};
// The company's orders of the period (both days whole; inverted dates give no row) with their
// items not cancelled, by product, date and order. Columns COD_PED, NF, DATA, DT_ENTREGA,
// NOME_FANTASIA, QTD, VR_UNIT, VR_TOTAL, COD_PROD, COD_PROD_EXIBE, DESCRICAO, PE_QTD, PE_UND
// (the product's packing), SITUACAO.
db::RowSet SP_ERP_CONS_PEDIDOS_POR_PRODUTO(db::Database &db,
                                           const SP_ERP_CONS_PEDIDOS_POR_PRODUTO_Args &a);

struct CabecalhoPedidosPorProduto {
    QString filial;
    QString periodo;
    QString tipoMovto;
};

// "Relação de Pedidos Emitidos por Produto": a group per product with its totals.
report::Document DesenhaPedidosPorProduto(const db::RowSet &rows,
                                          const CabecalhoPedidosPorProduto &cab);

} // namespace tarvo::reports
