#pragma once

// The demo company's sales history for its sales reports: finalised orders of two sellers in
// each of the two months before the current one, written through the order writers, so the
// sales report, the statistics, the class, city and manufacturer reports and the ABC curve
// have rows to show.

#include "shell/demo_data.h"

namespace tarvo::shell {

// The orders the history writes, numbered before any order of the first day.
inline constexpr int DemoPedidosHistorico = 4;
// The orders of the order reports' rows (a cancelled and a consigned one), numbered after the
// history and before any order of the first day.
inline constexpr int DemoPedidosRelatorios = 2;
inline constexpr int DemoPedidosAntesDoDia = DemoPedidosHistorico + DemoPedidosRelatorios;

// After the customers, sellers, products and the sale movement type.
void PreencheHistoricoVendasDemonstracao(db::Database &db, const UsuarioDemo &who);

// Today's order report rows: an order cancelled through the cancellation, a visit without a
// sale and an order sent on consignment, each through its own rule; then the saved analysis
// below (after the second user).
void PreencheRelatoriosPedidosDemonstracao(db::Database &db, const UsuarioDemo &who);

// A saved sales analysis of the order items by seller and product, granted to the user and to
// the second user, through the analyses' rule.
void PreencheAnalisesVendasDemonstracao(db::Database &db, const UsuarioDemo &who);

} // namespace tarvo::shell
