#pragma once

// How a statement finds a branch's invoice (NF_LANC) by its number and series.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

// The WHERE condition on NF_LANC that finds a branch's invoice by its number and series; it
// binds the company, the branch, the number and the series, in that order. `serieAparada`
// compares TRIM(SERIE). A numbered invoice (nf > 0) is read through the numbered invoices' index,
// led by the number, with the company as an expression (db::columnLeadingNoIndex): never
// analysed, PostgreSQL prices every index led by the company alike for one invoice and took the
// shallowest, reading all the branch's invoices. An invoice waiting for its number (NF 0) is
// not in that index and is found by the company's indexes as before.
QString CondicaoNotaPorNumero(const db::Database &db, qint64 nf, bool serieAparada);

} // namespace tarvo::invoicing
