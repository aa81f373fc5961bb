#pragma once

// Whether a month's average-cost closing of a branch is closed, for the windows that must not
// move stock into a closed month.

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

// True when NF_FECHTO_CUSTOMEDIO holds the company's, branch's, year's and month's closing
// with STATUS_FECHADO 'Fechado'. A failed query throws Error "Erro na pesquisa referente a
// data de entrada!\rMsg.Original: " with the database's text, so that the caller refuses
// instead of taking the month for open.
bool PeriodoFechadoCustoMedio(db::Database &db, int company, int branch, int year, int month);

} // namespace tarvo::stock
