#include "sales/ui/janelas_cliente_pedido.h"

// Stand-in bodies until the customer checks land.

namespace tarvo::sales {

void ExibeBloqueioVendaCliente(db::Database &, int, int, const QString &, const QString &,
                               QWidget *)
{
}

void ExibeHistoricoConsultasCredito(db::Database &, int, int, QWidget *) {}

} // namespace tarvo::sales
