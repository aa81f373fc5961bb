// The daily stock balances of a manufacturer's "Primeiro Envio" (15 months of days) for 2,000
// products through stock::SaldosDiariosProdutos, against the baseline of one balance call per
// product and day (PRC_ERP_ESTOQUE_PRODUTO_DATA) in the same run. The baseline is timed over a
// sample of the products and scaled to all of them (a call costs alike for every product): a
// full baseline would take minutes. On SQLite, or on PostgreSQL when TARVO_TEST_ENGINE=postgres
// (tools/with-postgres). Prints both and the ratio (target: under 0.05).

#include "bench/median.h"
#include "bench/smoke.h"
#include "bench/statistics.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "stock/stock_balance_routines.h"
#include "stock/stock_schema.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <cstdio>
#include <vector>

using namespace tarvo;

namespace {

const int productCount = tarvo::bench::smokeOr(2000, 20);
const int sampleCount = tarvo::bench::smokeOr(20, 2);
const QDate first = QDate(2024, 1, 1);
const QDate last = tarvo::bench::smokeRun() ? QDate(2024, 1, 10) : QDate(2025, 3, 31);
constexpr int movementsPerProduct = 30;
constexpr int rounds = 3;

void seed(db::Database &db)
{
    db::Transaction tx(db);
    QSqlQuery produto = db.prepare(QStringLiteral(
        "INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES (1, ?, ?, 'UN')"));
    QSqlQuery movimento = db.prepare(QStringLiteral(
        "INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL, SEQ_MOVIMENTO,"
        " DT_MOVIMENTO, DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA, QTD_MOVTO, QTD_FISICO,"
        " QTD_FISCAL) VALUES (1, ?, 1, ?, ?, ?, 'E', '2', ?, ?, ?)"));
    const qint64 span = first.addDays(-60).daysTo(last);
    int seq = 0;
    for (int p = 1; p <= productCount; ++p) {
        db.execPrepared(produto, {p, QStringLiteral("PRODUTO %1").arg(p)});
        for (int m = 0; m < movementsPerProduct; ++m) {
            const QDateTime when(first.addDays(-60 + (p * 37 + m * 101) % span), QTime(10, 0));
            const double qtd = (m % 3 == 0) ? -2.0 : 5.0;
            db.execPrepared(movimento, {p, ++seq, when, when, qtd, qtd, qtd});
        }
    }
    tx.commit();
}

double series(db::Database &db, const QList<int> &products, double &check)
{
    QElapsedTimer timer;
    timer.start();
    const auto all = stock::SaldosDiariosProdutos(db, 1, 1, products, first, last);
    check = all.value(products.first()).last().fisico;
    return double(timer.nsecsElapsed()) / 1e6;
}

double perCall(db::Database &db, const QList<int> &sample, double &check)
{
    QElapsedTimer timer;
    timer.start();
    for (int p : sample)
        for (QDate d = first; d <= last; d = d.addDays(1))
            check = stock::PRC_ERP_ESTOQUE_PRODUTO_DATA(db, 1, 1, p, d);
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    testing::TestDatabase t({app::registerAppSchema, stock::registerStockSchema});
    db::Database &db = t.db();
    seed(db);
    if (db.engine() == db::Engine::Postgres)
        tarvo::bench::analisa(db, QStringLiteral("ANALYZE"));
    QList<int> products;
    for (int p = 1; p <= productCount; ++p)
        products << p;
    QList<int> sample;
    for (int i = 0; i < sampleCount; ++i)
        sample << products[i * productCount / sampleCount];
    const qint64 days = first.daysTo(last) + 1;

    std::vector<double> serie;
    std::vector<double> chamadas;
    double a = 0, b = 0;
    for (int r = 0; r < rounds; ++r) {
        serie.push_back(series(db, products, a));
        chamadas.push_back(perCall(db, sample, b) * productCount / sampleCount);
        std::printf("  round %d: series %.1f ms, one call per product and day %.1f ms (scaled)\n",
                    r + 1, serie.back(), chamadas.back());
    }
    const double serieMs = tarvo::bench::median(serie);
    const double chamadasMs = tarvo::bench::median(chamadas);
    std::printf("%s, %d products x %lld days, median of %d rounds:\n",
                qPrintable(db.dialect().name()), productCount, days, rounds);
    std::printf("  series:            %10.1f ms\n", serieMs);
    std::printf("  per product & day: %10.1f ms (from %d products)\n", chamadasMs, sampleCount);
    std::printf("  ratio series / per call: %.4f (target under 0.05)\n", serieMs / chamadasMs);
    return a == stock::PRC_ERP_ESTOQUE_PRODUTO_DATA(db, 1, 1, products.first(), last) ? 0 : 1;
}
