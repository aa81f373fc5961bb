// The sales analyses centre's rows (PRC_ERP_ANALISE_VENDAS) of 3 and of 30 days of the company's
// finalised orders, 40 orders a day of 5 items, against the baseline of the same period's order
// items read by one plain bound select, in the same run. Prints each period's times, the ratio
// at 30 days and the growth from 3 to 30 days (ten times the items: linear work grows about
// tenfold). SQLite, or PostgreSQL when TARVO_TEST_ENGINE=postgres and the PG* variables name a
// server (as tools/with-postgres sets them); with --full (or TARVO_BENCH_FULL=1) the same again
// over the full-size database (bench/large_database.h), and with --without-statistics that
// database as one never analysed.

#include "bench/bench_session.h"
#include "bench/large_database.h"
#include "bench/median.h"
#include "bench/smoke.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receivables/receivables_schema.h"
#include "reports/analise_vendas_dados.h"
#include "reports/reports_schema.h"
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
const int ordersPerDay = tarvo::bench::smokeOr(40, 2);
constexpr int itemsPerOrder = 5;
constexpr int productCount = 200;
constexpr int customerCount = 50;
constexpr int rounds = 3;
// Far after the generated history, so a period holds the bench's orders only.
const QDate firstDay(2030, 1, 1);
constexpr int firstOrder = 90000000;

void seed(db::Database &db)
{
    db::Transaction tx(db);
    for (int c = 1; c <= customerCount; ++c)
        db.exec(QStringLiteral("INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, RAZAO_SOCIAL,"
                               " UF) VALUES (77, ?, 'J', ?, 'SP')"),
                {c, QStringLiteral("CLIENTE %1").arg(c)});
    for (int p = 1; p <= productCount; ++p)
        db.exec(QStringLiteral("INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID,"
                               " VR_COMPRA) VALUES (77, ?, ?, 'UN', ?)"),
                {p, QStringLiteral("PRODUTO %1").arg(p), 1.0 + p % 13});
    int order = firstOrder;
    for (int d = 0; d < days; ++d)
        for (int o = 0; o < ordersPerDay; ++o) {
            ++order;
            db.exec(QStringLiteral("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI,"
                                   " COD_VEND, DATA, SITUACAO) VALUES (77, ?, 1, ?, 1, ?, 'F')"),
                    {order, order % customerCount + 1,
                     QDateTime(firstDay.addDays(d), QTime(8, 0).addSecs(60 * o))});
            for (int i = 1; i <= itemsPerOrder; ++i)
                db.exec(QStringLiteral("INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD,"
                                       " UNID, QTD, QTD_SOLIC, VR_CUSTO, VR_TOTAL, CANCELADO)"
                                       " VALUES (77, ?, ?, ?, 'UN', 2, 2, 1, 3, 'N')"),
                        {order, i, QString::number((order * 7 + i * 13) % productCount + 1)});
        }
    tx.commit();
}

double analysis(db::Database &db, int span, int &rows)
{
    QElapsedTimer timer;
    timer.start();
    rows = int(reports::PRC_ERP_ANALISE_VENDAS(db, {.PCOD_EMP = 77,
                                                    .PDT_INI = firstDay,
                                                    .PDT_FIM = firstDay.addDays(span - 1),
                                                    .PPED_FINALIZADO = QStringLiteral("F")})
                   .rows.size());
    return double(timer.nsecsElapsed()) / 1e6;
}

// The period's order items, one plain bound select. Each order's items by its whole key (the
// company + 0, as the analysis reads them): the full-size database's statistics were gathered
// before this company had orders, and joined on the company alone PostgreSQL read all of its
// items again for each order, a baseline slower than the analysis it measures.
const QString plainSql = QStringLiteral(
    "SELECT I.* FROM PV_PEDIDO PD CROSS JOIN PV_PED_ITEM I WHERE"
    " PD.COD_EMP = ? AND PD.DATA >= ? AND PD.DATA < ? AND PD.SITUACAO = 'F'"
    " AND I.COD_EMP = PD.COD_EMP + 0 AND I.COD_PED = PD.COD_PED");

QVariantList plainValues(int span)
{
    return {77, QDateTime(firstDay, QTime(0, 0)), QDateTime(firstDay.addDays(span), QTime(0, 0))};
}

double plainReads(db::Database &db, int span)
{
    QElapsedTimer timer;
    timer.start();
    QSqlQuery items = db.exec(plainSql, plainValues(span));
    while (items.next()) {
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

// PostgreSQL: whether the baseline's plan as the statistics stand reads the items again for each
// order (a join's filter over the company's items); its ratio would then mean nothing.
bool plainReadsPerOrder(db::Database &db)
{
    if (db.engine() != db::Engine::Postgres)
        return false;
    QString sql = plainSql;
    for (const QVariant &v : plainValues(days))
        sql.replace(sql.indexOf(u'?'), 1,
                    v.typeId() == QMetaType::QDateTime
                        ? v.toDateTime().toString(QStringLiteral("''yyyy-MM-dd HH:mm:ss''"))
                        : v.toString());
    QSqlQuery q = db.exec(QStringLiteral("EXPLAIN ") + sql);
    QStringList plan;
    while (q.next())
        plan << q.value(0).toString();
    if (!plan.join(u'\n').contains(QLatin1String("Join Filter")))
        return false;
    std::printf("the plain read's plan reads the items again per order:\n%s\n",
                qPrintable(plan.join(u'\n')));
    return true;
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
    if (plainReadsPerOrder(db))
        return -1;
    const Period shortOne = measurePeriod(db, shortPeriod);
    const Period longOne = measurePeriod(db, days);
    const int expected = days * ordersPerDay * itemsPerOrder;
    if (longOne.rows != expected) {
        std::printf("the analysis gave %d rows, not %d\n", longOne.rows, expected);
        return -1;
    }
    std::printf("%s, %s, %d orders a day of %d items, median of %d rounds:\n",
                qPrintable(db.dialect().name()), set, ordersPerDay, itemsPerOrder, rounds);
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
    const auto schemas = {app::registerAppSchema,          commercial::registerCommercialSchema,
                          stock::registerStockSchema,      sales::registerSalesSchema,
                          receivables::registerReceivablesSchema,
                          invoicing::registerInvoicingSchema, purchasing::registerPurchasingSchema,
                          pricing::registerPricingSchema,  logistics::registerLogisticsSchema,
                          reports::registerReportsSchema};
    return bench::runOnBothSets(full, schemas, measure, "analysis / plain reads");
}
