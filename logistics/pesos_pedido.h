#pragma once

// The weights of an order or an invoice a load is planned with.

#include "framework/db/row_set.h"

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

struct SP_ERP_CONSULTA_PESO_LIQ_BRUTO_PEDIDO_NF_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    int PCOD_PED = 0;
    QString PESPECIE;
    QString PSERIE;
};

// One row PESO_LIQUIDO, PESO_BRUTO, PESO_CUBADO, each Σ QTD × the product's PESO_LIQ,
// PESO_BRUTO, PESO_CUBADO (null weights count as 0), at four decimals.
// - Species PESPECIE "PD": the items of company PCOD_EMP's order PCOD_PED that are not
//   cancelled (the order number is the company's, so branch and series do not narrow it).
// - Any other species: the items of the company's invoice numbered PCOD_PED in branch PCOD_FIL
//   and series PSERIE (both sides trimmed).
// A document without items, or missing, weighs 0.
db::RowSet SP_ERP_CONSULTA_PESO_LIQ_BRUTO_PEDIDO_NF(
    db::Database &db, const SP_ERP_CONSULTA_PESO_LIQ_BRUTO_PEDIDO_NF_Args &args);

struct SP_ERP_CONSPESOLIQ_E_BRUTO_POR_PEDIDO_OU_NF_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    int PCOD_PED = 0;
    QString PESPECIE;
    int PSERIE = 0;
};

// The same weights under the name the order prints call, with the series PSERIE a number.
db::RowSet SP_ERP_CONSPESOLIQ_E_BRUTO_POR_PEDIDO_OU_NF(
    db::Database &db, const SP_ERP_CONSPESOLIQ_E_BRUTO_POR_PEDIDO_OU_NF_Args &args);

struct PesosPedido {
    double PESO_LIQUIDO = 0;
    double PESO_BRUTO = 0;
    double PESO_CUBADO = 0;
};

// Runs SP_ERP_CONSULTA_PESO_LIQ_BRUTO_PEDIDO_NF with the texts trimmed. Database errors propagate.
PesosPedido ConsultaPesosPedido(db::Database &db, int company, int branch, int order,
                                const QString &species, const QString &series);

// The same through SP_ERP_CONSPESOLIQ_E_BRUTO_POR_PEDIDO_OU_NF.
PesosPedido ConsultaPesoLiqEBrutoPorPedidoOuNF(db::Database &db, int company, int branch,
                                               int order, const QString &species, int series);

} // namespace tarvo::logistics
