#pragma once

// Where a user's text prints go (the order printer of the dot-matrix layouts and lists).

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::app {

// The user's own order printer (TUSUARIOS.CFG_PATHPRINTER_PEDIDO of the company) when set,
// else the settings file's printer path.
QString CaminhoImpressoraTexto(db::Database &db, int empresa, int usuario);

} // namespace tarvo::app
