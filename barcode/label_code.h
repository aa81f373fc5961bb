#pragma once

// The code printed in a warehouse label's bar code.

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::barcode {

// Company, branch and batch as they are, then the receipt item (3 digits), the sequence (4),
// the product (7) and the quantity with 3 decimals and no separators (7), zero-padded; then
// the date part: for kind "UA" "99" and the date's month and day, for kind "UF" the date as
// yyMMdd; any other kind (a blank one too) ends after the quantity.
// A field that does not fit its width (quantity from 10.000,000, product over 7 digits, item
// over 999, sequence over 9999, a negative value) or a missing date of a "UA" or "UF" label is refused with
// tarvo::Error: cutting it would give a wrong or colliding code.
QString MontaCodigoEtiqueta(int codEmp, int codDiv, const QString &codLote, const QDate &data,
                            double qtd, const QString &tipo, int codProd, int seq, int item);

// The next label sequence of one receipt item of a batch: one above every label of the item
// (cancelled ones too), 1 for the first. Drawn from a counter in the caller's transaction, so
// two workstations printing for the same item never take the same number.
int ProximaSeqEtiqueta(db::Database &db, int codEmp, int codDiv, const QString &codLote, int item);

} // namespace tarvo::barcode
