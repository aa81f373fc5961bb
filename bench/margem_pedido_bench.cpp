// The order margin the entry window recomputes after every item save, over an order keyed up to
// 300 items (the margin read 300 times over 1..300 items), against the baseline of the same
// purchase prices read one product at a time, in the same run. SQLite, or PostgreSQL when
// TARVO_TEST_ENGINE=postgres and the PG* variables name a server (as tools/with-postgres sets
// them). Prints both times and the ratio.

#include "bench/median.h"
#include "bench/smoke.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "pricing/pricing_schema.h"
#include "sales/comissao_item.h"
#include "sales/order_entry_services.h"
#include "sales/preco_item_pedido.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

using namespace tarvo;

namespace {

const int productCount = tarvo::bench::smokeOr(5000, 100);
const int itemCount = tarvo::bench::smokeOr(300, 10);
constexpr int rounds = 3;

QList<sales::ItemPedido> order()
{
    QList<sales::ItemPedido> items;
    for (int i = 0; i < itemCount; ++i) {
        sales::ItemPedido it;
        it.ITEM = i + 1;
        it.COD_PROD = (i * 37) % productCount + 1;
        it.QTD = i % 7 + 1;
        it.VR_TOTAL = it.QTD * (2 + i % 11);
        items << it;
    }
    return items;
}

double keyed(const std::function<double(const QList<sales::ItemPedido> &)> &margin,
             const QList<sales::ItemPedido> &all, double &last)
{
    QElapsedTimer timer;
    timer.start();
    for (int n = 1; n <= all.size(); ++n)
        last = margin(all.mid(0, n));
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    testing::TestDatabase t({app::registerAppSchema, stock::registerStockSchema,
                             pricing::registerPricingSchema, sales::registerSalesSchema});
    db::Database &db = t.db();
    db::TRyApplicationContext::SetConnections(&db);
    db::TRyApplicationContextCompanyData company;
    company.companyCode = 1;
    db::TRyApplicationContext::SetCompanyData(company);
    {
        db::Transaction tx(db);
        for (int p = 1; p <= productCount; ++p)
            db.exec(QStringLiteral("INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, "
                                   "VR_COMPRA) VALUES (1, ?, ?, 'UN', ?)"),
                    {p, QStringLiteral("PRODUTO %1").arg(p), 1 + p % 13});
        tx.commit();
    }
    const QList<sales::ItemPedido> all = order();
    const auto batched = [&db](const QList<sales::ItemPedido> &items) {
        return sales::MargemPedido(db, 1, items, 1, 0);
    };
    const auto perItem = [&db](const QList<sales::ItemPedido> &items) {
        double cost = 0;
        double revenue = 0;
        for (const sales::ItemPedido &it : items) {
            cost += it.QTD * sales::RetornaValorCompraProduto(db, it.COD_PROD);
            revenue += it.VR_TOTAL;
        }
        return sales::CalculaMargemLucro(revenue, cost);
    };
    std::vector<double> oneAtATime, together;
    double a = 0, b = 0;
    for (int r = 0; r < rounds; ++r) {
        oneAtATime.push_back(keyed(perItem, all, a));
        together.push_back(keyed(batched, all, b));
    }
    const double baselineMs = bench::median(oneAtATime);
    const double batchedMs = bench::median(together);
    std::printf("margin of a %d-item order keyed item by item (%s)\n", itemCount,
                db.engine() == db::Engine::Sqlite ? "SQLite" : "PostgreSQL");
    std::printf("  baseline, one product at a time: %9.1f ms\n", baselineMs);
    std::printf("  products read together:          %9.1f ms\n", batchedMs);
    std::printf("  ratio baseline / together:       %9.2f  (margins %.2f / %.2f)\n",
                baselineMs / batchedMs, a, b);
    return 0;
}
