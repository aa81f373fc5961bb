#pragma once

// Closing a typing batch (VD_LOTE_CADPED): its header, its finalised orders in delivery
// sequence, those still to invoice, the print of its orders in the company's layout through the
// order print service, and the close itself.

#include "framework/db/row_set.h"

#include <QList>
#include <QString>

#include <functional>
#include <vector>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

struct ContextoImpressaoPedido;

// The open batch (SITUACAO "0") with its itinerary (ITNCOD, ITNDES) and vehicle (COD_VEI,
// MODELO); `lote` 0: every open batch of the company.
db::RowSet ConsultaLote(db::Database &db, int company, int lote);

// The batch's finalised orders with the customer's NOME_FANTASIA and FILGERNF and the movement
// type's APELIDO_TIPO_MOVTO, by SEQ_ENTREGA; `tipoMovto` 0: every type.
db::RowSet ConsultaPedidosLote(db::Database &db, int company, int lote, int tipoMovto);

// The batch's finalised orders of automatic invoicing without invoice, by SEQ_ENTREGA. When
// there are any, the invoicing reservations of those orders that are `usuario`'s own or older
// than `minutosReserva` are released; another workstation's live run keeps its orders.
db::RowSet ConsultaPedidosSemNFLote(db::Database &db, int company, int lote,
                                    const QString &usuario, int minutosReserva);

// The orders a print goes over: the selected rows (indices into `pedidos`) in the selection's
// order, or every row when none is selected. Empty when the layout prints nothing on that path:
// "01", "02", "03", "05", "15" and "16" print on both, "17" only when nothing is selected.
std::vector<int> PedidosAImprimirLote(const db::RowSet &pedidos, const QList<int> &selecionados,
                                      const QString &layout);

// Prints each order in `layout` through the print service's routine (or `imprime`, when
// given). Returns the orders printed.
std::vector<int> ImprimePedidosLote(
    db::Database &db, int company, int user, const std::vector<int> &pedidos,
    const QString &layout,
    const std::function<void(const ContextoImpressaoPedido &)> &imprime = {});

// "Fechar Lote": refused with ValidaPedidosAbertosLote's text (kind "I"); else asks "Deseja
// Fechar o Lote?" and on Yes sets SITUACAO "1" on the batch while it is still open. True when
// the batch was closed.
bool FechaLote(db::Database &db, int company, int lote);

} // namespace tarvo::sales
