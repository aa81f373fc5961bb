#pragma once

// The balance sheet's lines of a branch at the end of a period, asset section first:
//
// - "ATIVO", ORDEM 1: each cash holder of the branch (CODIGO its code, DESCRICAO its name) with
//   its credits less its debits up to the last day, holders without entries left out;
// - "ATIVO", ORDEM 2, "CONTAS A RECEBER": the receivable instalments of the branch whose title
//   was issued by the last day and that were not paid by then, at their value;
// - "ATIVO", ORDEM 3, "ESTOQUE": the closing stock value of the product classes' totals over
//   the period (exits by delivery date);
// - "PASSIVO", ORDEM 1, "CONTAS A PAGAR": the payable instalments of the branch's titles
//   issued by the last day and not paid by then, at their value.
//
// Lines without a code carry CODIGO 0; the receivable, stock and payable lines are there even
// at 0. An instalment counts whole until it is paid. LUCRO, the same on every row, is the
// assets less the liabilities. Money rounded to cents; one statement per section.

#include "framework/db/row_set.h"

#include <QDate>

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

// TIPO, ORDEM, CODIGO, DESCRICAO, VALOR, LUCRO.
db::RowSet PRC_ERP_BALANCO_PATRIMONIAL(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                       const QDate &PDATA_INI, const QDate &PDATA_FIM);

} // namespace tarvo::treasury
