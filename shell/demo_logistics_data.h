#pragma once

// The demo company's delivery fleet: a driver and the truck he drives, saved through the
// logistics registers' rules, for the loads, manifests and vehicle reports to name.

#include "shell/demo_data.h"

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

void PreencheLogisticaDemonstracao(db::Database &db, const UsuarioDemo &who);

} // namespace tarvo::shell
