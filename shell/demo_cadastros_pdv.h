#pragma once

// The demo's registers for the point-of-sale files: a card acquirer of the head office, its
// withdrawal rule and its register operators, saved through their registers' rules.

#include "shell/demo_data.h"

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

void PreencheCadastrosPdvDemonstracao(db::Database &db, const UsuarioDemo &who);

} // namespace tarvo::shell
