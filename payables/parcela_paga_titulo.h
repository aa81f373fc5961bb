#pragma once

// Whether a payable title already has a paid instalment, so that the document behind it can no
// longer be changed: a CP_PARCELAS row of the company, title, supplier and document type whose
// DT_PAGTO is set. No title, or no paid instalment, answers false.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::payables {

bool ExisteParcelaPagaTitulo(db::Database &db, int company, int title, int supplier,
                             const QString &type);

} // namespace tarvo::payables
