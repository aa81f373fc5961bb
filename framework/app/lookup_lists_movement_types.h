#pragma once

// Movement types (VD_TIPOMOVTO) of the company, picked by kind and by seven yes/no columns.
// The dataset filter and the two list fillers share the same conditions.

#include "framework/app/lookup_lists.h"

namespace tarvo::db {
class Dataset;
}

namespace tarvo::app {

// Each filter: "S" or "N" asks for that value of its column; anything else (empty included)
// leaves the column free.
struct TiposMovimentoFiltro {
    QString tipo;          // "E" entries, "S" exits, anything else both (TIPO)
    QString ativo;         // ATIVO
    QString habVenda;      // HAB_VENDA
    QString habEstoque;    // HAB_ESTOQUE
    QString habFinanceiro; // HAB_FINANCEIRO
    QString devolucao;     // DEVOLUCAO
    QString desconto;      // DESCONTO
    QString exigeLibFat;   // EXIGE_LIB_FAT
};

// Sets every column of the matching rows as the dataset's statement and opens it.
void FiltraTiposMovimento(db::Dataset &dataset, const LookupScope &scope,
                          const TiposMovimentoFiltro &filter);

// With code: COD_TIPO_OP cut or left-filled with "0" to 3 characters, "-", APELIDO.
LookupItems ComboTiposMovimento(db::Database &db, const LookupScope &scope,
                                const TiposMovimentoFiltro &filter, bool addAll, bool withCode);
// With code: COD_TIPO_OP as stored, "-", APELIDO.
LookupItems CheckComboTiposMovimento(db::Database &db, const LookupScope &scope,
                                     const TiposMovimentoFiltro &filter, bool addAll,
                                     bool withCode);

} // namespace tarvo::app
