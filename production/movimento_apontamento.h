#pragma once

// The stock movement of a production record: products made in, their losses out, the inputs
// out by the branch's switches, a validity lot for each item with a lot, and the record marked
// moved, all in one transaction with the record row locked, so a record moves once.

#include "production/apontamento_producao.h"

#include "framework/core/errors.h"

namespace tarvo::production {

// The movement's history texts, followed by the record number.
QString HistoricoItensApontamento(int codApont);        // "Apontamento Produção [Itens]: "
QString HistoricoPerdaItensApontamento(int codApont);   // "… [Itens - Perda]: "
QString HistoricoInsumosApontamento(int codApont);      // "… [Insumos]: "
QString HistoricoPerdaInsumosApontamento(int codApont); // "… [Insumos - Perda]: "

// A validity lot that could not be written: its own message, shown as it stands.
class ErroLoteValidadeApontamento : public Error {
public:
    using Error::Error;
};

// The refusals before any question: no post, no item, a closed month, or labels feeding the
// quantities while no order of the plan is finished.
RecusaPcp ConfereMovimentoApontamento(db::Database &db, const ApontamentoProducao &ap,
                                      const UsuarioPcp &quem);

// Saves pending changes, then moves and marks the record in the same transaction; a record
// already moved (also by another workstation) is refused and nothing moves. Throws on a
// failure, with nothing moved and the record unmarked (ErroLoteValidadeApontamento for a lot).
// The success message by stock kind in `aviso`.
struct ResultadoMovimentoApontamento {
    RecusaPcp recusa;
    QString aviso;
};
ResultadoMovimentoApontamento MovimentaEstoqueApontamento(db::Database &db, ApontamentoProducao &ap,
                                                          const UsuarioPcp &quem);

} // namespace tarvo::production
