#pragma once

// Whether a payable title is still free of payments, so that the document behind it (a stock
// entry, a freight bill) may still be changed or deleted: no CP_PARCELAS row of the company,
// title, supplier and type has its DT_PAGTO set. A title without instalments is free.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::payables {

bool TituloSemParcelaPaga(db::Database &db, int company, int title, int supplier,
                          const QString &type);

// The opposite question, as the stock entry asks it.
bool ExisteParcelaPagaTitulo(db::Database &db, int company, int title, int supplier,
                             const QString &type);

} // namespace tarvo::payables
