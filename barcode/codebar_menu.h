#pragma once

// The bar-code menu (":: ZodeZev ::", system "ZodeZev"): its catalogue rows (headings and the
// 25 routines) and its fixed dispatch table, each caption matched exactly to the window class
// it opens. Rows whose windows are not built open the placeholder.

#include "framework/app/menu_catalogue.h"
#include "framework/app/module_menu_table.h"

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::barcode {

QString SistemaCodeBar(); // "ZodeZev"

// The menu's routines, in the order their captions are matched.
const QList<app::LinhaMenuModulo> &TabelaMenuCodeBar();

// The headings (ITEM 0) and routines of the "ZodeZev" catalogue, in menu and item order. The
// windows check their rights on these places: parameters 1/2, label layouts 1/3, validity
// restrictions 1/4, GS1-128 reading parameters 1/5, manufacturer labels 1/6, addresses 6/1,
// inventory 7/1.
const QList<app::LinhaCatalogoMenu> &LinhasCatalogoCodeBar();

// Inserts the catalogue rows or brings their captions back; other columns are kept.
void seedCodeBarMenu(db::Database &db);

} // namespace tarvo::barcode
