#pragma once

// A company's history for the benchmarks that must not grow with it: invoiced orders with their
// invoice links, and receivable titles of one instalment paid by their settled boleto, each set
// written by one statement. Keys start far above the benchmarks' own rows.

#include "bench/statistics.h"
#include "framework/db/database.h"

#include <QString>

#include <cstdio>
#include <vector>

namespace tarvo::bench {

constexpr int kFirstHistoryKey = 5000001;

// The rows first + 1 … last of the numbers a statement's recursive N(X) gives.
inline QString historyNumbers(int first, int last)
{
    return QStringLiteral("WITH RECURSIVE N (X) AS (SELECT %1 UNION ALL SELECT X + 1 FROM N"
                          " WHERE X < %2) ")
        .arg(first + 1)
        .arg(last);
}

// Orders first + 1 … last of branch 1, each invoiced by its own launch of branches 1 and 2 in
// turn (launch numbers repeat across branches, as each branch numbers its own).
inline void addOrderHistory(db::Database &db, int first, int last)
{
    if (last <= first)
        return;
    db.exec(historyNumbers(first, last) +
            QStringLiteral("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SITUACAO,"
                           " VR_PEDIDO, VR_COMISSAO, TIPO_PERC_DESC_TOTAL, PERC_DESC_TOTAL)"
                           " SELECT 1, %1 + X, 1, 1, 'F', 100, 2, 1, 5 FROM N")
                .arg(kFirstHistoryKey));
    db.exec(historyNumbers(first, last) +
            QStringLiteral("INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED)"
                           " SELECT 1, 1 + X % 2, %1 + X / 2, %1 + X FROM N")
                .arg(kFirstHistoryKey));
}

// Titles first + 1 … last of branches 1 and 2 in turn, each with one instalment paid and
// remitted long ago and its boleto settled (BOLID and NOSSONUMERO the title's number).
inline void addReceivableHistory(db::Database &db, int first, int last)
{
    if (last <= first)
        return;
    db.exec(historyNumbers(first, last) +
            QStringLiteral("INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI,"
                           " DATA, VALOR, SITUACAO) SELECT 1, 1 + X % 2, %1 + X, 'NF', '1', 1,"
                           " '2025-02-10 00:00:00', 10, 'A' FROM N")
                .arg(kFirstHistoryKey));
    db.exec(historyNumbers(first, last) +
            QStringLiteral("INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE,"
                           " PARCELA, DT_VECTO, VR_PAR, DT_PAGTO, VR_PAGO, TIPOLIQ, BOLID, BANCOB,"
                           " CARCOB, DT_CMP_CAR, DT_GER_ARQ_REM) SELECT 1, 1 + X % 2, %1 + X,"
                           " 'NF', '1', 1, '2025-03-10 00:00:00', 10, '2025-03-10 00:00:00', 10,"
                           " 'LIQ.TOT', %1 + X, '033', '101', '2025-02-10 00:00:00',"
                           " '2025-02-11 00:00:00' FROM N")
                .arg(kFirstHistoryKey));
    db.exec(historyNumbers(first, last) +
            QStringLiteral("INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, BOLID, COD_BAN,"
                           " COD_CAR, VLR_BOLETO, VLR_PAGO, DT_VENCTO, FLAG) SELECT 1, %1 + X,"
                           " %1 + X, '237', '09', 10, 10, '2025-03-10 00:00:00', '1' FROM N")
                .arg(kFirstHistoryKey));
}

// After a history's load, PostgreSQL's planner statistics, as the program gathers them after a
// bulk load: without them the planner takes a company-wide index for a key lookup on these
// tables (their estimated size stays far below their rows) and reads the history per row.
// SQLite's plans are its own without statistics.
inline void gatherStatistics(db::Database &db)
{
    if (db.engine() == db::Engine::Postgres)
        tarvo::bench::analisa(db, QStringLiteral("ANALYZE"));
}

// The history sizes of a run: 2,000 and 20,000; with the full size also 200,000.
inline std::vector<int> historySizes(bool full)
{
    return full ? std::vector<int>{2000, 20000, 200000} : std::vector<int>{2000, 20000};
}

// "growth <what> at <n> / at <n/10>: 1.05x" for each size after the first.
inline void printGrowth(const char *what, const std::vector<int> &sizes,
                        const std::vector<double> &times)
{
    for (size_t i = 1; i < sizes.size() && i < times.size(); ++i)
        std::printf("growth %s at %d / at %d prior rows: %.2fx\n", what, sizes[i], sizes[i - 1],
                    times[i] / times[i - 1]);
}

} // namespace tarvo::bench
