#pragma once

// The receivables counters, columns of the company's TPARAMETROS row, each holding the last
// number used: settlement batches (LOTE_CR), delivery-load and collection-route receipt batches
// (LOTE_LG, LOTE_COB), cheques received (CHEQUE_ID_CR) and settlement codes (COD_BAIXA_CB). Each
// is advanced through db::nextColumnCounterValue, on the locked row inside the caller's
// transaction, so that two workstations settling at once never share a number. Later counters
// of receivables and collection take the same road (or db::nextCounterValue), never an UPDATE of
// their own.

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::receivables {

enum class ContadorReceber { LoteCr, LoteLg, LoteCob, ChequeIdCr, CodBaixaCb };

// The next value of the company's counter, at least floor + 1. Throws tarvo::Error outside a
// transaction and for a company below 1.
int ProximoContadorReceber(db::Database &db, int company, ContadorReceber contador,
                           int floor = 0);

// The next settlement code number (COD_BAIXA_CB) of the company; the code written is a prefix
// ("BXI", "BXA", "BXB") followed by it.
int ObtemCodigoBaixa(db::Database &db, int company);

// Registers the batch-number routines:
// - SP_ERP_ALTPARAMETROLOTECR (@PCOD_EMP, @PLOTECR in/out): the next settlement batch in
//   @PLOTECR. The batches are numbered per company, so the routine takes the company as its two
//   siblings do; without it, the signed-in company's.
// - SP_ERP_CONSLOTE_LG (@PCOD_EMP, @PLOTE, @PLOTE_LG in/out) and SP_ERP_CONSLOTE_COB
//   (@PCOD_EMP, @PLOTE, @PLOTE_COB in/out): the receipt batch of a delivery load or a collection
//   route; a batch already given (@PLOTE above 0) keeps its number, else the company's next one.
//   A delivery load's next batch is also above every batch its receipt tables hold, those
//   numbered before the counter was a parameter column included.
void registerContadoresReceberRoutines();

} // namespace tarvo::receivables
