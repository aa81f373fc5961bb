// The composition of 10 delivery loads of 20 orders of 10 items each: every order added to its
// load (IncluiItemRomaneio, one transaction each), then the load's itinerary given to its
// customers (AtualizarItnCli), its weights (CalcPesoLiqPesoBruto), its list of documents and its
// count of customers, against the baseline of the same documents written by plain bound inserts
// (one transaction each) and the load's documents read back by its key, in the same run. SQLite,
// or PostgreSQL when TARVO_TEST_ENGINE=postgres and the PG* variables name a server (as
// tools/with-postgres sets them). Prints orders per second and the ratio; with --full (or
// TARVO_BENCH_FULL=1) the same again over the full-size database (bench/large_database.h), and
// with --without-statistics that database as one never analysed. On PostgreSQL the bench's rows
// are analysed before the runs, unless TARVO_BENCH_SEM_ESTATISTICAS=1 or --without-statistics asks
// for a database never analysed.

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
#include "logistics/composicao_romaneio.h"
#include "logistics/documentos_composicao.h"
#include "logistics/inclusao_item_romaneio.h"
#include "logistics/logistics_schema.h"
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

const int loadCount = tarvo::bench::smokeOr(10, 1);
const int ordersPerLoad = tarvo::bench::smokeOr(20, 3);
constexpr int itemsPerOrder = 10;
constexpr int productCount = 200;
constexpr int customerCount = 50;
constexpr int itinerary = 3;
constexpr int rounds = 3;

int orderOf(int load, int n)
{
    return (load - 1) * ordersPerLoad + n;
}

void seed(db::Database &db)
{
    db::Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                           " (1, 1, 'MATRIZ')"));
    db.exec(QStringLiteral("INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES"
                           " (1, ?, 'CENTRO')"),
            {itinerary});
    for (int c = 1; c <= customerCount; ++c)
        db.exec(QStringLiteral("INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, RAZAO_SOCIAL,"
                               " NOME_FANTASIA, UF) VALUES (1, ?, 'J', ?, ?, 'SP')"),
                {c, QStringLiteral("CLIENTE %1").arg(c), QStringLiteral("MERCADO %1").arg(c)});
    for (int p = 1; p <= productCount; ++p)
        db.exec(QStringLiteral("INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID,"
                               " PESO_LIQ, PESO_BRUTO) VALUES (1, ?, ?, 'UN', ?, ?)"),
                {p, QStringLiteral("PRODUTO %1").arg(p), 0.5 + p % 7, 0.75 + p % 7});
    for (int l = 1; l <= loadCount; ++l) {
        db.exec(QStringLiteral("INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA, SITUACAO) VALUES"
                               " (1, ?, ?, '0')"),
                {l, QDateTime(QDate(2026, 12, 10), QTime(0, 0))});
        for (int n = 1; n <= ordersPerLoad; ++n) {
            const int order = orderOf(l, n);
            db.exec(
                QStringLiteral("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI,"
                               " SERIE, SITUACAO, DATA) VALUES (1, ?, 1, ?, '0', 'F', ?)"),
                {order, order % customerCount + 1, QDateTime(QDate(2026, 12, 10), QTime(0, 0))});
            for (int i = 1; i <= itemsPerOrder; ++i)
                db.exec(QStringLiteral("INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD,"
                                       " UNID, QTD, CANCELADO) VALUES (1, ?, ?, ?, 'UN', ?, 'N')"),
                        {order, i, QString::number((order * 7 + i * 13) % productCount + 1),
                         (order + i) % 9 + 1});
        }
    }
    tx.commit();
}

void clearLoads(db::Database &db)
{
    db.exec(QStringLiteral("DELETE FROM LG_ROMANEIO_ITENS WHERE COD_EMP = 1 AND ROMID <= ?"),
            {loadCount});
}

