// The purchase history by product's search, read by keys into its grid's dataset, against
// reading the same order lines once in the same run:
// - every product over the last 30 days of orders, and one product over the last year;
// - the baseline: the lines of the period's orders by one range of their key, or the product's
//   lines by its index, read whole;
// - beside them, the one joined statement the grid ran before; without statistics, where it
//   reads the company's lines again for each order, once, stopped after 30 s.
// Over a small set of two years of orders, 1,000 a year of 10 lines, and, with --full, over the
// large distributor database's five years of purchase orders, 3,000 a year of 30 lines.
// Target: under 3x over the period's lines.

#include "bench/large_database.h"
#include "bench/median.h"
#include "bench/smoke.h"
#include "bench/statistics.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"
#include "framework/db/row_set.h"
#include "framework/db/statement_timeout.h"
#include "framework/db/transaction.h"
#include "purchasing/historico_compras_produto.h"
#include "purchasing/purchasing_schema.h"
#include "stock/stock_schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

constexpr int rounds = 5;
constexpr int kJoinedLimitSeconds = 30;

// The small set's orders, numbered in their dates' order as the large database's are, of the
// suppliers, buyers and term the large database's orders name.
void seedOrders(db::Database &db)
{
    const int anos = 2, porAno = bench::smokeOr(1000, 20), linhas = bench::smokeOr(10, 2);
    const int pedidos = anos * porAno;
    const QDate inicio(2023, 1, 1);
    db::Transaction tx(db);
    QSqlQuery pedido = db.prepare(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, VALOR, "
                                  "COD_FORN, COD_COMPRADOR, COD_CPG, COD_DIV, SITUACAO) VALUES "
                                  "(1, ?, ?, 100, ?, ?, 10, 1, 'F')"_s);
    QSqlQuery linha = db.prepare(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, "
                                 "DESCRICAO, UNID, QTD, VR_UNIT, VR_TOTAL, SITUACAO) VALUES "
                                 "(1, ?, ?, ?, 'PRODUTO', 'UN', 12, 1.5, 18, 'FIN')"_s);
    for (int p = 0; p < pedidos; ++p) {
        const int numero = 1 + p;
        db.execPrepared(
            pedido, {numero, QDateTime(inicio.addDays(730LL * p / pedidos), QTime(8 + p % 10, 0)),
                     1 + p % 200, 1 + p % 5});
        for (int i = 1; i <= linhas; ++i)
            db.execPrepared(linha, {numero, i, QString::number(1 + (p * linhas + i * 37) % 2000)});
    }
    tx.commit();
}

void seedRegisters(db::Database &db)
{
    db::Transaction tx(db);
    for (int f = 1; f <= 200; ++f)
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA, ATIVO) VALUES "
                "(1, ?, ?, 'S')"_s,
                {f, u"FORNECEDOR %1"_s.arg(f)});
    for (int c = 1; c <= 5; ++c)
        db.exec(u"INSERT INTO CC_COMPRADOR (COD_EMP, COD_COMPRADOR, NOME, ATIVO) VALUES "
                "(1, ?, ?, 'S')"_s,
                {c, u"COMPRADOR %1"_s.arg(c)});
    db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 10, '30 DIAS')"_s);
    tx.commit();
}

struct Busca {
    const char *nome;
    purchasing::FiltroHistoricoProduto filtro;
    QString linhasUmaVez; // the baseline's statement
    QVariantList valores;
};

// The last 30 days of orders, every product; the last year, the last order's first product.
std::vector<Busca> buscas(db::Database &db)
{
    const QDateTime fim =
        db::toDateTime(db.scalar(u"SELECT MAX(DATA) FROM CC_PEDIDO WHERE COD_EMP = 1"_s))
            .addSecs(1);
    const QVariant ultimo = db.scalar(u"SELECT MAX(COD_PED) FROM CC_PEDIDO WHERE COD_EMP = 1"_s);
    const QString produto = db.scalar(u"SELECT COD_PROD FROM CC_PED_ITEM WHERE COD_EMP = 1 AND "
                                      "COD_PED = ? AND ITEM = 1"_s,
                                      {ultimo})
                                .toString();
    const QDateTime mes = fim.addDays(-30), ano = fim.addDays(-365);
    const QVariant primeiro =
        db.scalar(u"SELECT MIN(COD_PED) FROM CC_PEDIDO WHERE COD_EMP = 1 AND DATA >= ?"_s, {mes});
    return {{"every product, 30 days",
             {1, mes, fim, QString()},
             u"SELECT I.* FROM CC_PED_ITEM I WHERE I.COD_EMP = ? AND I.COD_PED BETWEEN ? AND ?"_s,
             {1, primeiro, ultimo}},
            {"one product, a year",
             {1, ano, fim, produto},
             u"SELECT I.* FROM CC_PED_ITEM I WHERE I.COD_EMP = ? AND I.COD_PROD = ?"_s,
             {1, produto}}};
}

