#pragma once

// The tax-obligations menu ("Obrigações Acessórias"): its catalogue rows (TMENU), seeded with
// the database, and the fixed table of the captions its window opens.

#include "framework/app/module_menu_table.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

QString SistemaObrigAcessorias(); // "Obrigações Acessórias"

// Caption → window class, each a single instance at the table's top and left.
const QList<app::LinhaMenuModulo> &TabelaMenuObrigAcessorias();
QStringList ClassesMenuObrigAcessorias();

// Inserts the menu's groups and routines in TMENU, or brings their captions back.
void seedObrigAcessoriasMenu(db::Database &db);

} // namespace tarvo::taxbooks
