#pragma once

// The demo company's delivery fleet: a carrier, a driver and the truck he drives, and the
// itinerary its customers are delivered on, saved through the registers' rules, for the loads,
// manifests and vehicle reports to name.

#include "shell/demo_data.h"

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

// The itinerary the demo customers are delivered on (before the customers are completed); its
// code.
int SalvaItinerarioDemonstracao(db::Database &db, const UsuarioDemo &who);

void PreencheLogisticaDemonstracao(db::Database &db, const UsuarioDemo &who);

} // namespace tarvo::shell
