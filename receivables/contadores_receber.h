#pragma once

// The receivables counters, columns of the company's TPARAMETROS row, each holding the last
// number used: settlement batches (LOTE_CR), delivery-load and collection-route receipt batches
// (LOTE_LG, LOTE_COB) and settlement codes (COD_BAIXA_CB). Each
// is advanced through db::nextColumnCounterValue, on the locked row inside the caller's
// transaction, so that two workstations settling at once never share a number. Later counters
// of receivables and collection take the same road (or db::nextCounterValue), never an UPDATE of
// their own. The cheque counter (CHEQUE_ID_CR) is the treasury's: treasury/cheques.h.

#include <optional>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::receivables {

enum class ContadorReceber { LoteCr, LoteLg, LoteCob, CodBaixaCb };

// The next value of the company's counter, at least floor + 1. Throws tarvo::Error outside a
// transaction and for a company below 1.
int ProximoContadorReceber(db::Database &db, int company, ContadorReceber contador,
                           int floor = 0);

// The company's counter as it stands (the last number used, 0 for none), and the
// administrator's setting: raising it to `valor` on the locked row inside the caller's
// transaction; returns the value it held (nothing is written when `valor` is not above it).
int ValorContadorReceber(db::Database &db, int company, ContadorReceber contador);
int ElevaContadorReceber(db::Database &db, int company, ContadorReceber contador, int valor);

// The next settlement code number (COD_BAIXA_CB) of the company; the code written is a prefix
// ("BXI", "BXA", "BXB") followed by it.
int ObtemCodigoBaixa(db::Database &db, int company);

// The batch-number routines. The batches are numbered per company, PCOD_EMP; without it, the
// signed-in company's.
// - SP_ERP_ALTPARAMETROLOTECR: the next settlement batch in PLOTECR.
// - SP_ERP_CONSLOTE_LG and SP_ERP_CONSLOTE_COB: the receipt batch of a delivery load or a
//   collection route; a batch already given (PLOTE above 0) keeps its number, else the
//   company's next one. A delivery load's next batch is also above every batch its receipt
//   tables hold, those numbered before the counter was a parameter column included.
struct SP_ERP_ALTPARAMETROLOTECR_Result {
    int PLOTECR = 0;
};
SP_ERP_ALTPARAMETROLOTECR_Result SP_ERP_ALTPARAMETROLOTECR(db::Database &db,
                                                           std::optional<int> PCOD_EMP);

struct SP_ERP_CONSLOTE_LG_Result {
    int PLOTE_LG = 0;
};
SP_ERP_CONSLOTE_LG_Result SP_ERP_CONSLOTE_LG(db::Database &db, std::optional<int> PCOD_EMP,
                                             int PLOTE);

struct SP_ERP_CONSLOTE_COB_Result {
    int PLOTE_COB = 0;
};
SP_ERP_CONSLOTE_COB_Result SP_ERP_CONSLOTE_COB(db::Database &db, std::optional<int> PCOD_EMP,
                                               int PLOTE);

} // namespace tarvo::receivables