// The joined statement the grid opened before.
QString joined(bool comProduto)
{
    return u"SELECT P.*, C.NOME, F.FANTASIA AS FORNECEDOR, G.DESCRICAO AS DESC_CPG, I.VR_UNIT, "
           "I.QTD FROM CC_PEDIDO P JOIN CC_PED_ITEM I ON I.COD_EMP = P.COD_EMP AND I.COD_PED = "
           "P.COD_PED JOIN CC_COMPRADOR C ON C.COD_EMP = P.COD_EMP AND C.COD_COMPRADOR = "
           "P.COD_COMPRADOR JOIN TFORNECEDOR F ON F.COD_EMP = P.COD_EMP AND F.COD_FORN = "
           "P.COD_FORN "_s +
           (comProduto ? u"LEFT JOIN"_s : u"JOIN"_s) +
           u" TCPG G ON G.COD_EMP = P.COD_EMP AND G.COD_PAGTO = P.COD_CPG WHERE P.COD_EMP = ? "
           "AND P.DATA >= ? AND P.DATA < ?"_s +
           (comProduto ? u" AND I.COD_PROD = ?"_s : QString()) +
           u" ORDER BY P.DATA DESC, P.COD_PED DESC, I.ITEM"_s;
}

double timed(const std::function<int()> &run, int &rows)
{
    QElapsedTimer timer;
    timer.start();
    rows = run();
    return double(timer.nsecsElapsed()) / 1e6;
}

double measureSearch(db::Database &db, const Busca &b, const char *set)
{
    const auto &f = b.filtro;
    const auto history = [&] {
        db::Dataset d(db);
        d.setRowSource([&] { return purchasing::LinhasHistoricoProduto(db, f); });
        d.Open();
        return d.RecordCount();
    };
    const auto once = [&] {
        QSqlQuery q = db.exec(b.linhasUmaVez, b.valores);
        return int(db::RowSet::fromQuery(q).size());
    };
    const auto before = [&] {
        db::Dataset d(db);
        d.setSql(joined(!f.produto.isEmpty()));
        QVariantList v{f.empresa, f.inicio, f.fim};
        if (!f.produto.isEmpty())
            v << f.produto;
        d.setParams(v);
        d.Open();
        return d.RecordCount();
    };
    const bool withBefore = !bench::withoutStatisticsRequested();
    std::vector<double> byKeys, plain, joinedMs;
    int rows = 0, plainRows = 0, joinedRows = 0;
    for (int r = 0; r < bench::smokeOr(rounds, 1); ++r) {
        plain.push_back(timed(once, plainRows));
        byKeys.push_back(timed(history, rows));
        if (withBefore)
            joinedMs.push_back(timed(before, joinedRows));
    }
    // Without statistics the joined statement runs once, for as long as the limit lets it.
    QString joinedOnce;
    if (!withBefore) {
        try {
            const db::StatementTimeout limit(db, kJoinedLimitSeconds);
            joinedOnce = QString::number(timed(before, joinedRows), 'f', 1) + u" ms"_s;
        } catch (const db::DbError &) {
            joinedOnce = u"over %1 s (stopped)"_s.arg(kJoinedLimitSeconds);
            joinedRows = rows;
        }
    }
    if (joinedRows != rows) {
        std::printf("rows differ: %d by keys, %d joined\n", rows, joinedRows);
        return -1;
    }
    const double keysMs = bench::median(byKeys), plainMs = bench::median(plain);
    std::printf("%s, %s, %s: %d grid lines, median of %d rounds:\n",
                qPrintable(db.dialect().name()), set, b.nome, rows, int(byKeys.size()));
    std::printf("  the history by keys:            %9.1f ms\n", keysMs);
    std::printf("  the lines read once (%d rows):  %9.1f ms\n", plainRows, plainMs);
    if (withBefore)
        std::printf("  the joined statement before:   %9.1f ms\n", bench::median(joinedMs));
    else
        std::printf("  the joined statement before, once: %s\n", qPrintable(joinedOnce));
    std::printf("  ratio history / read once: %.1fx%s\n", keysMs / plainMs,
                b.filtro.produto.isEmpty() ? " (target under 3x)" : "");
    return keysMs / plainMs;
}

double measure(db::Database &db, const char *set)
{
    seedRegisters(db);
    // At full size the large database holds the years of purchase orders.
    if (std::strcmp(set, "full size") != 0)
        seedOrders(db);
    if (db.engine() == db::Engine::Postgres && !bench::withoutStatisticsRequested())
        tarvo::bench::analisa(db, u"ANALYZE"_s);
    // The period's lines set the figure: the product's search reads its few lines in five
    // statements against the baseline's one, so its ratio is printed, not aimed at.
    double ratio = -1;
    for (const Busca &b : buscas(db)) {
        const double r = measureSearch(db, b, set);
        if (r < 0)
            return r;
        if (ratio < 0)
            ratio = r;
    }
    return ratio;
}

} // namespace

int main(int argc, char **argv)
{
    const bool full = bench::fullSizeRequested(argc, argv);
    QCoreApplication app(argc, argv);
    const auto schemas = {app::registerAppSchema, commercial::registerCommercialSchema,
                          stock::registerStockSchema, purchasing::registerPurchasingSchema};
    return bench::runOnBothSets(full, schemas, measure, "history / read once (every product)");
}
