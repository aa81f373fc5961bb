// The logistics analysis centre's rows (ConsultaAnaliseLogistica) of 3 and of 30 days of the
// company's loads, 10 loads a day of 5 orders of 4 items, against the baseline of the same
// period's loads and their orders' items read by one plain bound select each, in the same run.
// Prints each period's times, the ratio at 30 days and the growth from 3 to 30 days (ten times
// the loads: linear work grows about tenfold). SQLite, or PostgreSQL when
// TARVO_TEST_ENGINE=postgres and the PG* variables name a server (as tools/with-postgres sets
// them); with --full (or TARVO_BENCH_FULL=1) the same again over the full-size database
// (bench/large_database.h), and with --without-statistics that database as one never analysed.
// On PostgreSQL the bench's rows are analysed before the runs, unless TARVO_BENCH_SEM_ESTATISTICAS=1
// or --without-statistics asks for a database never analysed.

#include "bench/bench_session.h"
#include "bench/large_database.h"
#include "bench/median.h"
#include "bench/smoke.h"
#include "bench/statistics.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "logistics/regras/analise_logistica_dados.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <cstdio>
#include <vector>

using namespace tarvo;

namespace {

const int days = tarvo::bench::smokeOr(30, 2);
const int shortPeriod = tarvo::bench::smokeOr(3, 1);
const int loadsPerDay = tarvo::bench::smokeOr(10, 2);
constexpr int ordersPerLoad = 5;
constexpr int itemsPerOrder = 4;
constexpr int productCount = 200;
constexpr int customerCount = 50;
constexpr int rounds = 3;
// Far after the generated history, so a period holds the bench's loads only.
const QDate firstDay(2030, 1, 1);

void seed(db::Database &db)
{
    db::Transaction tx(db);
    for (int c = 1; c <= customerCount; ++c)
        db.exec(QStringLiteral("INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, RAZAO_SOCIAL,"
                               " UF) VALUES (1, ?, 'J', ?, 'SP')"),
                {c, QStringLiteral("CLIENTE %1").arg(c)});
    for (int p = 1; p <= productCount; ++p)
        db.exec(QStringLiteral("INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID,"
                               " VR_COMPRA) VALUES (1, ?, ?, 'UN', ?)"),
                {p, QStringLiteral("PRODUTO %1").arg(p), 1.0 + p % 13});
    int load = 0;
    int order = 0;
    for (int d = 0; d < days; ++d)
        for (int l = 0; l < loadsPerDay; ++l) {
            ++load;
            db.exec(QStringLiteral("INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA, SITUACAO)"
                                   " VALUES (1, ?, ?, '2')"),
                    {load, QDateTime(firstDay.addDays(d), QTime(8, 0))});
            for (int o = 1; o <= ordersPerLoad; ++o) {
                ++order;
                db.exec(QStringLiteral("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI,"
                                       " SITUACAO) VALUES (1, ?, 1, ?, 'F')"),
                        {order, order % customerCount + 1});
                db.exec(QStringLiteral("INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED,"
                                       " TIPO_DOCTO, SERIE, COD_FIL, TIPO, SEQ) VALUES"
                                       " (1, ?, ?, 'PD', '0', 1, '0', ?)"),
                        {load, order, o});
                for (int i = 1; i <= itemsPerOrder; ++i)
                    db.exec(QStringLiteral("INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM,"
                                           " COD_PROD, UNID, QTD, VR_CUSTO, VR_TOTAL, CANCELADO)"
                                           " VALUES (1, ?, ?, ?, 'UN', 2, 1, 3, 'N')"),
                            {order, i, QString::number((order * 7 + i * 13) % productCount + 1)});
            }
        }
    tx.commit();
}

// Returns the time and the rows' count of the analysis of `span` days.
double analysis(db::Database &db, int span, int &rows)
{
    logistics::FiltroAnaliseLogistica f;
    f.inicio = firstDay;
    f.fim = firstDay.addDays(span - 1);
    f.aberto = f.andamento = f.fechado = f.bxLote = true;
    QElapsedTimer timer;
    timer.start();
    rows = int(logistics::ConsultaAnaliseLogistica(db, 1, f).rows.size());
    return double(timer.nsecsElapsed()) / 1e6;
}

// The period's loads and their orders' items, one plain select each: the orders of the bench's
// loads are numbered in the loads' order.
double plainReads(db::Database &db, int span)
{
    QElapsedTimer timer;
    timer.start();
    QSqlQuery loads = db.exec(QStringLiteral("SELECT * FROM LG_ROMANEIO WHERE COD_EMP = 1 AND"
                                             " ROMID BETWEEN 1 AND ?"),
                              {span * loadsPerDay});
    while (loads.next()) {
    }
    QSqlQuery items = db.exec(QStringLiteral("SELECT * FROM PV_PED_ITEM WHERE COD_EMP = 1 AND"
                                             " COD_PED BETWEEN 1 AND ?"),
                              {span * loadsPerDay * ordersPerLoad});
    while (items.next()) {
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

struct Period {
    double analysisMs = 0;
    double plainMs = 0;
    int rows = 0;
};

Period measurePeriod(db::Database &db, int span)
{
    std::vector<double> analysed;
    std::vector<double> plain;
    Period p;
    for (int r = 0; r < rounds; ++r) {
        plain.push_back(plainReads(db, span));
        analysed.push_back(analysis(db, span, p.rows));
    }
    p.analysisMs = tarvo::bench::median(analysed);
    p.plainMs = tarvo::bench::median(plain);
    return p;
}

// Returns the ratio at the long period, or a negative value when rows are missing.
double measure(db::Database &db, const char *set)
{
    bench::entraSessaoBench();
    seed(db);
    // PostgreSQL plans the analysis over the loads as a company's gathered statistics show them,
    // unless the run asks for a database never analysed.
    if (db.engine() == db::Engine::Postgres && !bench::withoutStatisticsRequested())
        bench::analisa(db, QStringLiteral("ANALYZE LG_ROMANEIO, LG_ROMANEIO_ITENS, PV_PEDIDO,"
                                          " PV_PED_ITEM, TCLIENTES, CE_PRODUTOS"));
    const Period shortOne = measurePeriod(db, shortPeriod);
    const Period longOne = measurePeriod(db, days);
    const int expected = days * loadsPerDay * ordersPerLoad * itemsPerOrder;
    if (longOne.rows != expected) {
        std::printf("the analysis gave %d rows, not %d\n", longOne.rows, expected);
        return -1;
    }
    std::printf("%s, %s, %d loads a day of %d orders of %d items, median of %d rounds:\n",
                qPrintable(db.dialect().name()), set, loadsPerDay, ordersPerLoad, itemsPerOrder,
                rounds);
    for (const auto &[span, p] : {std::pair{shortPeriod, shortOne}, std::pair{days, longOne}})
        std::printf("  %2d days, %6d rows: analysis %9.1f ms, plain reads %7.1f ms\n", span, p.rows,
                    p.analysisMs, p.plainMs);
    std::printf("  growth of the analysis from %d to %d days: %.1fx\n", shortPeriod, days,
                longOne.analysisMs / shortOne.analysisMs);
    std::printf("  ratio analysis / plain reads at %d days: %.1fx\n", days,
                longOne.analysisMs / longOne.plainMs);
    return longOne.analysisMs / longOne.plainMs;
}

} // namespace

int main(int argc, char **argv)
{
    const bool full = bench::fullSizeRequested(argc, argv);
    QCoreApplication app(argc, argv);
    const auto schemas = {app::registerAppSchema,
                          commercial::registerCommercialSchema,
                          stock::registerStockSchema,
                          sales::registerSalesSchema,
                          receivables::registerReceivablesSchema,
                          invoicing::registerInvoicingSchema,
                          logistics::registerLogisticsSchema};
    return bench::runOnBothSets(full, schemas, measure, "analysis / plain reads");
}
