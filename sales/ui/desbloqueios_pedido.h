#pragma once

// The supervisor release dialogs of the order entry, as the entry window opens them.

#include <QString>

class QWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

struct EstadoPedido;

// The customer release (":: Desbloquear regra de crédito ::") with the caller's reason; sets
// estado.DesbloqueioCliente when the password of the step (inactivity or credit rule) matches.
void ExibeDesbloqueioCliente(db::Database &db, EstadoPedido &estado, const QString &motivo,
                             QWidget *parent);

} // namespace tarvo::sales
