#pragma once

// Where an invoice stands on the NF-e road, for the step windows docked in the transfer wizard.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

// SERIE of NF_CFG_P for the company and branch; "0" when it has none.
QString RetornaSerieNFFilial(db::Database &db, int empresa, int filial);

// True when the released invoice (FLAG 'I') of the branch's series with that number is at the
// step: 0 generated (no NFE_STATUS, situation '1', no protocol), 1 sent (no NFE_STATUS, '4', no
// protocol), 2 authorised (NFE_STATUS '0', '5', a protocol). False for any other step.
bool ValidaEtapaNFe(db::Database &db, int empresa, int filial, int nf, int etapa);

} // namespace tarvo::invoicing
