// The billing centre's finalisation of 500 generated orders of 20 items (FinalizaPedidoVenda,
// one transaction per order) against the baseline of the same 10,000 stock exits through
// MovimentaEstoque alone, grouped in the same 500 transactions, in the same run. SQLite, or
// PostgreSQL when TARVO_TEST_ENGINE=postgres and the PG* variables name a server (as
// tools/with-postgres sets them). Prints orders per second and the ratio; with --full (or
// TARVO_BENCH_FULL=1) the same again over the full-size database (bench/large_database.h), both
// ratios at the end.

#include "bench/bench_session.h"
#include "bench/large_database.h"
#include "bench/median.h"
#include "bench/smoke.h"
#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "receivables/tdm_crp.h"
#include "sales/finalizacao_pedido.h"
#include "sales/sales_schema.h"
#include "sales/tdm_venda.h"
#include "stock/stock_rules.h"
#include "stock/stock_schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tarvo;

namespace {

const int orderCount = tarvo::bench::smokeOr(500, 5);
constexpr int itemsPerOrder = 20;
const int productCount = tarvo::bench::smokeOr(200, 20);
constexpr int rounds = 3;

struct Item {
    int order;
    int product;
    double quantity;
};

std::vector<Item> items()
{
    std::vector<Item> all;
    all.reserve(orderCount * itemsPerOrder);
    for (int o = 1; o <= orderCount; ++o)
        for (int i = 0; i < itemsPerOrder; ++i)
            all.push_back({o, (o * 7 + i * 13) % productCount + 1, double((o + i) % 9 + 1)});
    return all;
}

void seed(db::Database &db, const std::vector<Item> &all)
{
    db::Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES "
                           "(1, 1, 'MATRIZ')"));
    db.exec(QStringLiteral("INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES "
                           "(1, 50, 'CAMPINAS', 'SP')"));
    db.exec(QStringLiteral("INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES "
                           "(1, 3, 'JOAO')"));
    db.exec(QStringLiteral("INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, "
                           "HAB_VENDA, HAB_ESTOQUE, HAB_FINANCEIRO) VALUES "
                           "(1, 1, 'VENDA', 'S', 'S', 'S', 'S')"));
    db.exec(QStringLiteral("INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, PARCELAS, "
                           "TIPO_VENCIMENTO) VALUES (1, 10, '28/56 DIAS', 2, 0)"));
    db.exec(QStringLiteral("INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, "
                           "INTERVALO) VALUES (1, 10, 1, 50, 28), (1, 10, 2, 50, 56)"));
    db.exec(QStringLiteral("INSERT INTO VD_PARAMETRO (HAB_DATA_FATURAMENTO, "
                           "ALTERA_DATA_FATURAMENTO) VALUES ('S', 'S')"));
    db.exec(QStringLiteral("INSERT INTO CR_PARAMETROS (HAB_DEF_VENC_PED) VALUES ('N')"));
    db.exec(QStringLiteral("INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) "
                           "VALUES (0, 'N')"));
    for (int c = 1; c <= 50; ++c)
        db.exec(QStringLiteral("INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, "
                               "RAZAO_SOCIAL, CNPJ, CIDADE, UF) VALUES (1, ?, 'J', ?, ?, 50, "
                               "'SP')"),
                {c, QStringLiteral("CLIENTE %1").arg(c),
                 QStringLiteral("%1").arg(10000000000000LL + c)});
    for (int p = 1; p <= productCount; ++p) {
        db.exec(QStringLiteral("INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, "
                               "ESTOQUE, EST_FISCAL) VALUES (1, ?, ?, 'UN', 100000, 100000)"),
                {p, QStringLiteral("PRODUTO %1").arg(p)});
        db.exec(QStringLiteral("INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, "
                               "ESTOQUE, EST_FISCAL) VALUES (1, 1, ?, 100000, 100000)"),
                {p});
    }
    for (int o = 1; o <= orderCount; ++o)
        db.exec(QStringLiteral("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, "
                               "COD_VEND, COD_PAGTO, TIPO_MOVTO, SITUACAO, STATUS_PED, DATA, "
                               "DT_ENTREGA) VALUES (1, ?, 1, ?, 3, 10, 1, 'A', 'A', ?, ?)"),
                {o, o % 50 + 1, QDateTime(QDate(2026, 12, 10), QTime(0, 0)),
                 QDateTime(QDate(2026, 12, 20), QTime(0, 0))});
    int n = 0;
    for (const Item &it : all) {
        const int item = n++ % itemsPerOrder + 1;
        const double unit = 1.5 + it.product % 17;
        db.exec(QStringLiteral("INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, "
                               "QTD, QTD_SOLIC, VR_UNIT, DESCONTO, VR_TOTAL, VR_CUSTO, CANCELADO) "
                               "VALUES (1, ?, ?, ?, 'UN', ?, ?, ?, 0, ?, 1, 'N')"),
                {it.order, item, QString::number(it.product), it.quantity, it.quantity, unit,
                 unit * it.quantity});
    }
    tx.commit();
}

