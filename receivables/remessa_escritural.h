#pragma once

// The remittance file of a portfolio of the program's own boleto engine (TIPO_IMPRESSAO other
// than "ACBR"), from the escritural centre: one title per boleto of the instalments put on the
// portfolio, the file written through the bank's layout, and the run's marks, sequence and
// audit copy committed with it (corrida_remessa.h).

#include "receivables/corrida_remessa.h"

namespace tarvo::db {
class Database;
}

namespace tarvo::collection {
class MotorBoleto;
class TdmCobranca;
} // namespace tarvo::collection

namespace tarvo::receivables {

// The engine's batch (bank, assignor, file and titles) is filled afresh from the portfolio and
// written by the engine's GerarRemessa; its title list is empty afterwards, also after a
// failure. Shows its own messages: the checks' ("I"/"E"), the nosso número's ("I"), "Erro ao
// gerar arquivo de remessa Ry. Msg Org: " + the reason ("E") and "Arquivo de remessa gerado com
// sucesso!" ("I").
ResultadoRemessaEscritural GerarRemessaRy(db::Database &db, collection::MotorBoleto &motor,
                                          const PedidoRemessaEscritural &pedido);

// The escritural centre's remittance: the portfolio is read once and its engine picks the road,
// the boleto pack's (GerarRemessaACBr over the module's ACBr engine) for "ACBR" portfolios and
// the program's own engine's (GerarRemessaRy over the module's own engine) for the others.
ResultadoRemessaEscritural GerarRemessaEscritural(db::Database &db, collection::TdmCobranca &dm,
                                                  const PedidoRemessaEscritural &pedido);

} // namespace tarvo::receivables
