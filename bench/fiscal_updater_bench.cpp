// The fiscal updater's run over 20,000 products of the detailed model, each with one fiscal
// line: an update of the ICMS rate alone (one update routine call and one log item per line)
// and the creation of a new line on every product (one insert and one log item each), all in
// one transaction as the window runs it. Baseline: the same 20,000 rate changes as plain
// prepared UPDATEs in one transaction, with no routine and no log. On SQLite, or on PostgreSQL when
// TARVO_TEST_ENGINE=postgres and the PG* variables name a server (as tools/with-postgres sets
// them). Prints each run's ratio to the baseline measured in the same run.

#include "bench/ratio_reporter.h"
#include "bench/smoke.h"
#include "bench/statistics.h"
#include "catalogue/catalogue_schema.h"
#include "catalogue/fiscal_updater_run.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace tarvo;
using namespace tarvo::catalogue;

namespace {

const int productCount = tarvo::bench::smokeOr(20000, 100);

testing::TestDatabase &database()
{
    static std::unique_ptr<testing::TestDatabase> t = [] {
        auto made = std::make_unique<testing::TestDatabase>(std::initializer_list<void (*)()>{
            app::registerAppSchema, stock::registerStockSchema, registerCatalogueSchema});
        registerFiscalUpdaterRoutines();
        return made;
    }();
    return *t;
}

// Every product with the line 5102/SP at 18 %, and an empty log.
void prepare(db::Database &db)
{
    db::Transaction tx(db);
    for (const char *table :
         {"CE_PRODUTOS", "CE_PRODUTOS_TRIB", "CE_ATUALIZADOR_FISCAL_PRODUTOS_LOG",
          "CE_ATUALIZADOR_FISCAL_PRODUTOS_ITENS_LOG"})
        db.exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    QSqlQuery product = db.prepare(QStringLiteral(
        "INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, TIPO_INF_FISC, CEST) "
        "VALUES (1, ?, ?, '1', '0100100')"));
    QSqlQuery line = db.prepare(QStringLiteral(
        "INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS, RED_BC_ICMS, "
        "COD_FISCAL, CST_PIS, ALIQ_PIS) VALUES (1, ?, '5102', 'SP', 18, 10, 1, '01', 1.65)"));
    for (int p = 1; p <= productCount; ++p) {
        db.execPrepared(product, {p, QStringLiteral("PRODUTO %1").arg(p)});
        db.execPrepared(line, {p});
    }
    tx.commit();
    if (db.engine() == db::Engine::Postgres)
        tarvo::bench::analisa(db, QStringLiteral("ANALYZE"));
}

// The product list as step 3 gives it: one row per line.
QList<LinhaAtualizador> productList(db::Database &db)
{
    QList<LinhaAtualizador> list;
    QSqlQuery q = db.exec(QStringLiteral(
        "SELECT P.COD_PROD, P.DESCRICAO, T.CFOP, T.UF, T.COD_FISCAL, T.ALIQ_ICMS AS ICMS, "
        "T.RED_BC_ICMS AS BASEICMS, T.CST_PIS, T.ALIQ_PIS, P.TIPO_INF_FISC, P.CEST "
        "FROM CE_PRODUTOS P JOIN CE_PRODUTOS_TRIB T ON T.COD_EMP = P.COD_EMP AND "
        "T.COD_PROD = P.COD_PROD WHERE P.COD_EMP = 1 ORDER BY P.COD_PROD"));
    const QSqlRecord record = q.record();
    while (q.next()) {
        LinhaAtualizador row;
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i).toUpper(), q.value(i));
        list << row;
    }
    return list;
}

LinhaAtualizador workRow(const QString &cfop, const QString &uf)
{
    LinhaAtualizador w;
    for (const QString &c : camposLinhaTrabalho())
        w.insert(c, QVariant());
    w[QStringLiteral("CFOP")] = cfop;
    w[QStringLiteral("UF")] = uf;
    w[QStringLiteral("ICMS")] = 12.0;
    w[QStringLiteral("COD_FISCAL")] = 1;
    return w;
}

void run(benchmark::State &state, OperacaoFiscal operation)
{
    testing::TestDatabase &t = database();
    db::Database &db = t.db();
    for (auto _ : state) {
        state.PauseTiming();
        prepare(db);
        AtualizacaoFiscal data;
        data.operacao = operation;
        data.listaProdutosAberta = true;
        if (operation == OperacaoFiscal::Atualizar) {
            data.linhasTrabalho = {workRow(QString(), QString())};
            data.camposPreenchidos = {QStringLiteral("ICMS")};
            data.produtos = productList(db);
        } else {
            data.linhasTrabalho = {workRow(QStringLiteral("6102"), QStringLiteral("RJ"))};
            for (int p = 1; p <= productCount; ++p)
                data.produtos << LinhaAtualizador{
                    {QStringLiteral("COD_PROD"), p},
                    {QStringLiteral("DESCRICAO"), QStringLiteral("PRODUTO %1").arg(p)}};
        }
        state.ResumeTiming();

        ExecutaAtualizacaoFiscal(db, data, 1, QStringLiteral("BENCH"));

        state.PauseTiming();
        const int items =
            db.scalar(
                  QStringLiteral("SELECT COUNT(*) FROM CE_ATUALIZADOR_FISCAL_PRODUTOS_ITENS_LOG"))
                .toInt();
        if (items != productCount) {
            static std::string message;
            message = "expected one log item per product, got " + std::to_string(items);
            state.SkipWithError(message.c_str());
        }
        state.ResumeTiming();
    }
    state.counters["products"] = productCount;
}

void UpdateIcmsRate(benchmark::State &state)
{
    run(state, OperacaoFiscal::Atualizar);
}

void CreateLine(benchmark::State &state)
{
    run(state, OperacaoFiscal::CriarNova);
}

void BaselinePlainUpdates(benchmark::State &state)
{
    db::Database &db = database().db();
    for (auto _ : state) {
        state.PauseTiming();
        prepare(db);
        state.ResumeTiming();

        db::Transaction tx(db);
        QSqlQuery update = db.prepare(QStringLiteral(
            "UPDATE CE_PRODUTOS_TRIB SET ALIQ_ICMS = ? WHERE COD_EMP = 1 AND COD_PROD = ? AND "
            "CFOP = '5102' AND UF = 'SP'"));
        for (int p = 1; p <= productCount; ++p)
            db.execPrepared(update, {12.0, p});
        tx.commit();
    }
    state.counters["products"] = productCount;
}

BENCHMARK(BaselinePlainUpdates)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(2, 1))
    ->UseRealTime();
BENCHMARK(UpdateIcmsRate)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(2, 1))
    ->UseRealTime();
BENCHMARK(CreateLine)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(2, 1))
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("%s, %d products\n", qPrintable(database().db().dialect().name()), productCount);
    tarvo::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("UpdateIcmsRate", "BaselinePlainUpdates");
    reporter.printRatio("CreateLine", "BaselinePlainUpdates");
    benchmark::Shutdown();
    return reporter.exitCode();
}
