#pragma once

// The rows of the menu catalogue (TMENU) that the rights of the product registers and the
// merchandise hierarchy name: the stock menu's routines ("Estoques") and the hierarchy
// registers as the purchasing menu ("Compras") offers them. Rows that only carry a right and
// open nothing are kept out of the menus (ROTINA_VISIVEL 'N').

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::catalogue {

struct LinhaCatalogo {
    QString sistema;
    int menu = 0;
    int item = 0;
    QString descricao; // the menu caption, also the routine name rights are looked up by
    QString formul;    // the window class; empty for a right that opens nothing
    bool visivel = true;
};

// The rows, in system, menu and item order.
const QList<LinhaCatalogo> &linhasCatalogoEstoque();

// Inserts the rows above or brings their columns back to these values (one upsert per row, in
// one transaction). Run after the program's own rows are seeded.
void seedCatalogueMenu(db::Database &db);

} // namespace tarvo::catalogue
