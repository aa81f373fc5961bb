#pragma once

// The demo's automatic services: a load job and a distribution job with their schedules (next
// runs set by the schedule's rule from the server's time) and a few rows of the connector
// service's log, as the service would have left them, for the monitor and the schedules window.
// No service status row: the demo has no connector service, and the monitor says so.

#include "shell/demo_data.h"

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

void PreencheServicosAutomaticosDemonstracao(db::Database &db, const UsuarioDemo &who);

} // namespace tarvo::shell
