#pragma once

// Which labels a production record prints: for every item, first to last, each label layout of
// the product's tree in the record's branch.

#include "production/apontamento_producao.h"

#include <QList>

namespace tarvo::production {

struct EtiquetaApontamento {
    int filial = 0;
    int codApont = 0;
    int produto = 0;
    int codLayout = 0;
};

// The layouts are the trees' COD_ETIQUETA above 0, in code order; a product without a tree
// prints nothing.
QList<EtiquetaApontamento> EtiquetasDoApontamento(db::Database &db, int empresa,
                                                  const ApontamentoProducao &ap);

} // namespace tarvo::production
