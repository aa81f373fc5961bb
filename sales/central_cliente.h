#pragma once

// The customer central's figures: the two server routines that select a customer's visits
// around a base date (the purchases per order and the product curve), and what the window
// computes over their rows (the variation per product, the average per order and the change
// between the two periods).
//
// A visit is a finalised order (SITUACAO 'F') of the customer in the company, of the branch
// when one is given (0: every branch). Before the base date: the last N orders dated before
// it; after: the first N dated on it or later. Cancelled items do not count. The purchases
// may also be limited to one movement type (0: every type).

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

enum class PeriodoCentral { Ultimas = 0, Proximas = 1 };

struct FiltroCentralCliente {
    int empresa = 0;
    int filial = 0; // 0: every branch
    int cliente = 0;
    QDate dataBase;
    int qtdFrequencia = 3;
    int tipoMovto = 0; // purchases only; 0: every movement type
};

// Visits count as the field gives it: empty or 0 becomes 3, the rest kept within 3 to 15.
int QuantidadeFrequencia(const QString &texto);

// Calls SP_ERP_CURVA_ABC_CENTRALCLIENTE: COD_PROD, DESCRICAO, PRECO_MEDIO, TOTAL_QTD,
// TOTAL_PESO, TOTAL_MONETARIO, highest value first.
db::RowSet AbreCurvaABC(db::Database &db, const FiltroCentralCliente &filtro,
                        PeriodoCentral periodo);
// Calls SP_ERP_COMPRA_TOTAL_CENTRALCLIENTE: TOTAL_PESO, TOTAL_MONETARIO, DATA, COD_PED, CPG,
// APELIDO_TIPO_MOVTO, one row per visit in date order.
db::RowSet AbreCompraTotal(db::Database &db, const FiltroCentralCliente &filtro,
                           PeriodoCentral periodo);

// Adds VAR_TOTAL_MONETARIO and VAR_TOTAL_QTD to the curve after the base date: the change in
// percent of each product against the curve before it; 100 for a product not bought before,
// or bought before with a zero total.
void CalculaVariacoes(const db::RowSet &antes, db::RowSet &depois);

// Sum of TOTAL_MONETARIO over the number of orders, 2 decimals; 0 with no orders.
double MediaComprasPorPedido(const db::RowSet &compras);

struct ComparacaoMedias {
    double variacao = 0.0; // percent, 2 decimals; 0 when there is no average before
    QString palavra;       // " Acréscimo" or "Decréscimo"
};
ComparacaoMedias ComparaMedias(double mediaAntes, double mediaDepois);

// Points per chart page, and the pages a chart of `pontos` points takes (at least 1).
constexpr int PontosPorPaginaGrafico = 15;
int PaginasGrafico(int pontos);

// The two routines' fields: company PCOD_EMP, branch PCOD_DIV (0: every branch), customer
// PCOD_CLI, base date PDATA_BASE ("yyyy-MM-dd", refused when not a date), PTIPO (0 the visits
// before it, 1 those after), PQTD_FREQ visits (below 0 counts as 0); the purchases also a
// movement type PTIPO_MOVTO (0: every type).
struct SP_ERP_CURVA_ABC_CENTRALCLIENTE_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_CLI = 0;
    QString PDATA_BASE;
    int PTIPO = 0;
    int PQTD_FREQ = 0;
};
// SP_ERP_CURVA_ABC_CENTRALCLIENTE: COD_PROD, DESCRICAO, PRECO_MEDIO, TOTAL_QTD, TOTAL_PESO,
// TOTAL_MONETARIO of the period's visits, highest value first (equal values by product code).
db::RowSet SP_ERP_CURVA_ABC_CENTRALCLIENTE(db::Database &db,
                                           const SP_ERP_CURVA_ABC_CENTRALCLIENTE_Args &args);
struct SP_ERP_COMPRA_TOTAL_CENTRALCLIENTE_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_CLI = 0;
    QString PDATA_BASE;
    int PTIPO = 0;
    int PQTD_FREQ = 0;
    int PTIPO_MOVTO = 0;
};
// SP_ERP_COMPRA_TOTAL_CENTRALCLIENTE: TOTAL_PESO, TOTAL_MONETARIO, DATA, COD_PED, CPG,
// APELIDO_TIPO_MOVTO, one row per visit of the period in date order.
db::RowSet SP_ERP_COMPRA_TOTAL_CENTRALCLIENTE(db::Database &db,
                                              const SP_ERP_COMPRA_TOTAL_CENTRALCLIENTE_Args &args);

} // namespace tarvo::sales
