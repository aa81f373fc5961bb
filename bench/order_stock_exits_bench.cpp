// The stock exits of one 200-item order as the order finalisation makes them: per item one
// MovimentaEstoque exit of the physical balance and the item's distribution over its validity
// lots (half the products hold two lots, the other half none and go to their negative lot),
// against the baseline of 200 plain single-row inserts. Each round runs in one transaction
// that is rolled back, so every round starts from the same balances. SQLite, or PostgreSQL
// when TARVO_TEST_ENGINE=postgres and the PG* variables name a server (tools/with-postgres).
// Prints the ratios after the runs.

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "sales/sales_schema.h"
#include "stock/lot_rules.h"
#include "stock/stock_rules.h"
#include "stock/stock_schema.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

using namespace tarvo;

namespace {

constexpr int itemCount = 200;
constexpr int order = 5000;

const char *const baselineTable = R"(
CREATE TABLE BENCH_SAIDA (
  SEQ INTEGER NOT NULL,
  COD_EMP INTEGER NOT NULL,
  COD_FIL INTEGER NOT NULL,
  COD_PROD INTEGER NOT NULL,
  UNID VARCHAR(5),
  TIPO_MOVTO CHAR(1),
  QTD_MOVTO NUMERIC(15,3),
  HISTORICO VARCHAR(100),
  USUARIO VARCHAR(30),
  TIPO_BAIXA CHAR(1),
  PRIMARY KEY (SEQ)
);
)";

const QString history = QStringLiteral("Faturamento pelo pedido de venda 5000 filial 1");

double quantityOf(int item)
{
    return double(item % 7) + 1.5;
}

testing::TestDatabase &database()
{
    static std::unique_ptr<testing::TestDatabase> t = [] {
        auto made = std::make_unique<testing::TestDatabase>(
            std::initializer_list<void (*)()>{app::registerAppSchema, sales::registerSalesSchema,
                                              stock::registerStockSchema},
            QString::fromUtf8(baselineTable));
        db::Database &db = made->db();
        db::Transaction tx(db);
        QSqlQuery product = db.prepare(QStringLiteral(
            "INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE, EST_FISCAL) "
            "VALUES (1, ?, ?, 'UN', 1000, 1000)"));
        QSqlQuery branch = db.prepare(
            QStringLiteral("INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, "
                           "EST_FISCAL, QTD_EMPENHO, SEQ_MOVIMENTO) VALUES (1, 1, ?, 1000, 1000, "
                           "0, 0)"));
        QSqlQuery lot = db.prepare(QStringLiteral(
            "INSERT INTO CE_LOTEVALIDADE (ID_LOTEVALIDADE, COD_EMP, COD_FIL, COD_PROD, NUM_LOTE, "
            "DT_VALIDADE, SLD_INICIAL, SAIDAS, SLD_FINAL) VALUES (?, 1, 1, ?, ?, ?, ?, 0, ?)"));
        const QDate validity = QDate::currentDate().addYears(1);
        int lotId = 0;
        for (int p = 1; p <= itemCount; ++p) {
            db.execPrepared(product, {p, QStringLiteral("PRODUTO %1").arg(p)});
            db.execPrepared(branch, {p});
            if (p % 2 == 1)
                continue;
            // The first lot holds less than the item takes, so the item spans both.
            for (int l = 0; l < 2; ++l) {
                const double balance = l == 0 ? 1.0 : 500.0;
                ++lotId;
                db.execPrepared(lot,
                                {lotId, p, lotId * 10, validity.addDays(l * 30), balance, balance});
            }
        }
        tx.commit();
        return made;
    }();
    return *t;
}

void MovimentaEstoqueAlone(benchmark::State &state)
{
    db::Database &db = database().db();
    for (auto _ : state) {
        db::Transaction tx(db);
        for (int item = 1; item <= itemCount; ++item)
            stock::MovimentaEstoque(db, 1, 1, item, QStringLiteral("UN"), QStringLiteral("S"),
                                    quantityOf(item), history, QStringLiteral("BENCH"),
                                    QStringLiteral("0"), QStringLiteral("N"), QStringLiteral("S"));
        tx.rollback();
    }
    state.counters["items"] = itemCount;
}

void ExitsWithLots(benchmark::State &state)
{
    db::Database &db = database().db();
    for (auto _ : state) {
        db::Transaction tx(db);
        for (int item = 1; item <= itemCount; ++item) {
            stock::MovimentaEstoque(db, 1, 1, item, QStringLiteral("UN"), QStringLiteral("S"),
                                    quantityOf(item), history, QStringLiteral("BENCH"),
                                    QStringLiteral("0"), QStringLiteral("N"), QStringLiteral("S"));
            stock::DistribuiItemPedidoLotesValidade(db, 1, 1, item, order, item, quantityOf(item));
        }
        tx.rollback();
    }
    state.counters["items"] = itemCount;
}

void PlainInserts(benchmark::State &state)
{
    db::Database &db = database().db();
    for (auto _ : state) {
        db::Transaction tx(db);
        QSqlQuery insert = db.prepare(QStringLiteral(
            "INSERT INTO BENCH_SAIDA (SEQ, COD_EMP, COD_FIL, COD_PROD, UNID, TIPO_MOVTO, "
            "QTD_MOVTO, HISTORICO, USUARIO, TIPO_BAIXA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int item = 1; item <= itemCount; ++item)
            db.execPrepared(insert, {item, 1, 1, item, QStringLiteral("UN"), QStringLiteral("S"),
                                     quantityOf(item), history, QStringLiteral("BENCH"),
                                     QStringLiteral("0")});
        tx.rollback();
    }
    state.counters["items"] = itemCount;
}

// Medians of several runs, so that a busy moment of the machine does not decide the ratio.
BENCHMARK(PlainInserts)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)->UseRealTime();
BENCHMARK(MovimentaEstoqueAlone)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->UseRealTime();
BENCHMARK(ExitsWithLots)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->UseRealTime();

// Keeps each benchmark's median time per iteration to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("%s, the stock exits of a %d-item order\n",
                qPrintable(database().db().dialect().name()), itemCount);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double plain = reporter.times["PlainInserts"];
    if (plain > 0)
        std::printf("medians against the plain inserts: MovimentaEstoque %.1fx, with the lots "
                    "%.1fx\n",
                    reporter.times["MovimentaEstoqueAlone"] / plain,
                    reporter.times["ExitsWithLots"] / plain);
    benchmark::Shutdown();
    return 0;
}