// Returns the time, or a negative value after printing the first refusal.
double compositions(db::Database &db, double &weight)
{
    QElapsedTimer timer;
    timer.start();
    weight = 0;
    for (int l = 1; l <= loadCount; ++l) {
        for (int n = 1; n <= ordersPerLoad; ++n) {
            logistics::ItemRecRomaneio item;
            item.romId = l;
            item.codEmp = 1;
            item.codFil = 1;
            item.codPed = orderOf(l, n);
            item.tipo = QStringLiteral("0");
            item.tipoDocto = QStringLiteral("PD");
            item.serie = QStringLiteral("0");
            const logistics::InclusaoItemRomaneio r = logistics::IncluiItemRomaneio(db, item);
            if (!r.recusa.isEmpty() || !r.seq) {
                std::printf("order %d: %s\n", item.codPed, qPrintable(r.recusa));
                return -1;
            }
        }
        logistics::AtualizarItnCli(db, 1, l, itinerary);
        logistics::Romaneio header;
        header.set(QStringLiteral("COD_EMP"), 1);
        header.set(QStringLiteral("ROMID"), l);
        logistics::CalcPesoLiqPesoBruto(db, header);
        weight += header.valor(QStringLiteral("PESBRU")).toDouble();
        if (logistics::ConsultaItensComposicao(db, 1, l).size() != ordersPerLoad ||
            logistics::QtdEntrega(db, 1, l) < 1) {
            std::printf("load %d: its documents were not read back\n", l);
            return -1;
        }
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

// The same documents through one plain insert each, read back by the load's key.
double plainInserts(db::Database &db)
{
    QElapsedTimer timer;
    timer.start();
    for (int l = 1; l <= loadCount; ++l) {
        for (int n = 1; n <= ordersPerLoad; ++n) {
            db::Transaction tx(db);
            db.exec(QStringLiteral("INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED,"
                                   " TIPO_DOCTO, SERIE, COD_FIL, TIPO, SEQ) VALUES"
                                   " (1, ?, ?, 'PD', '0', 1, '0', ?)"),
                    {l, orderOf(l, n), n});
            tx.commit();
        }
        QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM LG_ROMANEIO_ITENS WHERE COD_EMP = 1"
                                             " AND ROMID = ? ORDER BY SEQ"),
                              {l});
        while (q.next()) {
        }
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

// The rounds over one database; returns the ratio, or a negative value when a load failed.
double measure(db::Database &db, const char *set)
{
    bench::entraSessaoBench();
    seed(db);
    // PostgreSQL plans the composition as a company's gathered statistics show its tables,
    // unless the run asks for a database never analysed. The loads' documents are left out: the
    // rounds write them, and analysed empty they would be planned as empty.
    if (db.engine() == db::Engine::Postgres && !bench::withoutStatisticsRequested())
        bench::analisa(db, QStringLiteral("ANALYZE LG_ROMANEIO, PV_PEDIDO, PV_PED_ITEM,"
                                          " TCLIENTES, CE_PRODUTOS"));
    std::vector<double> plain;
    std::vector<double> composed;
    double weight = 0;
    for (int r = 0; r < rounds; ++r) {
        clearLoads(db);
        plain.push_back(plainInserts(db));
        clearLoads(db);
        const double ms = compositions(db, weight);
        if (ms < 0)
            return -1;
        composed.push_back(ms);
    }
    clearLoads(db);
    const double plainMs = tarvo::bench::median(plain);
    const double composedMs = tarvo::bench::median(composed);
    const int orders = loadCount * ordersPerLoad;
    std::printf("%s, %s, %d loads of %d orders of %d items, median of %d rounds (gross weight"
                " %.2f kg):\n",
                qPrintable(db.dialect().name()), set, loadCount, ordersPerLoad, itemsPerOrder,
                rounds, weight);
    std::printf("  composition:     %9.1f ms  %7.1f orders/s\n", composedMs,
                orders / (composedMs / 1000));
    std::printf("  plain inserts:   %9.1f ms  %7.1f orders/s\n", plainMs,
                orders / (plainMs / 1000));
    std::printf("  ratio composition / plain inserts: %.1fx\n", composedMs / plainMs);
    return composedMs / plainMs;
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
    return bench::runOnBothSets(full, schemas, measure, "composition / plain inserts");
}
