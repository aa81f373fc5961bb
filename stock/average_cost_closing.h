#pragma once

// The stock average-cost closing of one branch and month, kept in CE_FECHTO_ESTOQUE (apart from
// the fiscal closing), and the server routines behind its two windows:
//
// - SP_ERP_PERCORREPROD_CUSTOMEDIOEST (@PCOD_EMP, @PCOD_FIL, @PMESANOULTFECHTO, @PDT_INICIAL,
//   @PDT_FINAL, @PMESANOFECHTOATUAL): closes the month for every product the branch has moved up
//   to its end. A product opens with its closing of @PMESANOULTFECHTO, or without one with its
//   physical balance before the month at the last cost the history knows; the month's physical
//   entries (CE_MOVIMENTO_ESTOQUE, positive QTD_FISICO) join the average at their cost, an
//   entry without a cost at the running average, and the exits leave at it
//   (stock/average_cost_month.h). Running it again for a month replaces that month's rows.
// - SP_ERP_CONSULTACUSTOMEDIOPRODUTOS_EST (@PCOD_EMP, @PCOD_DIV, @PMES_ANO): the month's rows,
//   by product code: COD_PROD_EXIBE, DESCRICAO, SALDO_QTD, SALDO_VALOR, CUSTO_MEDIO.

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

// "MM/YYYY" of a date's month.
QString mesAnoFechamento(const QDate &date);

// The keys and dates a closing of the month of `date` passes to the closing routine.
struct PeriodoFechamentoCustoMedio {
    QString mesAnoUltFechto; // the month before
    QDate inicial;           // first day of the month
    QDate final_;            // last day of the month
    QString mesAnoAtual;     // the month itself
};
PeriodoFechamentoCustoMedio periodoFechamentoCustoMedio(const QDate &date);

// Runs the closing routine for the company, branch and the month of `date`.
void ProcessaCustoMedioEstoque(db::Database &db, int company, int branch, const QDate &date);

// The report routine's rows for the company, branch and month key.
db::RowSet ConsultaCustoMedioEstoque(db::Database &db, int company, int branch,
                                     const QString &mesAno);

// Registers the two routines (again: replaces them).
void registerAverageCostClosingRoutines();

} // namespace tarvo::stock
