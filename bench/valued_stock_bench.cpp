// The valued stock report for 20,000 products in 20 classes, company-wide, rendered to PDF:
// - ValuedStockRoutinePdf: SP_ERP_CONS_EST_VALORIZADO_POR_CLASSE, the layout and the PDF file,
//   as the window prints it;
// - ValuedStockRoutineOnly: the routine's rows alone;
// - BaselinePlainSelectPdf: the same rows through one plain SELECT (no routine, no filters),
//   then the same layout and PDF;
// - ValuedStockAtDatePdf: SP_ERP_CONSINVENT for the branch at a past date (one movement per
//   product after it), its layout and the PDF.
// On SQLite, or on PostgreSQL when TARVO_TEST_ENGINE=postgres and the PG* variables name a
// server (as tools/with-postgres sets them).

#include "bench/smoke.h"
#include "bench/statistics.h"
#include "framework/app/app_schema.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/report/pdf_output.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "stock/grouped_stock_reports.h"
#include "stock/stock_schema.h"
#include "stock/valued_stock_at_date.h"

#include <QGuiApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace tarvo;
using namespace tarvo::stock;

namespace {

const int productCount = tarvo::bench::smokeOr(20000, 100);
constexpr int classCount = 20;

QTemporaryDir &outputDir()
{
    static QTemporaryDir dir;
    return dir;
}

testing::TestDatabase &database()
{
    static std::unique_ptr<testing::TestDatabase> t = [] {
        auto made = std::make_unique<testing::TestDatabase>(
            std::initializer_list<void (*)()>{app::registerAppSchema, stock::registerStockSchema,
                                              inventory::registerInventorySchema});
        db::Database &db = made->db();
        db::Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                               " (1, 1, 'MATRIZ')"));
        QSqlQuery klass = db.prepare(QStringLiteral(
            "INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES (1, ?, ?)"));
        for (int c = 1; c <= classCount; ++c)
            db.execPrepared(klass,
                            {c, QStringLiteral("CLASSE %1").arg(c, 2, 10, QLatin1Char('0'))});
        QSqlQuery product = db.prepare(QStringLiteral(
            "INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, CLASSE, INC_ICM,"
            " VR_COMPRA, ESTOQUE, PESO_LIQ, PESO_BRUTO, FATOR) VALUES (1, ?, ?, 'UN', ?, 'S', ?,"
            " ?, 1, 1.1, 12)"));
        QSqlQuery branch = db.prepare(QStringLiteral(
            "INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL,"
            " QTD_EMPENHO, SEQ_MOVIMENTO) VALUES (1, 1, ?, ?, ?, 0, 1)"));
        QSqlQuery movement = db.prepare(QStringLiteral(
            "INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL, SEQ_MOVIMENTO,"
            " DT_MOVIMENTO, DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA, UNID, QTD_MOVTO, QTD_FISICO,"
            " QTD_FISCAL) VALUES (1, ?, 1, 1, ?, ?, 'E', '2', 'UN', 5, 5, 5)"));
        const QDateTime moved(QDate(2024, 3, 5), QTime(10, 0));
        for (int p = 1; p <= productCount; ++p) {
            const double stock = 10 + p % 97;
            db.execPrepared(product,
                            {p, QStringLiteral("PRODUTO DE TESTE %1").arg(p), 1 + p % classCount,
                             ArredondaValor(1.5 + (p % 50) * 0.37, 4), stock});
            db.execPrepared(branch, {p, stock, stock});
            db.execPrepared(movement, {p, moved, moved});
        }
        tx.commit();
        if (db.engine() == db::Engine::Postgres)
            tarvo::bench::analisa(db, QStringLiteral("ANALYZE"));
        return made;
    }();
    return *t;
}

CabecalhoEstoqueValorizado cabecalho()
{
    CabecalhoEstoqueValorizado c;
    c.situacao = QStringLiteral("Ativos");
    c.emissao = QDateTime(QDate(2024, 3, 10), QTime(9, 0));
    return c;
}

