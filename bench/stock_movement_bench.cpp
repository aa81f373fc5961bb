// 10,000 stock movements through MovimentaEstoque (branch and company balances under row
// locks, one history row each) against the baseline of plain single-row inserts of the same
// data, both in transactions of one document's 100 movements as an order, invoice or receipt
// posts them, on SQLite, or on PostgreSQL when TARVO_TEST_ENGINE=postgres and the PG* variables
// name a server (as tools/with-postgres sets them). Prints movements per second and the ratio.

#include "bench/baseline_movement.h"
#include "bench/median.h"
#include "bench/smoke.h"
#include "bench/statistics.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "stock/stock_rules.h"
#include "stock/stock_schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tarvo;

namespace {

const int movementCount = tarvo::bench::smokeOr(10000, 200);
constexpr int productCount = 200;
constexpr int branchCount = 3;
constexpr int rounds = 3;
constexpr int documentSize = 100;

struct Movement {
    int branch;
    int product;
    QString type;
    double quantity;
    QString kind;
    QString history;
};

std::vector<Movement> movements()
{
    static const QString types[] = {QStringLiteral("E"), QStringLiteral("S"), QStringLiteral("E"),
                                    QStringLiteral("F")};
    static const QString kinds[] = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    std::vector<Movement> all;
    all.reserve(movementCount);
    for (int i = 0; i < movementCount; ++i)
        all.push_back({i % branchCount + 1, (i * 7) % productCount + 1, types[i % 4],
                       double(i % 13) + 0.125, kinds[i % 3],
                       QStringLiteral("Faturamento pelo pedido de venda %1 filial %2")
                           .arg(i)
                           .arg(i % branchCount + 1)});
    return all;
}

void seed(db::Database &db)
{
    db::Transaction tx(db);
    for (int p = 1; p <= productCount; ++p)
        db.exec(QStringLiteral("INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, "
                               "ESTOQUE, EST_FISCAL) VALUES (1, ?, ?, 'UN', 0, 0)"),
                {p, QStringLiteral("PRODUTO %1").arg(p)});
    tx.commit();
}

double throughMovimentaEstoque(db::Database &db, const std::vector<Movement> &all)
{
    db.exec(QStringLiteral("DELETE FROM CE_MOVIMENTO_ESTOQUE"));
    db.exec(QStringLiteral("DELETE FROM CE_ESTOQUEFILIAL"));
    QElapsedTimer timer;
    timer.start();
    for (std::size_t first = 0; first < all.size(); first += documentSize) {
        db::Transaction tx(db);
        for (std::size_t i = first; i < std::min(all.size(), first + documentSize); ++i) {
            const Movement &m = all[i];
            stock::MovimentaEstoque(db, 1, m.branch, m.product, QStringLiteral("UN"), m.type,
                                    m.quantity, m.history, QStringLiteral("BENCH"), m.kind);
        }
        tx.commit();
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

double plainInserts(db::Database &db, const std::vector<Movement> &all)
{
    db.exec(QStringLiteral("DELETE FROM BENCH_MOVIMENTO"));
    QElapsedTimer timer;
    timer.start();
    QSqlQuery insert = db.prepare(tarvo::bench::baselineMovementInsert());
    int seq = 0;
    for (std::size_t first = 0; first < all.size(); first += documentSize) {
        db::Transaction tx(db);
        for (std::size_t i = first; i < std::min(all.size(), first + documentSize); ++i) {
            const Movement &m = all[i];
            db.execPrepared(insert, {++seq, 1, m.branch, m.product, QStringLiteral("UN"), m.type,
                                     m.quantity, m.history, QStringLiteral("BENCH"), m.kind});
        }
        tx.commit();
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    testing::TestDatabase t({app::registerAppSchema, stock::registerStockSchema},
                            tarvo::bench::baselineMovementTable());
    db::Database &db = t.db();
    seed(db);
    // A working database has statistics of its tables (autovacuum analyses a table just filled).
    if (db.engine() == db::Engine::Postgres)
        tarvo::bench::analisa(db, QStringLiteral("ANALYZE"));
    const std::vector<Movement> all = movements();

    // Every round counts, the first too: it is the one a fresh connection pays (statements
    // prepared, tables without statistics).
    std::vector<double> routine;
    std::vector<double> plain;
    for (int r = 0; r < rounds; ++r) {
        routine.push_back(throughMovimentaEstoque(db, all));
        plain.push_back(plainInserts(db, all));
        std::printf("  round %d: MovimentaEstoque %.1f ms, plain inserts %.1f ms, ratio %.1fx\n",
                    r + 1, routine.back(), plain.back(), routine.back() / plain.back());
    }
    const double routineMs = tarvo::bench::median(routine);
    const double plainMs = tarvo::bench::median(plain);
    const int history =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE")).toInt();
    std::printf("%s, %d movements in transactions of %d, median of %d rounds:\n",
                qPrintable(db.dialect().name()), movementCount, documentSize, rounds);
    std::printf("  MovimentaEstoque: %9.1f ms  %9.0f movements/s  (%d history rows)\n", routineMs,
                movementCount / (routineMs / 1000), history);
    std::printf("  plain inserts:    %9.1f ms  %9.0f rows/s\n", plainMs,
                movementCount / (plainMs / 1000));
    std::printf("  ratio MovimentaEstoque / plain insert: %.1fx\n", routineMs / plainMs);
    return history == movementCount ? 0 : 1;
}
