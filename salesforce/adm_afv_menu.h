#pragma once

// The sales-force administration menu (":: Administração AFV::", system "Administração AFV"):
// its catalogue rows (headings, routines and two rights kept out of the tree) and its fixed
// dispatch table, each caption matched exactly to the window class it opens. Rows whose
// windows are not built open the placeholder.

#include "framework/app/menu_catalogue.h"
#include "framework/app/module_menu_table.h"

#include <QList>
#include <QString>

#include <utility>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

// The rows that ask the handheld check first and open nothing when it fails.
bool RotinaExigeHabilitacaoAfv(const QString &caption);

// The menu's routines, in the order their captions are matched.
const QList<app::LinhaMenuModulo> &TabelaMenuAdmAfv();

// The schedules window checks its buttons under this system, menu 5, item 5.
QString SistemaAgendamentos(); // "ZERUZIVAZ IZORODU"

// The headings (ITEM 0), routines and rights of the "Administração AFV" catalogue, in menu and
// item order, with the schedules window's row of "ZERUZIVAZ IZORODU".
const QList<app::LinhaCatalogoMenu> &LinhasCatalogoAdmAfv();

// Inserts the catalogue rows or brings their captions back; other columns are kept.
void seedAdmAfvMenu(db::Database &db);

// The catalogue place (menu, item) of the routine of that caption; (0, 0) when none. The
// windows take their rights from it, so a window's buttons follow the row that opens it.
std::pair<int, int> LugarRotinaAdmAfv(const QString &caption);

} // namespace tarvo::salesforce
