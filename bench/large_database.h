#pragma once

// A distributor's database at full size for the benchmarks: 50,000 products, 20,000 customers,
// 200,000 invoiced orders of 10 items (2 million items), their invoices and each invoice's paid
// title with its boleto and its settlement, the loads that carried them, 20,000 supplier entries
// of 10 items, 20 stock movements of each product and five years of purchase orders, all of
// company 1, deterministic. Only the bulk tables are written (the large tables of
// framework/testing/large_tables.h, every one of them): each benchmark adds its own small set
// (its parameters, branch, seller and the rows it measures) on top, as over a fresh database,
// so the generated keys start far above the ones the small sets use, and no generated invoice
// is pending NF-e generation nor any title open.
//
// It is built once into a cache (SQLite: a file under the temporary folder; PostgreSQL: a
// template database on the server named by the PG* variables) and reused by later runs while
// its version marker matches; each run works on a copy of its own, dropped at the end. SQLite
// keeps the three caches used last (other schemas' too), PostgreSQL only the current one.
//
// The full-size run is on demand: --full on the command line or TARVO_BENCH_FULL=1. With
// --without-statistics (or TARVO_BENCH_WITHOUT_STATISTICS=1 or TARVO_BENCH_SEM_ESTATISTICAS=1,
// which leave out the small set's ANALYZE too) the copy is planned as a database whose
// statistics were never gathered, its schema created empty and then filled (a new installation
// in use, an import through the program): PostgreSQL's pg_statistic emptied, its tables' sizes
// unknown and its indexes as made on the empty tables; SQLite's sqlite_stat1 gone. With
// --as-restored (or TARVO_BENCH_AS_RESTORED=1), which implies the switch, PostgreSQL's copy is
// planned as a restore leaves it (indexes made after the load): no pg_statistic, but the tables'
// and indexes' sizes counted.

#include "framework/db/database.h"

#include <QTemporaryDir>

#include <functional>
#include <initializer_list>
#include <memory>

namespace tarvo::bench {

// Whether the full-size run was asked for; takes --full (and --without-statistics and
// --as-restored, which it records for the large database) out of the arguments.
bool fullSizeRequested(int &argc, char **argv);
// Whether the large database is to be planned without statistics.
bool withoutStatisticsRequested();

// Runs `measure` (it prints its figures and returns its ratio, below 0 on a failure) over a fresh
// small set of the given schemas and, when `full`, over the large database; then prints
// "ratio <what>: small set …x, full size …x". The process's exit code.
int runOnBothSets(bool full, std::initializer_list<void (*)()> schemas,
                  const std::function<double(db::Database &, const char *)> &measure,
                  const char *what);

struct LargeDatabaseSize {
    static constexpr int products = 50000;
    static constexpr int customers = 20000;
    static constexpr int orders = 200000;
    static constexpr int itemsPerOrder = 10;
    static constexpr int entries = 20000; // supplier entries of itemsPerOrder items
    static constexpr int movementsPerProduct = 20;
    // Five years of purchase orders of 30 items (450,000 items), the last 60 still open.
    static constexpr int purchaseYears = 5;
    static constexpr int purchaseOrdersPerYear = 3000;
    static constexpr int itemsPerPurchaseOrder = 30;
    static constexpr int openPurchaseOrders = 60;
};

// The first key of each generated table.
constexpr int kFirstGeneratedProduct = 1000001;
constexpr int kFirstGeneratedCustomer = 1000001;
constexpr int kFirstGeneratedOrder = 1000001;
constexpr int kFirstGeneratedInvoice = 1000001;
constexpr int kFirstGeneratedEntry = 1000001;
constexpr int kFirstGeneratedLoad = 1000001;
constexpr int kFirstGeneratedPurchaseOrder = 1000001;

class LargeDatabase {
public:
    // Opens a copy of the cached database (every area's tables), building it first when it is
    // missing or stale; then registers the framework's and the given areas' schemas, the ones
    // the benchmark's small set registers, since some statements are made after them.
    explicit LargeDatabase(std::initializer_list<void (*)()> registrars);
    ~LargeDatabase();

    db::Database &db() { return *db_; }

private:
    void open();

    QTemporaryDir dir_;
    db::ConnectionSettings settings_;
    std::unique_ptr<db::Database> admin_; // PostgreSQL: drops the copy
    QString copy_;                        // PostgreSQL: the copy's name
    std::unique_ptr<db::Database> db_;
};

} // namespace tarvo::bench
