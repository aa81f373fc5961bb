// Processing unprocessed entries into stock: 100 entries of 20 items, each posted whole (the
// stock entry, 20 movements carrying their cost, the payable and its two instalments) as the
// windows' run posts them (LoteProcessamento), against the baseline of plain bound inserts of
// the same 2,000 movements in one transaction (bench/baseline_movement.h), in the same run. On
// SQLite, or on PostgreSQL when TARVO_TEST_ENGINE=postgres and the PG* variables name a server
// (tools/with-postgres).

#include "bench/baseline_movement.h"
#include "bench/bench_session.h"
#include "bench/median.h"
#include "bench/smoke.h"
#include "bench/statistics.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "payables/payables_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/entrada/processamento_nproc.h"
#include "receipt/receipt_schema.h"
#include "receivables/receivables_schema.h"
#include "stock/stock_schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <cstdio>
#include <vector>

using namespace tarvo;

namespace {

// The count fixes the size of the rest: one round seeds, processes and compares this many entries,
// so at 100 the baseline writes 100 x 20 = 2,000 rows.
const int entryCount = tarvo::bench::smokeOr(100, 3);
constexpr int itemsPerEntry = 20;
// Must stay at 20 or more and share no factor with 13, or the formula in seedEntries would repeat
// a product inside one entry.
const int productCount = tarvo::bench::smokeOr(400, 20);
constexpr int rounds = 3;

// Fills the registers the entries refer to: products coded 1 to productCount with zero stock, the
// operation with fiscal code 1102 that seedEntries writes as CFOP, and the menu row of user 1. It
// runs once, so stock posted by one round is still there in the next.
void seedCatalogue(db::Database &db)
{
    db::Transaction tx(db);
    for (int p = 1; p <= productCount; ++p)
        db.exec(QStringLiteral("INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID,"
                               " CODBARRAS, ESTOQUE, EST_FISCAL) VALUES (1, ?, ?, 'UN', ?, 0, 0)"),
                {p, QStringLiteral("PRODUTO %1").arg(p), QString::number(p)});
    db.exec(QStringLiteral("INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST)"
                           " VALUES (1, 1, '1102', 'COMPRA', 'E')"));
    db.exec(QStringLiteral("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU,"
                           " ITEM, INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Estoques', 2, 3,"
                           " 'S', 'S', 'S')"));
    tx.commit();
}

// The round's entries, numbered from `first`, waiting to be processed.
void seedEntries(db::Database &db, int first)
{
    // One transaction holds the whole round's seeding, so there is no commit per row. None of this
    // is timed: processEntries starts its own clock afterwards.
    db::Transaction tx(db);
    for (int e = 0; e < entryCount; ++e) {
        // The same number serves as entry, document and title below, which ties items, title and
        // instalments to their entry. processEntries rebuilds it from the same `first`.
        const int lanc = first + e;
        // The amounts have to agree across the four tables: 20 items of 3 x 2.5 = 7.5 make the
        // entry and its title 150, and two instalments of 20 x 3.75 = 75 add up to the same 150.
        db.exec(QStringLiteral("INSERT INTO CE_MOVIM_NPROC (COD_EMP, LANC, DATA, COD_DIV, COD_FORN,"
                               " DOC, DT_SAIDA, CFOP, CPG, TIPO, FISCAL, VR_LV_CONTABIL, ORIGEM,"
                               " ESPECIE, FLAG) VALUES (1, ?, ?, 1, 10, ?, ?, '1102', 1, '1', 'S',"
                               " ?, 3, 'NFE', '0')"),
                {lanc, QDateTime::currentDateTime(), lanc, QDate::currentDate(),
                 itemsPerEntry * 7.5});
        // The step of 13 gives the 20 items of an entry 20 different products, and the + 1 moves
        // the remainder into the range of codes from 1. Entry 1000, item 1, with 400 products:
        // 7013 % 400 = 213, so product 214.
        for (int i = 1; i <= itemsPerEntry; ++i)
            db.exec(QStringLiteral("INSERT INTO CE_MOVIM_ITEM_NPROC (COD_EMP, LANC, ITEM, PRODUTO,"
                                   " QTD, VRUNIT, VR_LV_CONTABIL) VALUES (1, ?, ?, ?, 3, 2.5, 7.5)"),
                    {lanc, i, QString::number((lanc * 7 + i * 13) % productCount + 1)});
        db.exec(QStringLiteral("INSERT INTO NF_TITULOS_NPROC (COD_EMP, COD_FORN, TITULO,"
                               " TIPO_TITULO, COD_DIV, DT_EMISSAO, VR_TOTAL, FINANC_TIPO, DOC)"
                               " VALUES (1, 10, ?, 'NF', 1, ?, ?, 'P', ?)"),
                {lanc, QDate::currentDate(), itemsPerEntry * 7.5, lanc});
        // Instalments fall due 30 and 60 days from today.
        for (int p = 1; p <= 2; ++p)
            db.exec(QStringLiteral("INSERT INTO NF_PARCELAS_NPROC (COD_EMPR, COD_FORN, COD_TITULO,"
                                   " PARCELA, TIPO, FINANC_TIPO, DT_VENCTO, VR_PARCELA)"
                                   " VALUES (1, 10, ?, ?, 'NF', 'P', ?, ?)"),
                    {lanc, p, QDate::currentDate().addDays(30 * p), itemsPerEntry * 3.75});
    }
    tx.commit();
}

// Posts the round's entries through one batch object and returns the elapsed milliseconds, or -1
// at the first entry refused, after printing its error. The caller tests for a negative value, so
// a time must never be returned for a partial round.
double processEntries(db::Database &db, int first)
{
    QElapsedTimer timer;
    // The clock starts before the batch object is built, so its set-up is part of the figure.
    timer.start();
    receipt::LoteProcessamento lote(db);
    for (int e = 0; e < entryCount; ++e) {
        // Company, branch, supplier and payment term are repeated here as constants and must match
        // what seedEntries wrote: 1, 1, 10 and 1.
        receipt::LancamentoNaoProcessado l;
        l.COD_EMP = 1;
        l.COD_DIV = 1;
        l.LANC = first + e;
        l.DOC = first + e;
        l.DATA = QDate::currentDate();
        l.DT_SAIDA = QDate::currentDate();
        l.COD_DEST = 10;
        l.CPG = 1;
        const receipt::ResultadoProcessamento r =
            lote.processa(l, {}, receipt::OrigemProcessamento::NFeEntrada);
        if (!r.processado) {
            std::fprintf(stderr, "entry %d: %s\n", l.LANC, qPrintable(r.erro));
            return -1;
        }
    }
    // Closing the batch comes before the clock is read, so its cost counts as processing. The
    // early return above skips it.
    lote.conclui();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Writes as many movements as the round has items and returns the milliseconds taken, the divisor
// of the ratio.
double plainInserts(db::Database &db)
{
    // Each round inserts the same numbers from 1 up, so the rows of the round before go first,
    // ahead of the clock.
    db.exec(QStringLiteral("DELETE FROM BENCH_MOVIMENTO"));
    QElapsedTimer timer;
    timer.start();
    // Preparing the statement is timed, as building the batch object is on the other side.
    QSqlQuery insert = db.prepare(tarvo::bench::baselineMovementInsert());
    db::Transaction tx(db);
    // Products cycle through the catalogue: with 400 of them, row 399 gets product 400 and row 400
    // gets product 1. The number in the text is an integer division, so rows 1 to 19 say 0 and row
    // 20 says 1.
    for (int seq = 1; seq <= entryCount * itemsPerEntry; ++seq)
        db.execPrepared(insert, {seq, 1, 1, seq % productCount + 1, QStringLiteral("UN"),
                                 QStringLiteral("E"), 3.0,
                                 QStringLiteral("Entrada de produto pelo lançamento %1 filial 1")
                                     .arg(seq / itemsPerEntry),
                                 QStringLiteral("BENCH"), QStringLiteral("2")});
    // The commit belongs to the measured work, so it has to precede the reading of the clock.
    tx.commit();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    testing::TestDatabase t({app::registerAppSchema, stock::registerStockSchema,
                             inventory::registerInventorySchema, invoicing::registerInvoicingSchema,
                             purchasing::registerPurchasingSchema, receipt::registerReceiptSchema,
                             payables::registerPayablesSchema,
                             receivables::registerReceivablesSchema,
                             logistics::registerLogisticsSchema},
                            tarvo::bench::baselineMovementTable());
    db::Database &db = t.db();
    tarvo::bench::entraSessaoBench();
    seedCatalogue(db);
    // Runs once, after the catalogue is committed and before the first round's entries exist.
    if (db.engine() == db::Engine::Postgres)
        tarvo::bench::analisa(db, QStringLiteral("ANALYZE"));

    std::vector<double> routine;
    std::vector<double> plain;
    for (int r = 0; r < rounds; ++r) {
        // Gives each round its own range of numbers: 1000 to 1099, 1100 to 1199, 1200 to 1299.
        // Entries of earlier rounds stay in the database, so the ranges must not overlap.
        const int first = 1000 + r * entryCount;
        seedEntries(db, first);
        routine.push_back(processEntries(db, first));
        // A failed round ends the program with status 1 before its -1 can enter the median.
        if (routine.back() < 0)
            return 1;
        plain.push_back(plainInserts(db));
        std::printf("  round %d: processing %.1f ms, plain inserts %.1f ms, ratio %.1fx\n", r + 1,
                    routine.back(), plain.back(), routine.back() / plain.back());
    }
    // With three rounds the median drops the slowest and the fastest, so a single disturbed round
    // does not set the figure. The final ratio divides the two medians and can differ from each
    // ratio printed per round.
    const double routineMs = tarvo::bench::median(routine);
    const double plainMs = tarvo::bench::median(plain);
    std::printf("%s, %d entries of %d items, median of %d rounds:\n",
                qPrintable(db.dialect().name()), entryCount, itemsPerEntry, rounds);
    // Milliseconds become seconds before the division: 2,000 items in 500 ms are 4,000 items/s.
    std::printf("  processing:    %9.1f ms  %9.0f items/s\n", routineMs,
                entryCount * itemsPerEntry / (routineMs / 1000));
    std::printf("  plain inserts: %9.1f ms  %9.0f rows/s (one transaction)\n", plainMs,
                entryCount * itemsPerEntry / (plainMs / 1000));
    // The target is text for the reader; the exit status does not depend on the ratio.
    std::printf("  ratio processing / plain insert: %.1fx (target: under 6)\n",
                routineMs / plainMs);
    return 0;
}
