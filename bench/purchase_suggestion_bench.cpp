// The purchase suggestion of one branch over every product, against reading the same product x
// branch rows once in the same run:
// - PRC_ERP_CONS_SUGCOMPRAS for branch 1, every filter "all", sales period of 30 days, open
//   orders in total, quantity rule 1 (15 days) and price rule 1 (last purchase);
// - the baseline: one SELECT of the product, its branch row and its stock, read whole.
// Over a small set with five years of purchase orders, 40 a year of 30 items, and, with --full,
// over the large distributor database: its 2 million sales items are the consumption the routine
// adds up, and its five years of purchase orders, 3,000 a year of 30 items (450,000 items), hold
// the last purchase of each product the routine shows.
// Target: under 5x.

#include "bench/large_database.h"
#include "bench/median.h"
#include "bench/smoke.h"
#include "bench/statistics.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/transaction.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "purchasing/sugestao_compras.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <cstdio>
#include <cstring>
#include <vector>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

constexpr int rounds = 3;
const int smallProducts = tarvo::bench::smokeOr(2000, 50);

// The purchase-order history: years of orders, orders a year, items an order.
struct Compras {
    int anos, pedidosPorAno, itens;
};
Compras comprasDoConjunto(bool full)
{
    using Size = bench::LargeDatabaseSize;
    return full ? Compras{Size::purchaseYears, Size::purchaseOrdersPerYear,
                          Size::itemsPerPurchaseOrder}
                : bench::smokeOr(Compras{5, 40, 30}, Compras{1, 2, 3});
}

// The small set's orders spread over the years up to the sales period, each 40th cancelled and
// the last 50 open; their items name the products round the catalogue, every product bought
// several times over the years.
void seedPurchases(db::Database &db, const Compras &c)
{
    db::Transaction tx(db);
    const int pedidos = c.anos * c.pedidosPorAno;
    const QDate inicio = QDate(2025, 3, 1).addYears(-c.anos);
    const qint64 dias = inicio.daysTo(QDate(2025, 3, 1));
    QSqlQuery pedido = db.prepare(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, COD_FORN, "
                                  "COD_DIV, SITUACAO) VALUES (1, ?, ?, ?, 1, ?)"_s);
    for (int p = 1; p <= pedidos; ++p) {
        const QString situacao = p > pedidos - 50 ? u"A"_s : p % 40 == 0 ? u"C"_s : u"F"_s;
        db.execPrepared(pedido, {p, QDateTime(inicio.addDays(dias * (p - 1) / pedidos),
                                              QTime(8 + p % 10, 0)),
                                 1 + p % 300, situacao});
    }
    db.exec(u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < %1) "
            "INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT, VR_TOTAL, "
            "SITUACAO) SELECT 1, COD_PED, X, CAST(K + 1 AS VARCHAR(25)), X, VR, X * VR, SIT "
            "FROM (SELECT P.COD_PED, N.X, (P.COD_PED * %1 + N.X * 1777) % %2 AS K, "
            "1 + 0.25 * (P.COD_PED % 97) AS VR, CASE WHEN P.SITUACAO = 'A' THEN 'ABE' ELSE "
            "'REC' END AS SIT FROM CC_PEDIDO P CROSS JOIN N) Q"_s.arg(c.itens)
                .arg(smallProducts));
    tx.commit();
}

void seed(db::Database &db)
{
    db::Transaction tx(db);
    db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')"_s);
    db.exec(u"INSERT INTO CE_PARAMETRO (HAB_CUSTOPORFILIAL, HAB_ESTOQPORFILIAL) "
            "VALUES ('N', 'S')"_s);
    QSqlQuery produto = db.prepare(
        u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, FATOR, EST_MIN, EST_MAX, "
        "DIAS_ENTREGA, INC_ICM, VR_COMPRA) VALUES (1, ?, ?, 'UN', 12, 10, 50, 7, 'S', 2)"_s);
    QSqlQuery estoque = db.prepare(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, "
                                   "ESTOQUE) VALUES (1, 1, ?, ?)"_s);
    QSqlQuery pedido = db.prepare(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, DATA, "
                                  "SITUACAO, TIPO_MOVTO) VALUES (1, ?, 1, ?, 'F', 1)"_s);
    QSqlQuery item = db.prepare(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, "
                                "QTD, CANCELADO) VALUES (1, ?, 1, ?, 3, 'N')"_s);
    for (int p = 1; p <= smallProducts; ++p) {
        db.execPrepared(produto, {p, u"PRODUTO %1"_s.arg(p)});
        db.execPrepared(estoque, {p, p % 40});
        db.execPrepared(pedido, {p, QDateTime(QDate(2025, 3, 1 + p % 28), QTime(10, 0))});
        db.execPrepared(item, {p, QString::number(p)});
    }
    tx.commit();
}

