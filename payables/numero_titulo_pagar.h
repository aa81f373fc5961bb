#pragma once

// The one numbering of payable titles that are not numbered by their source: per FLAG ('F'
// supplier titles, 'D' expense titles), over every company, the highest number of that flag
// whose type is not 'PV' (an order discount numbered by its order) plus one. The flag's counter
// row is locked to the end of the caller's transaction, so two workstations never take the same
// number. The key of a title does not hold its flag: a number that the same company, code and
// type already hold under the other flag is skipped. Throws tarvo::Error outside a transaction.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::payables {

int ProximoNumeroTituloPagar(db::Database &db, const QString &flag, int company, int codForn,
                             const QString &tipo);

} // namespace tarvo::payables
