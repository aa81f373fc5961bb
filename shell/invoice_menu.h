#pragma once

// The invoice module's menu (":: Notas Fiscais ::", system "Nota Fiscal"): its catalogue rows
// and its fixed dispatch table, each routine caption matched exactly to the window class it
// opens. Only the routines built so far have rows; the others join the table with their windows.

#include "purchasing/module_menus.h"

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

QString SistemaNotaFiscal(); // "Nota Fiscal"
const QList<purchasing::LinhaMenuModulo> &TabelaMenuNotaFiscal();

// Inserts the menu's catalogue rows or brings their captions back; other columns are kept.
void seedInvoiceMenu(db::Database &db);

} // namespace tarvo::shell
