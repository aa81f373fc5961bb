#pragma once

// Returns credits a sales order may consume: the customer's open negative instalments of
// 'PD' titles of the branch (unpaid), and the links (PV_PED_DESCTO) of the ticked ones to the
// order. A credit linked to another order of the same company and branch is not offered; a
// link of another company or branch with the same title number does not hide it. A credit is
// linked to one order only (the link's key); links are rewritten in the caller's transaction.

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::sales {

// Opens `query` with COD_EMP, COD_DIV, TITULO, TIPO, PARCELA, VR_PAR, DATA and VINCULA ("N"
// free, "S" linked to this order), by title and instalment.
void ConsultaDevolucoesVinculaveis(db::Dataset &query, int company, int branch, int customer,
                                   int order);

// Empties `table` (the dialog's in-memory COD_EMP, COD_FIL, TITULO, TIPO, PARCELA, VALOR, DATA,
// Vincula; created with that structure when closed), copies the query's rows from its current
// one and adds the VR_PAR of the linked ones to `total` (not reset here).
void CarregaDevolucoesVinculaveis(db::Dataset &table, db::Dataset &query, double &total);

// Rewrites the order's links from `table` through `links` (a dataset on the connection) and
// returns the sum of VALOR of the ticked rows (negative for credits); 0 with nothing changed
// when the table has no rows. Errors are raised; the caller rolls back.
double GravaDevolucoesVinculadasPedido(int order, db::Dataset &table, db::Dataset &links);

// The delete step: the order's links of the current company and the branch of the table's
// current row.
void RemoveDevolucoesVinculadasPedido(db::Database &db, db::Dataset &table, int order);

} // namespace tarvo::sales
