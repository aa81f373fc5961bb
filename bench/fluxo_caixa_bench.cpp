// The cash flow's run over seven planned and seven realised periods and 500 expense accounts
// (20,000 receivable and 5,000 payable instalments) against the period routines called once per
// period in the same run: the ratio is what the whole table costs beyond the plain sums (target:
// under 3). On SQLite, or on PostgreSQL when TARVO_TEST_ENGINE=postgres and the PG* variables
// name a server (as tools/with-postgres sets them).

#include "bench/ratio_reporter.h"
#include "bench/smoke.h"
#include "bench/statistics.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "payables/payables_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receivables/receivables_schema.h"
#include "treasury/fluxo_caixa.h"
#include "treasury/treasury_schema.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace tarvo;

namespace {

const int contas = tarvo::bench::smokeOr(500, 5);
const int parcelasReceber = tarvo::bench::smokeOr(20000, 50);
const int parcelasPagar = tarvo::bench::smokeOr(5000, 20);
const QDate hoje(2026, 3, 10);

QList<treasury::PeriodoFluxoCaixa> periodos(bool previsto)
{
    QList<treasury::PeriodoFluxoCaixa> out;
    for (int n = 1; n <= treasury::kPeriodosFluxoCaixa; ++n)
        out << (previsto ? treasury::PeriodoFluxoCaixa{n, hoje.addDays(7 * (n - 1)),
                                                       hoje.addDays(7 * n - 1)}
                         : treasury::PeriodoFluxoCaixa{n, hoje.addDays(-7 * (8 - n)),
                                                       hoje.addDays(-7 * (7 - n) - 1)});
    return out;
}

testing::TestDatabase &database()
{
    static std::unique_ptr<testing::TestDatabase> t = [] {
        auto made = std::make_unique<testing::TestDatabase>(std::initializer_list<void (*)()>{
            app::registerAppSchema, commercial::registerCommercialSchema,
            purchasing::registerPurchasingSchema, receivables::registerReceivablesSchema,
            payables::registerPayablesSchema, treasury::registerTreasurySchema});
        db::Database &db = made->db();
        db::Transaction tx(db);
        QSqlQuery conta = db.prepare(QStringLiteral(
            "INSERT INTO CP_CONTASDESP (COD_EMP, COD_CONTA, DESCRICAO) VALUES (1, ?, ?)"));
        for (int c = 1; c <= contas; ++c)
            db.execPrepared(conta, {c, QStringLiteral("CONTA %1").arg(c)});
        QSqlQuery receber = db.prepare(QStringLiteral(
            "INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, DT_VECTO,"
            " VR_PAR, DT_PAGTO, VR_PAGO) VALUES (1, 1, ?, 'NF', '1', 1, ?, ?, ?, ?)"));
        for (int i = 1; i <= parcelasReceber; ++i) {
            const bool pago = i % 2 == 0;
            const QDate vecto = hoje.addDays(i % 98 - 49);
            db.execPrepared(receber, {i, vecto, double(i % 300) + 0.5,
                                      pago ? QVariant(vecto) : QVariant(),
                                      pago ? QVariant(double(i % 300) + 0.5) : QVariant()});
        }
        QSqlQuery titulo = db.prepare(QStringLiteral(
            "INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV, FLAG,"
            " OPERACAO) VALUES (1, ?, ?, 'DP', 1, ?, ?)"));
        QSqlQuery pagar = db.prepare(QStringLiteral(
            "INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA, VR_PARCELA,"
            " DT_VENCTO, DT_PAGTO, VR_PAGO) VALUES (1, ?, ?, 'DP', 1, ?, ?, ?, ?)"));
        for (int i = 1; i <= parcelasPagar; ++i) {
            const int forn = i % contas + 1;
            const bool pago = i % 3 == 0;
            const QDate vecto = hoje.addDays(i % 98 - 49);
            db.execPrepared(titulo, {forn, i, i % 4 == 0 ? QStringLiteral("F") : QStringLiteral("D"),
                                     i % 5 == 0 ? QStringLiteral("P") : QStringLiteral("E")});
            db.execPrepared(pagar, {forn, i, double(i % 200) + 0.25, vecto,
                                    pago ? QVariant(vecto) : QVariant(),
                                    pago ? QVariant(double(i % 200) + 0.25) : QVariant()});
        }
        tx.commit();
        if (db.engine() == db::Engine::Postgres)
            tarvo::bench::analisa(db, QStringLiteral("ANALYZE"));
        return made;
    }();
    return *t;
}

void FluxoCaixa(benchmark::State &state)
{
    db::Database &db = database().db();
    for (auto _ : state) {
        const treasury::ResultadoFluxoCaixa r =
            treasury::CalculaFluxoCaixa(db, 1, periodos(true), periodos(false), {});
        if (r.previsto.size() < qsizetype(2 * contas))
            state.SkipWithError("the table lacks the expense accounts");
        benchmark::DoNotOptimize(r.previsto.size());
    }
}

// Baseline: each period's inflow and outflow routines of both kinds, once per period.
void RotinasPorPeriodo(benchmark::State &state)
{
    db::Database &db = database().db();
    for (auto _ : state) {
        for (const treasury::PeriodoFluxoCaixa &p : periodos(true)) {
            const treasury::SP_ERP_CONS_FLXCX_PERIODO_Args a{1, 0, p.dtIni, p.dtFim,
                                                             QStringLiteral("N")};
            benchmark::DoNotOptimize(treasury::SP_ERP_CONS_FLXCX_ENTRADAS_PERIODO(db, a).size());
            benchmark::DoNotOptimize(treasury::SP_ERP_CONS_FLXCX_SAIDAS_PERIODO(db, a).size());
        }
        for (const treasury::PeriodoFluxoCaixa &p : periodos(false)) {
            const treasury::SP_ERP_CONS_FLXCX_PERIODO_REALIZADO_Args a{1, 0, p.dtIni, p.dtFim, 0};
            benchmark::DoNotOptimize(
                treasury::SP_ERP_CONS_FLXCX_ENTRADAS_PERIODO_REALIZADO(db, a).size());
            benchmark::DoNotOptimize(
                treasury::SP_ERP_CONS_FLXCX_SAIDAS_PERIODO_REALIZADO(db, a).size());
        }
    }
}

BENCHMARK(RotinasPorPeriodo)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(tarvo::bench::smokeOr(1.0, 0.001))
    ->Repetitions(tarvo::bench::smokeOr(3, 1));
BENCHMARK(FluxoCaixa)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(tarvo::bench::smokeOr(1.0, 0.001))
    ->Repetitions(tarvo::bench::smokeOr(3, 1));

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    database(); // built before timing
    tarvo::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("%s, %d expense accounts, %d receivable and %d payable instalments\n",
                qPrintable(database().db().dialect().name()), contas, parcelasReceber,
                parcelasPagar);
    reporter.printRatio("FluxoCaixa", "RotinasPorPeriodo");
    benchmark::Shutdown();
    return reporter.exitCode();
}
