#pragma once

// The two text listings of the purchasing menu, each of the current company only: the
// quotations of a period with their status letter ("Posição das Cotações") and the open
// purchase orders, optionally with their lines ("Pedidos em aberto"). Millimetres from the
// sheet's corner, DejaVu Sans Mono 10 pt, 62 lines a page under a repeated header, and
// "Total de Registros: " with the number of lines printed.

#include "framework/report/page_model.h"

#include <QDate>

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

inline constexpr int kLinhasPorPagina = 62;

report::Document ImprimeSituacaoCotacoes(db::Database &db, int empresa, const QDate &inicio,
                                         const QDate &fim);

// With `itens`, each order is followed by its lines and a rule line; all count in the total.
report::Document ImprimePedidosEmAberto(db::Database &db, int empresa, bool itens);

} // namespace tarvo::purchasing
