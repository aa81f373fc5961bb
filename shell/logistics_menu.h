#pragma once

// The logistics menu (":: Logística ::", system "Logística"): its catalogue rows (headings and
// routines) and its fixed dispatch table, each routine caption matched exactly to the window
// class it opens and the way it opens. Rows whose windows are not built open the placeholder.

#include "framework/app/menu_catalogue.h"
#include "purchasing/module_menus.h"

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

QString SistemaLogistica(); // "Logística"
// The menu's routines, in the order their captions are matched.
const QList<purchasing::LinhaMenuModulo> &TabelaMenuLogistica();

struct MenuItemLogistica {
    int menu = 0;
    int item = 0;
};
// The management right of the logistics analyses: a catalogue row kept out of the tree.
MenuItemLogistica ItemGerenciaAnalises();

// The headings (ITEM 0) and routines of the "Logística" catalogue, in menu and item order.
const QList<app::LinhaCatalogoMenu> &LinhasCatalogoLogistica();

// An older database numbered the routines by their position: each row whose caption now has
// another place moves there with the rights users hold on it. Run before the seeding.
void MoveLinhasMenuLogistica(db::Database &db);

// Inserts the menu's catalogue rows or brings their captions back; other columns are kept.
void seedLogisticsMenu(db::Database &db);

} // namespace tarvo::shell
