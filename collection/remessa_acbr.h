#pragma once

// The remittance file of a portfolio of the boleto pack (TIPO_IMPRESSAO "ACBR"), from the
// escritural centre: the bank's rules of that road (file names of Bradesco, Daycoval and
// Sicredi, Caixa's layout versions, Sicoob's interest code, Safra's fine text, Sicredi's
// generation code, the "Msg=" and "EnviarNumParcela" entries) fill the batch of the engine
// interface, whose writer makes the file. Marks, sequence, audit copy and file are one unit
// (corrida_remessa.h).

#include "collection/corrida_remessa.h"

namespace tarvo::receivables {

// The options of the one run for the pack: its filling of the batch and "Erro ao gerar arquivo
// de remessa. Msg Org: " + the reason ("E").
OpcoesRemessa OpcoesRemessaACBr();

} // namespace tarvo::receivables
