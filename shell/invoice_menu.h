#pragma once

// The invoice module's menu (":: Notas Fiscais ::", system "Nota Fiscal"): its catalogue rows
// (groups and routines) and its fixed dispatch table, each routine caption matched exactly to
// the window class it opens. The group a caption sits in plays no part in the dispatch.

#include "framework/app/menu_catalogue.h"
#include "purchasing/module_menus.h"

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

QString SistemaNotaFiscal(); // "Nota Fiscal"

struct MenuItemNotaFiscal {
    int menu = 0;
    int item = 0;
};
// The right to alter an invoice already issued: a row of the catalogue kept out of the tree.
MenuItemNotaFiscal ItemAlteraNFEmitida();

// The menu's routines, in the order its captions are matched.
const QList<purchasing::LinhaMenuModulo> &TabelaMenuNotaFiscal();

// The groups and routines of the "Nota Fiscal" catalogue, in menu and item order.
const QList<app::LinhaCatalogoMenu> &LinhasCatalogoNotaFiscal();

// An older database numbered the routines by their position: each row whose caption now has
// another place moves there with the rights users hold on it. Run before the seeding.
void MoveLinhasMenuNotaFiscal(db::Database &db);

// Inserts the menu's catalogue rows or brings their captions back; other columns are kept.
void seedInvoiceMenu(db::Database &db);

} // namespace tarvo::shell