purchasing::PRC_ERP_CONS_SUGCOMPRAS_Args parametros()
{
    return {.PCOD_EMP = 1,
            .PCOD_DIV = u"(1)"_s,
            .PDT_INI = QDate(2025, 3, 1),
            .PDT_FIM = QDate(2025, 3, 31),
            .PMERCADORIA = u"(000)"_s,
            .PCLASSE = u"(000)"_s,
            .PFABRICANTE = u"(000)"_s,
            .PATIVOS = 2,
            .PQTD_ESTOQUE = 2,
            .PQTD_ESTOQUE_PP = 2,
            .PTIPO_MOVTO = u"(000)"_s,
            .PGRUPO_ABC = u"T"_s,
            .PDT_COMPRA_INI = QDate(2025, 3, 1),
            .PDT_COMPRA_FIM = QDate(2025, 3, 31),
            .PCOMPRADOR = u"(000)"_s,
            .PTIPO_SUG_QTD = 1,
            .PVAR_SUG_QTD = 15,
            .PTIPO_SUG_VALOR = 1,
            .PSALDO_CD = u"N"_s,
            .PUTILIZA_FATOR = u"S"_s,
            .PEXIBE_ULT_COMPRA = u"S"_s};
}

double sugestao(db::Database &db, qsizetype &rows)
{
    QElapsedTimer timer;
    timer.start();
    rows = purchasing::PRC_ERP_CONS_SUGCOMPRAS(db, parametros()).size();
    return double(timer.nsecsElapsed()) / 1e6;
}

double leitura(db::Database &db, qsizetype &rows)
{
    QElapsedTimer timer;
    timer.start();
    // The branch and stock rows take the company from the product's row, so that a database
    // never analysed looks each up by its key rather than read the branch's rows per product.
    QSqlQuery q = db.exec(
        u"SELECT D.COD_DIV, P.COD_PROD, P.DESCRICAO, P.UNID, P.FATOR, PF.EST_MIN, PF.EST_MAX, "
        "EF.ESTOQUE FROM CE_PRODUTOS P JOIN TDIVISAO D ON D.COD_EMP = P.COD_EMP "
        "LEFT JOIN CE_PRODUTOS_FILIAL PF ON PF.COD_EMP = P.COD_EMP + 0 AND PF.COD_FIL = D.COD_DIV "
        "AND PF.COD_PROD = P.COD_PROD LEFT JOIN CE_ESTOQUEFILIAL EF ON EF.COD_EMP = P.COD_EMP + 0 "
        "AND EF.COD_FIL = D.COD_DIV AND EF.COD_PROD = P.COD_PROD WHERE P.COD_EMP = ? AND "
        "D.COD_DIV = ? ORDER BY P.COD_PROD"_s,
        {1, 1});
    rows = db::RowSet::fromQuery(q).size();
    return double(timer.nsecsElapsed()) / 1e6;
}

double measure(db::Database &db, const char *set)
{
    seed(db);
    const bool full = std::strcmp(set, "full size") == 0;
    const Compras compras = comprasDoConjunto(full);
    // At full size the large database holds the years of purchase orders.
    if (!full)
        seedPurchases(db, compras);
    // The large database vacuumed as well, as autovacuum leaves a working one: its pages marked
    // all-visible, the product index alone answers which products were ever bought. The small
    // set is as just filled, before autovacuum came by.
    if (db.engine() == db::Engine::Postgres)
        tarvo::bench::analisa(db, full ? u"VACUUM ANALYZE"_s : u"ANALYZE"_s);
    std::vector<double> plain, routine;
    qsizetype plainRows = 0, routineRows = 0;
    for (int r = 0; r < rounds; ++r) {
        plain.push_back(leitura(db, plainRows));
        routine.push_back(sugestao(db, routineRows));
    }
    if (plainRows != routineRows) {
        std::printf("rows differ: %lld read, %lld suggested\n", qlonglong(plainRows),
                    qlonglong(routineRows));
        return -1;
    }
    const double plainMs = bench::median(plain), routineMs = bench::median(routine);
    std::printf("%s, %s, %lld product x branch rows, %d purchase-order items, median of %d "
                "rounds:\n",
                qPrintable(db.dialect().name()), set, qlonglong(routineRows),
                compras.anos * compras.pedidosPorAno * compras.itens, rounds);
    std::printf("  PRC_ERP_CONS_SUGCOMPRAS:       %9.1f ms\n", routineMs);
    std::printf("  the same rows read once:       %9.1f ms\n", plainMs);
    std::printf("  ratio suggestion / read: %.1fx (target under 5x)\n", routineMs / plainMs);
    return routineMs / plainMs;
}

} // namespace

int main(int argc, char **argv)
{
    const bool full = bench::fullSizeRequested(argc, argv);
    QCoreApplication app(argc, argv);
    const auto schemas = {app::registerAppSchema, commercial::registerCommercialSchema,
                          stock::registerStockSchema, pricing::registerPricingSchema,
                          sales::registerSalesSchema, purchasing::registerPurchasingSchema};
    return bench::runOnBothSets(full, schemas, measure, "suggestion / read once");
}
