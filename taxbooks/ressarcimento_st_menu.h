#pragma once

// The refunds menu ("Ressarcimentos"): its catalogue rows (TMENU), seeded with the database,
// and the fixed table of the captions its window opens.

#include "framework/app/module_menu_table.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

QString SistemaRessarcimentos(); // "Ressarcimentos"

// Caption → window class, each a single instance; the report at the main area's left 240.
const QList<app::LinhaMenuModulo> &TabelaMenuRessarcimentos();
QStringList ClassesMenuRessarcimentos();

// Inserts the menu's group and routines in TMENU, or brings their captions back. The
// maintenance reads its rights from menu 1 item 2, the excluded products from item 4.
void seedRessarcimentosMenu(db::Database &db);

} // namespace tarvo::taxbooks