double stockExitsAlone(db::Database &db, const std::vector<Item> &all)
{
    QElapsedTimer timer;
    timer.start();
    for (int o = 0; o < orderCount; ++o) {
        db::Transaction tx(db);
        for (int i = 0; i < itemsPerOrder; ++i) {
            const Item &it = all[size_t(o * itemsPerOrder + i)];
            stock::MovimentaEstoque(
                db, 1, 1, it.product, QStringLiteral("UN"), QStringLiteral("S"), it.quantity,
                QStringLiteral("Faturamento pelo pedido de venda %1 filial 1").arg(it.order),
                QStringLiteral("BENCH"), QStringLiteral("0"));
        }
        tx.commit();
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

// Returns the time, or a negative value after printing the first refusal.
double finalisations(db::Database &db, sales::Tdm_venda &dm, receivables::Tdm_crp &crp)
{
    QElapsedTimer timer;
    timer.start();
    for (int o = 1; o <= orderCount; ++o) {
        db::Dataset pedido(&db, db::Dataset::Kind::Client);
        db::Dataset itens(&db, db::Dataset::Kind::Client);
        db::Dataset clientes(&db, db::Dataset::Kind::Client);
        db::Dataset condicao(&db, db::Dataset::Kind::Client);
        db::Dataset condicaoItens(&db, db::Dataset::Kind::Client);
        pedido.setSql(QStringLiteral("SELECT * FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"));
        pedido.setParams({o});
        itens.setSql(QStringLiteral(
            "SELECT * FROM PV_PED_ITEM WHERE COD_EMP = 1 AND COD_PED = ? ORDER BY ITEM"));
        itens.setParams({o});
        db::Transaction tx(db);
        pedido.Open();
        itens.Open();
        sales::DadosFinalizacaoPedido dados{pedido,   itens,    nullptr,
                                            clientes, condicao, condicaoItens};
        QString texto;
        if (!sales::FinalizaPedidoVenda(dm, crp, dados, {}, 1, texto)) {
            std::printf("order %d: %s\n", o, qPrintable(texto));
            return -1;
        }
        tx.commit();
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

// The rounds over one database; returns the ratio, or a negative value when an order failed.
double measure(db::Database &db, const char *set)
{
    bench::entraSessaoBench();
    const std::vector<Item> all = items();
    seed(db, all);
    sales::Tdm_venda dm(db);
    receivables::Tdm_crp crp(db);

    std::vector<double> alone;
    std::vector<double> finalised;
    for (int r = 0; r < rounds; ++r) {
        // Each round finalises the orders afresh: the forecast titles of the last one go first.
        db.exec(QStringLiteral("DELETE FROM CR_PARCELAS"));
        db.exec(QStringLiteral("DELETE FROM CR_TITULO"));
        alone.push_back(stockExitsAlone(db, all));
        const double ms = finalisations(db, dm, crp);
        if (ms < 0)
            return -1;
        finalised.push_back(ms);
    }
    const double aloneMs = tarvo::bench::median(alone);
    const double finalisedMs = tarvo::bench::median(finalised);
    std::printf("%s, %s, %d orders of %d items (one transaction per order), median of %d "
                "rounds:\n",
                qPrintable(db.dialect().name()), set, orderCount, itemsPerOrder, rounds);
    std::printf("  FinalizaPedidoVenda:     %9.1f ms  %7.1f orders/s\n", finalisedMs,
                orderCount / (finalisedMs / 1000));
    std::printf("  MovimentaEstoque alone:  %9.1f ms  %7.0f exits/s\n", aloneMs,
                orderCount * itemsPerOrder / (aloneMs / 1000));
    std::printf("  ratio finalisation / stock exits alone: %.1fx\n", finalisedMs / aloneMs);
    return finalisedMs / aloneMs;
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
                          pricing::registerPricingSchema,
                          receivables::registerReceivablesSchema,
                          payables::registerPayablesSchema,
                          invoicing::registerInvoicingSchema,
                          commissions::registerCommissionsSchema};
    return bench::runOnBothSets(full, schemas, measure, "finalisation / stock exits alone");
}
