#pragma once

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::barcode {

// Registers the area's tables: warehouse labels, receipt items of a batch and the relation of
// grouping labels to unit labels.
void registerBarcodeSchema();

// Relates the company's unit label to its grouping label (LG_CODEBAR_UA); a relation already
// there is left as it is, so a repeated call does not fail on the key.
void PRC_ERP_CB_RELACAO_UA_UF(db::Database &db, int PCOD_EMP, const QString &PCOD_ETIQUETA_UA,
                              const QString &PCOD_ETIQUETA_UF);

} // namespace tarvo::barcode
