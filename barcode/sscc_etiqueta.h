#pragma once

// The SSCC a warehouse label's GS1-128 logistic label carries (LG_CODEBAR_ETIQUETA_GS1_128): made
// on its first print and linked to the label, so every reprint, from receiving or from the
// order's boxes, shows the same code.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::barcode {

// The company's label's SSCC; empty when it has none yet.
QString SsccVinculado(db::Database &db, int empresa, const QString &etiqueta);

// Links `sscc` to the label unless another workstation linked one meanwhile, and returns the
// code that stands. Runs in the caller's transaction.
QString VinculaSscc(db::Database &db, int empresa, const QString &etiqueta, const QString &sscc);

// The label's SSCC: the one it has, or a new one of the product's GS1 prefix linked to it and
// committed at once (in a savepoint inside a caller's transaction), so a print that fails
// afterwards keeps it for the reprint.
QString SsccDaEtiqueta(db::Database &db, int empresa, int produto, const QString &etiqueta);

} // namespace tarvo::barcode