FiltroEstoqueValorizado filtro()
{
    return {1, 0, AgrupamentoEstoque::Classe, QStringLiteral("0"), QStringLiteral("S"), false};
}

void check(benchmark::State &state, qsizetype rows)
{
    if (rows != productCount) {
        static std::string message;
        message = "expected one row per product, got " + std::to_string(rows);
        state.SkipWithError(message.c_str());
    }
}

void ValuedStockRoutinePdf(benchmark::State &state)
{
    db::Database &db = database().db();
    const QString path = outputDir().filePath(QStringLiteral("valorizado.pdf"));
    std::size_t pages = 0;
    for (auto _ : state) {
        const db::RowSet rows = ConsultaEstoqueValorizado(db, filtro());
        const report::Document doc = ImprimeEstoqueValorizado(rows, cabecalho());
        report::writePdf(doc, path, QStringLiteral("Estoque Valorizado"));
        pages = doc.pages.size();
        check(state, rows.size());
    }
    state.counters["products"] = productCount;
    state.counters["pages"] = static_cast<double>(pages);
}

void ValuedStockRoutineOnly(benchmark::State &state)
{
    db::Database &db = database().db();
    for (auto _ : state) {
        const db::RowSet rows = ConsultaEstoqueValorizado(db, filtro());
        check(state, rows.size());
    }
    state.counters["products"] = productCount;
}

void BaselinePlainSelectPdf(benchmark::State &state)
{
    db::Database &db = database().db();
    const QString path = outputDir().filePath(QStringLiteral("baseline.pdf"));
    for (auto _ : state) {
        QSqlQuery q = db.exec(QStringLiteral(
            "SELECT P.COD_PROD, P.DESCRICAO, P.UNID, P.VR_COMPRA, P.ESTOQUE,"
            " P.VR_COMPRA * P.ESTOQUE AS VALOR_TOTAL, P.INC_ICM AS SITUACAO, P.PESO_LIQ,"
            " P.PESO_BRUTO, C.DESCRICAO AS CLASSE, P.DT_COMPRA FROM CE_PRODUTOS P"
            " LEFT JOIN CE_CLASSES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLASSES = P.CLASSE"
            " WHERE P.COD_EMP = 1 ORDER BY C.DESCRICAO, P.DESCRICAO, P.COD_PROD"));
        const db::RowSet rows = db::RowSet::fromQuery(q);
        const report::Document doc = ImprimeEstoqueValorizado(rows, cabecalho());
        report::writePdf(doc, path, QStringLiteral("Estoque Valorizado"));
        check(state, rows.size());
    }
    state.counters["products"] = productCount;
}

void ValuedStockAtDatePdf(benchmark::State &state)
{
    db::Database &db = database().db();
    const QString path = outputDir().filePath(QStringLiteral("na_data.pdf"));
    CabecalhoEstoqueValorData c;
    c.filial = QStringLiteral("001-MATRIZ");
    c.situacao = QStringLiteral("Ambos");
    c.data = QDate(2024, 3, 1);
    c.custo = QStringLiteral("Cadastro Produto");
    for (auto _ : state) {
        const db::RowSet rows = ConsultaEstoqueValorData(
            db, {1, 1, AgrupamentoEstoque::Classe, QStringLiteral("0"), 2, c.data, 0});
        report::writePdf(ImprimeEstoqueValorData(rows, c), path, QStringLiteral("Na data"));
        check(state, rows.size());
    }
    state.counters["products"] = productCount;
}

BENCHMARK(BaselinePlainSelectPdf)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(2, 1))
    ->UseRealTime();
BENCHMARK(ValuedStockRoutineOnly)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(3, 1))
    ->UseRealTime();
BENCHMARK(ValuedStockRoutinePdf)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(2, 1))
    ->UseRealTime();
BENCHMARK(ValuedStockAtDatePdf)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(2, 1))
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // QPdfWriter needs a QGuiApplication; there is no display here.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("%s, %d products\n", qPrintable(database().db().dialect().name()), productCount);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
