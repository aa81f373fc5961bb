#pragma once

// The production menu (":: PCP ::", system "PCP"): its catalogue rows (the four groups and the
// routines) and its fixed dispatch table, each caption matched exactly to the window class it
// opens. Rows whose windows are not built open the placeholder.

#include "framework/app/menu_catalogue.h"
#include "framework/app/module_menu_table.h"

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::production {

// The menu's routines, in the order their captions are matched.
const QList<app::LinhaMenuModulo> &TabelaMenuPCP();

// The groups (ITEM 0) and routines of the "PCP" catalogue. The windows check their rights on
// these places: parameters 1/1 (production orders too), posts 1/2, products per post 1/5,
// trees 1/7, sales plan 1/8, production plan 2/1, production records 3/1.
const QList<app::LinhaCatalogoMenu> &LinhasCatalogoPCP();

// Inserts the catalogue rows or brings their captions back; other columns are kept.
void seedPCPMenu(db::Database &db);

} // namespace tarvo::production
