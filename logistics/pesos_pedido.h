#pragma once

// The weights of an order or an invoice a load is planned with.
//
// Server routine SP_ERP_CONSULTA_PESO_LIQ_BRUTO_PEDIDO_NF (@PCOD_EMP, @PCOD_FIL, @PCOD_PED,
// @PESPECIE, @PSERIE): one row PESO_LIQUIDO, PESO_BRUTO, PESO_CUBADO, each Σ QTD × the product's
// PESO_LIQ, PESO_BRUTO, PESO_CUBADO (null weights count as 0), at four decimals.
// - Species "PD": the items of the company's order @PCOD_PED that are not cancelled (the order
//   number is the company's, so branch and series do not narrow it).
// - Any other species: the items of the company's invoice numbered @PCOD_PED in branch @PCOD_FIL
//   and series @PSERIE (both sides trimmed).
// A document without items, or missing, weighs 0.
// SP_ERP_CONSPESOLIQ_E_BRUTO_POR_PEDIDO_OU_NF is the same routine with @PSERIE a number.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

struct PesosPedido {
    double PESO_LIQUIDO = 0;
    double PESO_BRUTO = 0;
    double PESO_CUBADO = 0;
};

// Runs the routine with the texts trimmed. Database errors propagate.
PesosPedido ConsultaPesosPedido(db::Database &db, int company, int branch, int order,
                                const QString &species, const QString &series);

// The same through SP_ERP_CONSPESOLIQ_E_BRUTO_POR_PEDIDO_OU_NF.
PesosPedido ConsultaPesoLiqEBrutoPorPedidoOuNF(db::Database &db, int company, int branch,
                                               int order, const QString &species, int series);

void registerPesosPedidoRoutines();

} // namespace tarvo::logistics
