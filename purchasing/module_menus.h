#pragma once

// The purchasing menu (":: Compras ::", system "Compras") and the stock menu (":: Estoques ::",
// system "Estoques"): their catalogue rows (groups and routines) and their fixed dispatch
// tables, each routine caption matched exactly to the window class it opens and the way of
// opening it. The group a caption sits in plays no part in the dispatch.

#include "framework/app/module_menu_table.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

// The table's row and its special openings are the framework's.
using EspecialMenu = app::EspecialMenu;
using LinhaMenuModulo = app::LinhaMenuModulo;
using app::LinhaPorCaption;

QString SistemaCompras();  // "Compras"
QString SistemaEstoques(); // "Estoques"

// The 37 rows of the purchasing menu and the 72 of the stock menu, in table order.
const QList<LinhaMenuModulo> &TabelaMenuCompras();
const QList<LinhaMenuModulo> &TabelaMenuEstoques();

// Every class the two tables open, without repeats.
QStringList ClassesMenusModulos();

// The information message of a commitment row when the stock parameter HAB_EMPENHO is 'N';
// empty when the row may open.
QString RecusaEmpenho(db::Database &db, EspecialMenu especial);

// A catalogue row of either menu.
struct LinhaCatalogoModulo {
    QString sistema;
    int menu = 0;
    int item = 0; // 0: the group's header
    QString descricao;
};

// The groups and routines of both menus, in system, menu and item order. The keys that the
// routine windows read their rights from are kept where those windows look for them.
const QList<LinhaCatalogoModulo> &LinhasCatalogoModulos();

// Inserts the rows above or brings their captions back (one upsert per row, in one
// transaction); rows already there keep their other columns.
void seedModuleMenus(db::Database &db);

} // namespace tarvo::purchasing
