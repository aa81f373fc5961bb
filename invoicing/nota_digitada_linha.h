#pragma once

// The keyed invoice's item line: opening a line against the printed form's free lines and the
// checks and values of its confirmation. The line's taxes come from the item tax lookups and
// the tax engine when the totals run; here only what the line itself holds.

#include "invoicing/nota_digitada.h"

namespace tarvo::invoicing {

// Opens a new line with the next ITEM, or "Nota Fiscal completa" when the form has no free
// line and the invoice may not span several forms.
std::optional<RecusaNf> AbreLinhaNota(NotaDigitada &nota);

// The shape of the line: an import (declarations and FCI), an asset-credit line (ICMS credit
// without quantity; TIPO_CRED_ATIVO_IMOB "0" by value, "1" by ICMS) or a plain line.
struct FormaLinhaNota {
    bool importacao = false;
    bool creditoAtivo = false;
    QString tipoCredito;
};

// Checks the line and fills VR_TOTAL, QTD_TRIB and VLR_UNIT_TRIB. `ITEM` names the line.
std::optional<RecusaNf> ConfirmaLinhaNota(NotaDigitada &nota, int item,
                                          const FormaLinhaNota &forma);

} // namespace tarvo::invoicing
