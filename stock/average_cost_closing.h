#pragma once

// The stock average-cost closing of one branch and month, kept in CE_FECHTO_ESTOQUE (apart from
// the fiscal closing), and the server routines behind its two windows:
//
// - SP_ERP_PERCORREPROD_CUSTOMEDIOEST: closes the month PMESANOFECHTOATUAL (PDT_INICIAL to
//   PDT_FINAL) for every product the branch has moved up to its end. A product opens with its
//   closing of PMESANOULTFECHTO, or without one with its
//   physical balance before the month at the last cost the history knows; the month's physical
//   entries (CE_MOVIMENTO_ESTOQUE, positive QTD_FISICO) join the average at their cost, an
//   entry without a cost at the running average, and the exits leave at it
//   (stock/average_cost_month.h). Running it again for a month replaces that month's rows.
//   A missing company or branch, a malformed month or period is refused.
// - SP_ERP_CONSULTACUSTOMEDIOPRODUTOS_EST: the rows of the branch's month PMES_ANO, by product
//   code: COD_PROD_EXIBE, DESCRICAO, SALDO_QTD, SALDO_VALOR, CUSTO_MEDIO.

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

struct SP_ERP_PERCORREPROD_CUSTOMEDIOEST_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    QString PMESANOULTFECHTO;
    QDate PDT_INICIAL;
    QDate PDT_FINAL;
    QString PMESANOFECHTOATUAL;
};
struct SP_ERP_PERCORREPROD_CUSTOMEDIOEST_Result {
    int returnValue = 0;
};
SP_ERP_PERCORREPROD_CUSTOMEDIOEST_Result
SP_ERP_PERCORREPROD_CUSTOMEDIOEST(db::Database &db, const SP_ERP_PERCORREPROD_CUSTOMEDIOEST_Args &args);

struct SP_ERP_CONSULTACUSTOMEDIOPRODUTOS_EST_Result {
    int returnValue = 0;
    db::RowSet rows;
};
SP_ERP_CONSULTACUSTOMEDIOPRODUTOS_EST_Result
SP_ERP_CONSULTACUSTOMEDIOPRODUTOS_EST(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                      const QString &PMES_ANO);

} // namespace tarvo::stock
