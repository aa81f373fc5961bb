#pragma once

// The invoice search's answer (":: Pesquisa NF ::"): a branch with a number and a series
// ("NF") or with an access key ("CA"), its checks, and the keyed invoice it names.

#include "invoicing/nota_digitada.h"

namespace tarvo::invoicing {

struct PesquisaNf {
    QString tipo; // "NF", "CA" or "" (closed without searching)
    int filial = 0;
    QString numero;
    QString serie;
    QString chave;
};

// The dialog's own checks (kind "I"): the branch, then the key on the key page, or the number
// and the series on the first page.
std::optional<RecusaNf> ValidaPesquisaNF(const PesquisaNf &p, bool paginaChave);

// COD_LANC of the company's invoice the answer names; nullopt when the answer is incomplete
// (no branch, a number "0" or empty, a blank key: nothing more happens), 0 when no invoice
// matches ("Lançamento não encontrado").
std::optional<int> LocalizaNotaPesquisada(db::Database &db, int empresa, const PesquisaNf &p);

} // namespace tarvo::invoicing
