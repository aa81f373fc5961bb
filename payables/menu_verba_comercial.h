#pragma once

// The commercial allowance menu (":: Verba Comercial ::", system "Verba Comercial"): its
// catalogue rows and its fixed dispatch table. The places of the windows' rights are the
// constants of verba_comercial.h; the closing (2/2) and the statement report (3/1) take places
// of our own beside the statement and under a reports group.

#include "framework/app/menu_catalogue.h"
#include "framework/app/module_menu_table.h"

#include <QList>

namespace tarvo::db {
class Database;
}

namespace tarvo::payables {

const QList<app::LinhaMenuModulo> &TabelaMenuVerbaComercial();
const QList<app::LinhaCatalogoMenu> &LinhasCatalogoVerbaComercial();
// Inserts the catalogue rows or brings their captions back; other columns are kept.
void seedMenuVerbaComercial(db::Database &db);

} // namespace tarvo::payables
