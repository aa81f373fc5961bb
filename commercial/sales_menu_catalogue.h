#pragma once

// The menu catalogue (TMENU) rows of the sales side: the sales menu's groups and routines
// ("Vendas"), whose rights the sales menu lists and the routine windows read, and the main
// tree's rows that open the sales menu and the payment-term register ("Principal"). Rows that
// only carry a right and open nothing are kept out of the menus (ROTINA_VISIVEL 'N').

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::commercial {

struct LinhaCatalogoVendas {
    QString sistema;
    int menu = 0;
    int item = 0; // 0: the group's header
    QString descricao;
    QString formul; // main-tree rows: the class opened by name; empty otherwise
    bool visivel = true;
};

// The rows, in system, menu and item order.
const QList<LinhaCatalogoVendas> &linhasCatalogoVendas();

// The classes the main-tree rows above open.
QStringList ClassesCatalogoVendas();

// Inserts the rows above or brings their columns back to these values (one upsert per row, in
// one transaction). Run after the program's own rows are seeded.
void seedSalesMenu(db::Database &db);

} // namespace tarvo::commercial
