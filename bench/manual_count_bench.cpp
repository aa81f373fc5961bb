// Processing an inventory count of 5,000 products through both phases (the movements computed
// from the balances at the count's date, then posted through the stock procedure, the processed
// mark) against the baseline of the same 10,000 postings made directly through MovimentaEstoque
// in one transaction. A second figure processes the count as a past one that keeps today's
// balance, which adds the counter-transaction (5,000 more items stored and posted). On SQLite,
// or on PostgreSQL when TARVO_TEST_ENGINE=postgres and the PG* variables name a server (as
// tools/with-postgres sets them).

#include "bench/smoke.h"
#include "bench/statistics.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "stock/manual_transaction.h"
#include "stock/stock_rules.h"
#include "stock/stock_schema.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

using namespace tarvo;

namespace {

const int itemCount = tarvo::bench::smokeOr(5000, 50);
const QDateTime kNow(QDate(2026, 3, 15), QTime(10, 0));

testing::TestDatabase &database()
{
    static std::unique_ptr<testing::TestDatabase> t = [] {
        auto made = std::make_unique<testing::TestDatabase>(std::initializer_list<void (*)()>{
            app::registerAppSchema, invoicing::registerInvoicingSchema,
            stock::registerStockSchema});
        db::Database &db = made->db();
        db.setFixedClock(kNow);
        db::Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES "
                               "(1, 1, 'MATRIZ')"));
        db.exec(QStringLiteral("INSERT INTO CE_PARAMETRO (HAB_ESTOQPORFILIAL) VALUES ('N')"));
        QSqlQuery product = db.prepare(QStringLiteral(
            "INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE, EST_FISCAL) "
            "VALUES (1, ?, ?, 'UN', 0, 0)"));
        for (int p = 1; p <= itemCount; ++p)
            db.execPrepared(product, {p, QStringLiteral("PRODUTO %1").arg(p)});
        tx.commit();
        db::TRyApplicationContextUserData user;
        user.nickname = QStringLiteral("BENCH");
        db::TRyApplicationContext::SetUserData(user);
        return made;
    }();
    return *t;
}

// Every product held 20 since 01/02; a registered count of them all, dated `day`.
void prepareCount(db::Database &db, const QDate &day)
{
    db::Transaction tx(db);
    for (const char *table : {"CE_MOVIMENTO_ESTOQUE", "CE_ESTOQUEFILIAL", "CE_TRANSACAO_AVULSA",
                              "CE_TRANSACAO_AVULSA_ITEM", "NF_FECHTO_ESTOQUE"})
        db.exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    const QDateTime since(QDate(2026, 2, 1), QTime(12, 0));
    QSqlQuery history = db.prepare(QStringLiteral(
        "INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL, SEQ_MOVIMENTO, "
        "COD_PROD_ORIGEM, DT_MOVIMENTO, DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA, UNID, QTD_MOVTO, "
        "QTD_FISICO, QTD_FISCAL) VALUES (1, ?, 1, 1, ?, ?, ?, 'E', '2', 'UN', 20, 20, 20)"));
    QSqlQuery balance = db.prepare(QStringLiteral(
        "INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL, "
        "SEQ_MOVIMENTO) VALUES (1, 1, ?, 20, 20, 1)"));
    QSqlQuery item = db.prepare(QStringLiteral(
        "INSERT INTO CE_TRANSACAO_AVULSA_ITEM (COD_EMP, COD_LANC, ITEM, COD_PROD, DESCRICAO, "
        "QTD, UNID, VAL_CUSTO) VALUES (1, 1, ?, ?, ?, ?, 'UN', 2.5)"));
    for (int p = 1; p <= itemCount; ++p) {
        db.execPrepared(history, {p, p, since, since});
        db.execPrepared(balance, {p});
        db.execPrepared(item, {p, p, QStringLiteral("PRODUTO %1").arg(p), double(p % 40)});
    }
    db.exec(QStringLiteral("INSERT INTO CE_TRANSACAO_AVULSA (COD_EMP, COD_DIV, COD_LANC, TIPO, "
                           "DATA, DT_DOC, TIPO_ESTOQUE, CE_STATUS, IMPORTACAO_PLANILHA) VALUES "
                           "(1, 1, 1, 'C', ?, ?, '2', '0', 'N')"),
            {QDateTime(day, QTime(0, 0)), kNow});
    tx.commit();
    if (db.engine() == db::Engine::Postgres)
        tarvo::bench::analisa(db, QStringLiteral("ANALYZE"));
}

void processCount(benchmark::State &state, const QDate &day, int expectedHeaders)
{
    testing::TestDatabase &t = database();
    for (auto _ : state) {
        state.PauseTiming();
        prepareCount(t.db(), day);
        std::unique_ptr<db::Database> connection = t.openAnother();
        connection->setFixedClock(kNow);
        stock::TRyTransAvulsaEstoqueLanc lanc(std::move(connection));
        state.ResumeTiming();

        const bool done = lanc.Carregar(1, 1, 1) && lanc.ProcessarEstoque(1);

        state.PauseTiming();
        const int headers = t.db()
                                .scalar(QStringLiteral("SELECT COUNT(*) FROM CE_TRANSACAO_AVULSA "
                                                       "WHERE CE_STATUS = '1'"))
                                .toInt();
        if (!done || headers != expectedHeaders) {
            static std::string message;
            message = (QStringLiteral("processing failed: ") + lanc.lastError).toStdString();
            state.SkipWithError(message.c_str());
        }
        state.ResumeTiming();
    }
    state.counters["items"] = itemCount;
}

void ProcessCount(benchmark::State &state)
{
    processCount(state, kNow.date(), 1);
}

void ProcessPastCountKeepingToday(benchmark::State &state)
{
    processCount(state, QDate(2026, 2, 20), 2);
}

// Baseline: the 10,000 postings alone, straight through MovimentaEstoque.
void PostingsAlone(benchmark::State &state)
{
    testing::TestDatabase &t = database();
    for (auto _ : state) {
        state.PauseTiming();
        prepareCount(t.db(), kNow.date());
        // On a connection of its own, as processing has.
        std::unique_ptr<db::Database> connection = t.openAnother();
        connection->setFixedClock(kNow);
        state.ResumeTiming();
        db::Database &db = *connection;
        db::Transaction tx(db);
        for (int p = 1; p <= itemCount; ++p) {
            const double quantity = std::abs(double(p % 40) - 20);
            const QString type = p % 40 >= 20 ? QStringLiteral("E") : QStringLiteral("S");
            for (const QString &kind : {QStringLiteral("0"), QStringLiteral("1")})
                stock::MovimentaEstoque(db, 1, 1, p, QStringLiteral("UN"), type, quantity,
                                        QStringLiteral("Transação Contagem: 1 "),
                                        QStringLiteral("BENCH"), kind);
        }
        tx.commit();
    }
    state.counters["items"] = itemCount;
}

BENCHMARK(PostingsAlone)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(2, 1))
    ->UseRealTime();
BENCHMARK(ProcessCount)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(2, 1))
    ->UseRealTime();
BENCHMARK(ProcessPastCountKeepingToday)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(2, 1))
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("%s, a count of %d items\n", qPrintable(database().db().dialect().name()),
                itemCount);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
