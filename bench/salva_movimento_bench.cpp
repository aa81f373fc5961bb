// Saving a keyed stock movement: one internal purchase of 500 items, saved in its transaction
// (header, items with their observations, 500 stock movements carrying their cost, the book
// values and the marking for pricing), against the baseline of plain bound inserts of its
// header, its 500 items and its 500 stock rows in one transaction, in the same run. On SQLite,
// or on PostgreSQL when TARVO_TEST_ENGINE=postgres and the PG* variables name a server
// (tools/with-postgres).

#include "bench/baseline_movement.h"
#include "bench/bench_session.h"
#include "bench/median.h"
#include "bench/smoke.h"
#include "bench/statistics.h"
#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/entrada/salva_movimento.h"
#include "receipt/receipt_schema.h"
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

const int itemCount = tarvo::bench::smokeOr(500, 10);
const int productCount = tarvo::bench::smokeOr(2000, 50);
constexpr int rounds = 3;

void seedCatalogue(db::Database &db)
{
    db::Transaction tx(db);
    for (int p = 1; p <= productCount; ++p)
        db.exec(QStringLiteral("INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID,"
                               " ESTOQUE, EST_FISCAL, VR_COMPRA) VALUES (1, ?, ?, 'UN', 0, 0, 2)"),
                {p, QStringLiteral("PRODUTO %1").arg(p)});
    db.exec(QStringLiteral("INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF) VALUES"
                           " (1, 1, 'MATRIZ', 'SP')"));
    db.exec(QStringLiteral("INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO)"
                           " VALUES (0, 'N')"));
    db.exec(QStringLiteral("INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST,"
                           " ESTORNO, CONTAS, MOV_ESTOQUE) VALUES (1, 1, '1102', 'COMPRA', 'E',"
                           " 'N', 'N', 'S')"));
    tx.commit();
}

receipt::MovimentoSalvar movement(int round)
{
    receipt::MovimentoSalvar m;
    m.empresa = 1;
    m.apelido = QStringLiteral("BENCH");
    m.nomeUsuario = QStringLiteral("BENCH");
    m.cfop.COD_FISCAL = QStringLiteral("1102");
    m.cfop.EST = QStringLiteral("E");
    m.cfop.ESTORNO = QStringLiteral("N");
    m.cfop.CONTAS = QStringLiteral("N");
    m.cfop.MOV_ESTOQUE = QStringLiteral("S");
    m.cabecalho = {{QStringLiteral("DATA"), QDateTime::currentDateTime()},
                   {QStringLiteral("COD_DIV"), 1},
                   {QStringLiteral("COD_FORN"), 10},
                   {QStringLiteral("DOC"), 1000 + round},
                   {QStringLiteral("CFOP"), QStringLiteral("1102")},
                   {QStringLiteral("TIPO"), QStringLiteral("2")},
                   {QStringLiteral("FISCAL"), QStringLiteral("N")},
                   {QStringLiteral("FLAG"), QStringLiteral("F")},
                   {QStringLiteral("VR_PRODUTOS"), itemCount * 7.5}};
    for (int i = 1; i <= itemCount; ++i)
        m.itens << receipt::ItemMovimentoSalvar{
            {{QStringLiteral("ITEM"), i},
             {QStringLiteral("PRODUTO"), QString::number((round * 7 + i * 13) % productCount + 1)},
             {QStringLiteral("QTD"), 3.0},
             {QStringLiteral("VRUNIT"), 2.5},
             {QStringLiteral("VR_TOTAL"), 7.5},
             {QStringLiteral("COD_FIL_EST_FISICO"), 1},
             {QStringLiteral("CST"), QStringLiteral("00")}},
            {}};
    return m;
}

