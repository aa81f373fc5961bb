#pragma once

// The invoice numbers voided at the tax authority, or reserved for a voiding under way
// (NF_INUTILIZACAO_DADOS of the NF-e area): the invoice-number allocator never gives them.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

struct SP_ERP_PROXIMA_NF_FORA_INUTILIZACAO_Result {
    int PNF = 0;
};

// The first number from PNF on of the branch's series PSERIE outside every reserved or voided
// range (ranges may follow one another).
SP_ERP_PROXIMA_NF_FORA_INUTILIZACAO_Result
SP_ERP_PROXIMA_NF_FORA_INUTILIZACAO(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                    const QString &PSERIE, int PNF);

// Whether the voided ranges are kept here: the NF-e area declared their table.
bool NumerosInutilizadosDisponiveis();

} // namespace tarvo::invoicing
