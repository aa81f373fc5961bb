#pragma once

// The demo's sales-force segmentation and alert rules: two data segments besides the reserved
// ones, the seller and supervisor levels, and three alert rules on the value per kilogram, saved
// through their rules.

#include "shell/demo_data.h"

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

void PreencheSegmentacaoDemonstracao(db::Database &db, const UsuarioDemo &who);

} // namespace tarvo::shell
