#pragma once

// The server routines that read stock balances from the movement history and close a product's
// average-cost month:
//
// - FN_GET_SALDO_MOVIMENTACOES_PRODUTO: one row, ESTOQUE_FISICO and ESTOQUE_FISCAL, the
//   product's balances (its master product's when it has one) as the sum of CE_MOVIMENTO_ESTOQUE
//   rows up to the end of the date (every row when the date is invalid), of the branch (of every
//   branch without one). No row when the company has no such product.

#include "framework/db/row_set.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

struct SaldoMovimentacoes {
    double fisico = 0;
    double fiscal = 0;
};

// Which quantities of the movements a balance reads; the other comes back as zero. Each one costs
// a read of the product's movements.
enum class QuantidadesMovimento { Fisica, Fiscal, Ambas };

// The balances of many products at once (a few statements, whatever their number), as
// FN_GET_SALDO_MOVIMENTACOES_PRODUTO gives them one by one: keyed by the product asked for;
// a product the company does not have is missing. An invalid date: every movement; no branch:
// every branch.
QHash<int, SaldoMovimentacoes> SaldosMovimentacoesProdutos(db::Database &db, int company,
                                                           std::optional<int> branch,
                                                           const QList<int> &products,
                                                           const QDate &date,
                                                           QuantidadesMovimento quais =
                                                               QuantidadesMovimento::Ambas);

// The sums of CE_MOVIMENTO_ESTOQUE rows of each code as the movements store it (a master's
// code for the products it stands for), of the branch (of every branch without one), before
// `before` (every row when it is invalid), unrounded; a code without movements is missing. A few
// statements whatever the number of codes, each code looked up by its key.
QHash<int, SaldoMovimentacoes> SomasMovimentosPorCodigo(db::Database &db, int company,
                                                        std::optional<int> branch,
                                                        const QList<int> &codes,
                                                        const QDateTime &before,
                                                        QuantidadesMovimento quais =
                                                            QuantidadesMovimento::Ambas);

struct FN_GET_SALDO_MOVIMENTACOES_PRODUTO_Result {
    int returnValue = 0;
    db::RowSet rows;
};
FN_GET_SALDO_MOVIMENTACOES_PRODUTO_Result
FN_GET_SALDO_MOVIMENTACOES_PRODUTO(db::Database &db, int PCOD_EMP, std::optional<int> PCOD_FIL,
                                   int PCOD_PROD, const QDate &PDATA);

// Writes the product's NF_FECHTO_ESTOQUE row of the month PMESANOFECHTOATUAL: the previous
// month's closing balance (or, without one, the fiscal balance before the month at the last
// known cost) plus the month's fiscal entries at their cost (a costless one at the running
// average, stock/average_cost_month.h), giving the average cost; the exits leave at that cost.
// The postings of stock counts are left out: a count that joins the closing adds its own
// movement. PMSG_ERRO comes back empty on success, with the reason otherwise.
struct SP_ERP_PROCESSACUSTOMEDIOPRODUTOS_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    int PCOD_PROD = 0;
    QString PMESANOULTFECHTO;
    QDate PDT_INICIAL;
    QDate PDT_FINAL;
    QString PMESANOFECHTOATUAL;
    QString PUSUARIO;
    QString PINC_VARCALC_ST;
    QString PINC_VARCALC_IPI;
    QString PINC_VARCALC_PISCOF;
    QString PINC_VARCALC_ICMS;
    int PTIPO_DATA_EMITIDAS = 0;
};
struct SP_ERP_PROCESSACUSTOMEDIOPRODUTOS_Result {
    QString PMSG_ERRO;
};
SP_ERP_PROCESSACUSTOMEDIOPRODUTOS_Result
SP_ERP_PROCESSACUSTOMEDIOPRODUTOS(db::Database &db,
                                  const SP_ERP_PROCESSACUSTOMEDIOPRODUTOS_Args &args);

// The daily balances of many products over a period, in a few statements whatever the number
// of products and days: the balances at the end of the day before `first`
// (SaldosMovimentacoesProdutos) plus each day's movements up to `last`, read once per chunk
// of products. Keyed by the product asked for, one entry per day from `first` to `last`
// (none when `last` is before `first`); a product the company does not have is missing. No
// branch: every branch. Equal to calling SaldosMovimentacoesProdutos for each day.
QHash<int, QList<SaldoMovimentacoes>> SaldosDiariosProdutos(db::Database &db, int company,
                                                            std::optional<int> branch,
                                                            const QList<int> &products,
                                                            const QDate &first,
                                                            const QDate &last);

// PRC_ERP_ESTOQUE_PRODUTO_DATA: SALDO_QTD, the product's physical balance in the branch at the
// end of the day (its master's when it has one); 0 when the company has no such product. One
// product and day; the manufacturer files ask SaldosDiariosProdutos for all of theirs at once.
double PRC_ERP_ESTOQUE_PRODUTO_DATA(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_PROD,
                                    const QDate &PDATA);
// PRC_ERP_ESTOQUE_PRODUTO_DATA_JDE: the same balance as a whole number (its integer part).
int PRC_ERP_ESTOQUE_PRODUTO_DATA_JDE(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_PROD,
                                     const QDate &PDATA);

} // namespace tarvo::stock
