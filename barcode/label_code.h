#pragma once

// The code printed in a warehouse label's bar code.

#include <QDate>
#include <QString>

namespace tarvo::barcode {

// Company, branch and batch as they are, then the receipt item (3 digits), the sequence (4),
// the product (7) and the quantity with 3 decimals and no separators (7), zero-padded; then
// the date part: for kind "UA" "99" and the date's month and day, otherwise the date as yyMMdd.
// A field that does not fit its width (quantity from 10.000,000, product over 7 digits, item
// over 999, sequence over 9999, a negative value) or a missing date is refused with
// tarvo::Error: cutting it would give a wrong or colliding code.
QString MontaCodigoEtiqueta(int codEmp, int codDiv, const QString &codLote, const QDate &data,
                            double qtd, const QString &tipo, int codProd, int seq, int item);

} // namespace tarvo::barcode
