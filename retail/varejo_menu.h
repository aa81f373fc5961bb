#pragma once

// The retail back-office menu (":: Varejo - Zorbel ::", system "Administração Varejo"): its
// catalogue rows (headings with ITEM 0 and the twelve routines) and its fixed dispatch table,
// each caption matched exactly to the window class it opens. Rows whose windows are not built
// open the placeholder. The register window's rights are this system's menu 1, item 1.

#include "framework/app/menu_catalogue.h"
#include "framework/app/module_menu_table.h"

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::retail {

QString SistemaVarejo(); // "Administração Varejo"

// The menu's routines, in the order their captions are matched.
const QList<app::LinhaMenuModulo> &TabelaMenuVarejo();

// The headings (ITEM 0) and routines of the catalogue, in menu and item order.
const QList<app::LinhaCatalogoMenu> &LinhasCatalogoVarejo();

// Inserts the catalogue rows or brings their captions back; other columns are kept.
void seedVarejoMenu(db::Database &db);

} // namespace tarvo::retail
