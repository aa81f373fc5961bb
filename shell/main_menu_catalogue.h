#pragma once

// The main tree's catalogue rows ("Principal"): one header per area and the routines of the
// main window's fixed table under them, numbered as the navigation bar's image table numbers
// the menus. A header opens its area's menu window: "Estoques" and "Compras" by class name,
// "Logística" and "PCP" through the fixed table, which knows those captions.
//
// The seeding of the whole catalogue runs at every start: it inserts missing rows, brings
// captions back, and grants the rows it has just inserted to the users who hold the
// administrator right, so that a new routine reaches the administrator while a right taken
// away from a user (of a row already there) stays taken away.

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

struct LinhaMenuPrincipal {
    int menu = 0;
    int item = 0; // 0: the menu's header
    QString descricao;
    QString formul; // opened by class name; empty otherwise
    QString bpl;    // the library that holds the class
};

// The rows this file seeds, in menu and item order (the sales side seeds "Cidades",
// "Condição de Pagamento", "Vendas" and "Alteração de preços" itself).
const QList<LinhaMenuPrincipal> &LinhasMenuPrincipal();

// Every window class a menu row can open: the main tree's (its catalogue rows and its fixed
// table), the sales menu's and the purchasing and stock menus'. The program registers the
// placeholder under those not built yet.
QStringList ClassesDosMenus();

// Seeds every area's catalogue rows (this program's, the main tree's, the module menus') and
// grants the rows new to the catalogue to the administrators of each company.
void seedMenuCatalogues(db::Database &db);

} // namespace tarvo::shell
