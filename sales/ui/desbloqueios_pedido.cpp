#include "sales/ui/desbloqueios_pedido.h"

// Stand-in body until the release dialogs land.

namespace tarvo::sales {

void ExibeDesbloqueioCliente(db::Database &, EstadoPedido &, const QString &, QWidget *) {}

} // namespace tarvo::sales
