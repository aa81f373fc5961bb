#pragma once

// The remittance file of a portfolio through its boleto engine: one title per boleto of the
// instalments put on the portfolio, the file written by the engine, and the run's marks,
// sequence and audit copy committed with it (corrida_remessa.h).

#include "collection/corrida_remessa.h"

namespace tarvo::db {
class Database;
}

namespace tarvo::collection {
class MotorBoleto;
class TdmCobranca;
} // namespace tarvo::collection

namespace tarvo::receivables {

// The one remittance run over an engine, with that engine's road as its options: the program's
// own (the batch filled afresh from the portfolio; "Erro ao gerar arquivo de remessa Ry. Msg Org:
// " + the reason), the pack's (remessa_acbr.h) or CobreBem's (geracao_remessa.h). The engine's
// GerarRemessa writes the file; its title list is empty afterwards, also after a failure. Shows
// its own messages after any rollback: the checks' ("I"/"E"), the nosso número's ("I"), the
// failure's ("E") and the closing one ("I").
ResultadoRemessaEscritural GerarRemessaMotor(db::Database &db, collection::MotorBoleto &motor,
                                             const PedidoRemessaEscritural &pedido);

// The escritural centre's remittance: the portfolio is read once and the engine it names runs
// the one run: the module's pack or CobreBem engine, or an own engine set up afresh (also when
// it names none).
ResultadoRemessaEscritural GerarRemessaEscritural(db::Database &db, collection::TdmCobranca &dm,
                                                  const PedidoRemessaEscritural &pedido);

} // namespace tarvo::receivables