double save(db::Database &db, int round)
{
    const receipt::MovimentoSalvar m = movement(round);
    QElapsedTimer timer;
    timer.start();
    const receipt::ResultadoSalvarMovimento r = receipt::SalvaMovimentoEntrada(db, m);
    if (!r.gravado) {
        std::fprintf(stderr, "save: %s\n", qPrintable(r.mensagem));
        return -1;
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

// The same rows written plainly: the header, the items and one stock row per item.
double plainInserts(db::Database &db, int round)
{
    const int lanc = 900000 + round;
    db.exec(QStringLiteral("DELETE FROM BENCH_MOVIMENTO"));
    QElapsedTimer timer;
    timer.start();
    db::Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO CE_MOVIM (COD_EMP, LANC, DATA, COD_DIV, COD_FORN, DOC,"
                           " CFOP, TIPO, FISCAL, FLAG, VR_PRODUTOS) VALUES (1, ?, ?, 1, 10, ?,"
                           " '1102', '2', 'N', 'F', ?)"),
            {lanc, QDateTime::currentDateTime(), lanc, itemCount * 7.5});
    QSqlQuery item = db.prepare(
        QStringLiteral("INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, VRUNIT,"
                       " VR_TOTAL, COD_FIL_EST_FISICO, CST) VALUES (1, ?, ?, ?, 3, 2.5, 7.5, 1,"
                       " '00')"));
    QSqlQuery stock = db.prepare(tarvo::bench::baselineMovementInsert());
    for (int i = 1; i <= itemCount; ++i) {
        const int product = (round * 7 + i * 13) % productCount + 1;
        db.execPrepared(item, {lanc, i, QString::number(product)});
        db.execPrepared(stock, {i, 1, 1, product, QStringLiteral("UN"), QStringLiteral("E"), 3.0,
                                QStringLiteral("Entrada de produto pelo lançamento %1 filial 1")
                                    .arg(lanc),
                                QStringLiteral("BENCH"), QStringLiteral("0")});
    }
    tx.commit();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    // Out of the timing: the next save numbers after the company's highest movement.
    db.exec(QStringLiteral("DELETE FROM CE_MOVIM_ITEM WHERE COD_EMP = 1 AND LANC = ?"), {lanc});
    db.exec(QStringLiteral("DELETE FROM CE_MOVIM WHERE COD_EMP = 1 AND LANC = ?"), {lanc});
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    testing::TestDatabase t({app::registerAppSchema, commercial::registerCommercialSchema,
                             purchasing::registerPurchasingSchema,
                             invoicing::registerInvoicingSchema,
                             catalogue::registerCatalogueSchema, sales::registerSalesSchema,
                             inventory::registerInventorySchema, receipt::registerReceiptSchema,
                             payables::registerPayablesSchema,
                             receivables::registerReceivablesSchema, stock::registerStockSchema},
                            tarvo::bench::baselineMovementTable());
    db::Database &db = t.db();
    tarvo::bench::entraSessaoBench();
    seedCatalogue(db);
    if (db.engine() == db::Engine::Postgres)
        tarvo::bench::analisa(db, QStringLiteral("ANALYZE"));

    std::vector<double> routine;
    std::vector<double> plain;
    for (int r = 0; r < rounds; ++r) {
        routine.push_back(save(db, r));
        if (routine.back() < 0)
            return 1;
        plain.push_back(plainInserts(db, r));
        std::printf("  round %d: save %.1f ms, plain inserts %.1f ms, ratio %.1fx\n", r + 1,
                    routine.back(), plain.back(), routine.back() / plain.back());
    }
    const double routineMs = tarvo::bench::median(routine);
    const double plainMs = tarvo::bench::median(plain);
    std::printf("%s, one movement of %d items, median of %d rounds:\n",
                qPrintable(db.dialect().name()), itemCount, rounds);
    std::printf("  save:          %9.1f ms  %9.0f items/s\n", routineMs,
                itemCount / (routineMs / 1000));
    std::printf("  plain inserts: %9.1f ms  %9.0f rows/s (one transaction)\n", plainMs,
                (1 + 2 * itemCount) / (plainMs / 1000));
    std::printf("  ratio save / plain insert: %.1fx (target: under 8)\n", routineMs / plainMs);
    return 0;
}
