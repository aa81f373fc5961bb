#pragma once

// The help texts of the routine windows (T_AJUDA and its field and routine lists, one set of
// tables per language) and the right that lets a user edit them.
//
// The help tables live in the company database itself, registered like any other area's
// schema: one connection, one backup, nothing to configure.

#include "framework/app/menu_catalogue.h"

namespace tarvo::db {
class Database;
}

namespace tarvo::app {

// Registers the help tables; the shell calls it with the other schemas.
void registerHelpSchema();

// ("Principal", 99, 2) "Editar textos de ajuda": its ALTERAR action lets the user edit and
// save help texts. Kept out of the menus like the administrator right.
MenuRoutine helpEditRight();

// Inserts the catalogue row of helpEditRight(), or brings it back to its values.
void seedHelpRight(db::Database &db);

// Whether the user may edit help texts in the company.
bool UsuarioEditaAjuda(db::Database &db, int company, int user);

} // namespace tarvo::app
