#pragma once

// The rows of the volume labels of automated picking, read by the order save, the picking menu
// and the label layouts' preview alike.

#include "framework/db/row_set.h"

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

// PRC_ERP_CONS_ETQVOLUMES_SEPAUT: one row per volume of order PCOD_PED's VOLUME (company
// PCOD_EMP), or a single row with an empty VOLUME when the order has none; no row when the
// order is missing or, for PTIPO 2, not finalised. Columns COD_EMP, COD_PED, COD_CLI, VOLUME,
// DESC_CID (the customer's city " - " state), NOME_FANTASIA, RAZAO_SOCIAL, COD_FILIAL, DATA,
// VR_PEDIDO, NUM_VOLUME and ID_ETIQ (1..n), DESC_VOL ("n / N"), NOME_USUARIO and
// USUARIO_IMPRESSAO (PNOME_USUARIO), PED_CODEBAR (the 12-digit label code), SEQ_ENTREGA, NF.
// A VOLUME that is not a whole number or is over 999 is refused (NumeroVolumesEtiqueta).
db::RowSet PRC_ERP_CONS_ETQVOLUMES_SEPAUT(db::Database &db, int PCOD_EMP, int PCOD_PED,
                                          int PTIPO, const QString &PNOME_USUARIO);

// The number of labels of a VOLUME text. Throws Error when it is not a whole number, and when it
// is over 999.
int NumeroVolumesEtiqueta(const QString &texto);

} // namespace tarvo::logistics
