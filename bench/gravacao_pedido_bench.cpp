// The order entry's save (GravaPedido) of a new finalised order of 200 items, against the
// baseline of the same header and item rows inserted plainly with the same 200 stock exits
// through MovimentaEstoque (the number drawn from the same counter), one transaction each, in
// the same run, first over the catalogue without planner statistics (as a new company's typed in
// by hand: on PostgreSQL the save itself gathers them for the catalogue it finds never analysed,
// in the first round), then after its statistics are gathered. The growth per item is read from
// two runs, --items=50 and --items=1000 (target: no more than 24x). SQLite, or PostgreSQL when
// TARVO_TEST_ENGINE=postgres and the PG* variables name a server (as tools/with-postgres sets
// them). Prints the median time per order and the ratio; with --full (or TARVO_BENCH_FULL=1)
// the same again over the full-size database (bench/large_database.h), both ratios at the end.

#include "bench/bench_session.h"
#include "bench/large_database.h"
#include "bench/median.h"
#include "bench/pedido_bench_fixture.h"
#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/app_home.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/gravacao_pedido.h"
#include "sales/lista_pedidos.h"
#include "sales/numeracao_pedido.h"
#include "sales/pedido_estado.h"
#include "sales/sales_schema.h"
#include "sales/tdm_venda.h"
#include "stock/stock_rules.h"
#include "stock/stock_schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace tarvo;
using namespace tarvo::bench::pedido;

namespace {

constexpr int rounds = 5;

double baseline(db::Database &db)
{
    QElapsedTimer timer;
    timer.start();
    db::Transaction tx(db);
    const int order = sales::ProximoNumeroPedidoVenda(db, 1);
    db.exec(s("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, COD_PAGTO, "
              "TIPO_MOVTO, SITUACAO, STATUS_PED, DATA, DT_ENTREGA) VALUES (1, ?, 1, 7, 3, 10, 1, "
              "'F', 'D', ?, ?)"),
            {order, QDateTime(QDate(2026, 12, 18), QTime(0, 0)),
             QDateTime(QDate(2026, 12, 20), QTime(0, 0))});
    for (int p = 1; p <= itemCount; ++p) {
        db.exec(s("INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, "
                  "QTD_SOLIC, VR_UNIT, VR_TOTAL, CANCELADO) VALUES (1, ?, ?, ?, 'UN', ?, ?, ?, ?, "
                  "'N')"),
                {order, p, QString::number(p), quantity(p), quantity(p), price(p),
                 price(p) * quantity(p)});
        stock::MovimentaEstoque(db, 1, 1, p, s("UN"), s("S"), quantity(p),
                                s("Faturamento pelo pedido de venda %1 filial 1").arg(order),
                                s("BENCH"), s("0"));
    }
    tx.commit();
    return double(timer.nsecsElapsed()) / 1e6;
}

struct Medida {
    double savedMs = 0;
    double plainMs = 0;
};

// The rounds of one phase; a negative save time when a save failed.
Medida fase(db::Database &db)
{
    std::vector<double> plain;
    std::vector<double> saved;
    for (int r = 0; r < rounds; ++r) {
        plain.push_back(baseline(db));
        const double ms = save(db);
        if (ms < 0)
            return {-1, 0};
        saved.push_back(ms);
    }
    return {tarvo::bench::median(saved), tarvo::bench::median(plain)};
}

void print(const Medida &m, const char *phase)
{
    std::printf("  %s:\n", phase);
    std::printf("    GravaPedido:                          %9.1f ms\n", m.savedMs);
    std::printf("    header, items and stock exits alone:  %9.1f ms\n", m.plainMs);
    std::printf("    ratio save / plain writes: %.1fx\n", m.savedMs / m.plainMs);
}

// The rounds over one database, first on the catalogue as written (no planner statistics, as
// a new company's), then after the catalogue's statistics are gathered, as the program does
// after a catalogue import; returns the second ratio, or a negative value when a save failed.
double measure(db::Database &db, const char *set)
{
    bench::entraSessaoBench();
    seed(db);
    std::printf("%s, %s, one finalised order of %d items, median of %d rounds:\n",
                qPrintable(db.dialect().name()), set, itemCount, rounds);
    const Medida semEstatisticas = fase(db);
    if (semEstatisticas.savedMs < 0)
        return -1;
    print(semEstatisticas, "catalogue without statistics");
    db::updateStatistics(db, {QStringLiteral("CE_PRODUTOS"), QStringLiteral("CE_ESTOQUEFILIAL")});
    const Medida comEstatisticas = fase(db);
    if (comEstatisticas.savedMs < 0)
        return -1;
    print(comEstatisticas, "after the catalogue's statistics");
    return comEstatisticas.savedMs / comEstatisticas.plainMs;
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--items=", 8) == 0)
            itemCount = std::max(1, std::atoi(argv[i] + 8));
    const bool full = bench::fullSizeRequested(argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    setHomeFolder(home.path());
    const auto schemas = {app::registerAppSchema,
                          commercial::registerCommercialSchema,
                          stock::registerStockSchema,
                          sales::registerSalesSchema,
                          pricing::registerPricingSchema,
                          receivables::registerReceivablesSchema,
                          payables::registerPayablesSchema,
                          invoicing::registerInvoicingSchema,
                          commissions::registerCommissionsSchema,
                          logistics::registerLogisticsSchema};
    return bench::runOnBothSets(full, schemas, measure, "save / plain writes");
}
