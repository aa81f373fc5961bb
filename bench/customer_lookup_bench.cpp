// The customer lookup's name search on a generated register of 100,000 customers of one company
// (and 10,000 of another), with accented trade names, through the statement and dataset the
// lookup window uses: "begins with" a few letters (about one customer in 40) and "Por
// Semelhança" a word inside the name (about one in 20), typed without accents and in lower
// case. The baseline is the bare folding comparison over every customer of the company, in the
// same run. On SQLite, or on PostgreSQL when TARVO_TEST_ENGINE=postgres and the PG* variables
// name a server (as tools/with-postgres sets them). Each run checks the rows it found.

#include "bench/ratio_reporter.h"
#include "bench/smoke.h"
#include "bench/statistics.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "sales/consulta_cliente.h"
#include "sales/sales_schema.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace tarvo;

namespace {

const int customerCount = tarvo::bench::smokeOr(100000, 200);

const char16_t *const kinds[] = {u"MERCEARIA", u"PADARIA",      u"AÇOUGUE", u"FARMÁCIA",
                                 u"BAR",       u"SUPERMERCADO", u"EMPÓRIO", u"LANCHONETE",
                                 u"DROGARIA",  u"CONVENIÊNCIA"};
const char16_t *const names[] = {u"SÃO JOÃO",  u"SANTA LÚCIA", u"BOM JESUS", u"NOSSA SENHORA",
                                 u"ESTRELA",   u"PARAÍSO",     u"CENTRAL",   u"DO ZÉ",
                                 u"UNIÃO",     u"PROGRESSO",   u"AVENIDA",   u"JARDIM",
                                 u"PRIMAVERA", u"BELA VISTA",  u"IPÊ",       u"AMÉRICA",
                                 u"BRASÍLIA",  u"CONFIANÇA",   u"ECONÔMICO", u"FAMÍLIA"};
constexpr int kindCount = int(sizeof(kinds) / sizeof(kinds[0]));
constexpr int nameCount = int(sizeof(names) / sizeof(names[0]));

testing::TestDatabase &database()
{
    static std::unique_ptr<testing::TestDatabase> t = [] {
        auto made = std::make_unique<testing::TestDatabase>(std::initializer_list<void (*)()>{
            app::registerAppSchema, commercial::registerCommercialSchema,
            sales::registerSalesSchema});
        db::Database &db = made->db();
        db::Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                               " (1, 1, 'MACEIÓ', 'AL'), (1, 2, 'ARAPIRACA', 'AL'),"
                               " (2, 1, 'RECIFE', 'PE')"));
        QSqlQuery insert = db.prepare(QStringLiteral(
            "INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, RAZAO_SOCIAL, CNPJ, CIDADE,"
            " UF, ENDERECO, BAIRRO, TELEFONES, VENDEDOR) VALUES (?, ?, ?, ?, ?, ?, 'AL', ?, ?,"
            " ?, ?)"));
        for (int company : {1, 2}) {
            const int count = company == 1 ? customerCount : customerCount / 10;
            for (int c = 1; c <= count; ++c) {
                const QString fantasia = QString::fromUtf16(kinds[c % kindCount]) +
                                         QLatin1Char(' ') +
                                         QString::fromUtf16(names[(c / kindCount) % nameCount]) +
                                         QStringLiteral(" %1").arg(c / (kindCount * nameCount));
                db.execPrepared(insert,
                                {company, c, fantasia.left(30),
                                 (fantasia + QStringLiteral(" LTDA")).left(50),
                                 QStringLiteral("%1").arg(c, 14, 10, QLatin1Char('0')), 1 + c % 2,
                                 QStringLiteral("RUA %1").arg(c % 500), QStringLiteral("CENTRO"),
                                 QStringLiteral("8233%1").arg(c % 10000), c % 30});
            }
        }
        tx.commit();
        if (db.engine() == db::Engine::Postgres)
            tarvo::bench::analisa(db, QStringLiteral("ANALYZE TCLIENTES"));
        return made;
    }();
    return *t;
}

void search(benchmark::State &state, const QString &text, bool semelhanca, int expectedRows)
{
    db::Database &db = database().db();
    sales::FiltroConsultaCliente filtro;
    filtro.company = 1;
    filtro.texto = text;
    filtro.semelhanca = semelhanca;
    const sales::ComandoConsultaCliente command = sales::MontaConsultaCliente(db.dialect(), filtro);
    db::Dataset list(&db, db::Dataset::Kind::Client);
    for (auto _ : state) {
        list.Close();
        list.setSql(command.sql);
        list.setParams(command.params);
        list.Open();
        if (list.RecordCount() != expectedRows) {
            static std::string message;
            message = QStringLiteral("the search found %1 rows, not %2")
                          .arg(list.RecordCount())
                          .arg(expectedRows)
                          .toStdString();
            state.SkipWithError(message.c_str());
        }
    }
    state.counters["rows"] = list.RecordCount();
}

// One kind in ten, the names in twenty: "mercearia sao" begins 1 in 200 names.
void BeginsWith(benchmark::State &state)
{
    search(state, QStringLiteral("mercearia sao"), false, customerCount / 200);
}

// A word inside the name: "joao" in one name of twenty.
void Contains(benchmark::State &state)
{
    search(state, QStringLiteral("joao"), true, customerCount / 20);
}

// Baseline: the folding comparison alone over every customer of the company.
void ScanFolded(benchmark::State &state)
{
    db::Database &db = database().db();
    for (auto _ : state)
        benchmark::DoNotOptimize(db.scalar(
            QStringLiteral("SELECT COUNT(*) FROM TCLIENTES WHERE COD_EMP = 1 AND ") +
                db.dialect().foldExpression(QStringLiteral("NOME_FANTASIA")) +
                QStringLiteral(" LIKE ") + db.dialect().foldExpression(QStringLiteral("?")),
            {QStringLiteral("%joao%")}));
}

BENCHMARK(ScanFolded)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(tarvo::bench::smokeOr(1.0, 0.001))
    ->Repetitions(tarvo::bench::smokeOr(3, 1));
BENCHMARK(BeginsWith)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(tarvo::bench::smokeOr(1.0, 0.001))
    ->Repetitions(tarvo::bench::smokeOr(3, 1));
BENCHMARK(Contains)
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
    std::printf("%s, %d customers\n", qPrintable(database().db().dialect().name()), customerCount);
    reporter.printRatio("BeginsWith", "ScanFolded");
    reporter.printRatio("Contains", "ScanFolded");
    benchmark::Shutdown();
    return reporter.exitCode();
}
