#pragma once

// The fiscal partners menu ("Parceiros Fiscais"): its catalogue rows (TMENU), seeded with the
// database, and the fixed table of the captions its window opens.

#include "framework/app/module_menu_table.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

QString SistemaParceirosFiscais(); // "Parceiros Fiscais"

// Caption → window class, each a single instance at the main area's top left corner.
const QList<app::LinhaMenuModulo> &TabelaMenuParceirosFiscais();
QStringList ClassesMenuParceirosFiscais();

// Inserts the menu's groups and routines in TMENU, or brings their captions back.
void seedParceirosFiscaisMenu(db::Database &db);

} // namespace tarvo::taxbooks
