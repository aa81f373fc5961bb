// Lot print II of 500 orders for picking of 20 items each: the orders, items, product summary
// and weights as the print reads them, laid out, against the baseline of the same order and
// item rows read by one plain statement, summed and laid out by the same routines into the same
// pages, in the same run.
// SQLite, or PostgreSQL when TARVO_TEST_ENGINE=postgres and the PG* variables name a server
// (as tools/with-postgres sets them).

#include "ratio_reporter.h"

#include "bench/smoke.h"
#include "bench/statistics.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/romaneio_lote.h"
#include "sales/romaneio_separacao.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace tarvo;
using namespace tarvo::sales;

namespace {

const int orderCount = tarvo::bench::smokeOr(500, 5);
constexpr int itemsPerOrder = 20;
const int productCount = tarvo::bench::smokeOr(400, 20);

testing::TestDatabase &database()
{
    static std::unique_ptr<testing::TestDatabase> t = [] {
        auto made = std::make_unique<testing::TestDatabase>(std::initializer_list<void (*)()>{
            app::registerAppSchema, commercial::registerCommercialSchema,
            stock::registerStockSchema, sales::registerSalesSchema,
            pricing::registerPricingSchema, receivables::registerReceivablesSchema,
            logistics::registerLogisticsSchema});
        db::Database &db = made->db();
        db::Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES"
                               " (1, 1, 'CURITIBA')"));
        db.exec(QStringLiteral("INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                               " (1, 3, 'CARLA', 'S')"));
        db.exec(QStringLiteral("INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO,"
                               " ATIVO) VALUES (1, 1, 'VENDA', 'S', 'S')"));
        db.exec(QStringLiteral("INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO)"
                               " VALUES (1, 1, 'SECOS'), (1, 2, 'FRIOS')"));
        db.exec(QStringLiteral("INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO)"
                               " VALUES (1, 1, 'ALIMENTOS'), (1, 2, 'LIMPEZA')"));
        QSqlQuery cliente = db.prepare(QStringLiteral(
            "INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CIDADE,"
            " BAIRRO) VALUES (1, ?, ?, ?, 1, 'CENTRO')"));
        for (int c = 1; c <= 100; ++c)
            db.execPrepared(cliente, {c, QStringLiteral("CLIENTE %1 LTDA").arg(c),
                                      QStringLiteral("CLIENTE %1").arg(c)});
        QSqlQuery produto = db.prepare(QStringLiteral(
            "INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, COD_SET, CLASSE,"
            " PESO_BRUTO, PESO_LIQ, PE_QTD, PE_UNID, FATOR, FATORUN) VALUES (1, ?, ?, 'UN', ?, ?,"
            " 1.2, 1, 12, 'CX', 6, 'FD')"));
        for (int p = 1; p <= productCount; ++p)
            db.execPrepared(produto, {p, QStringLiteral("PRODUTO %1").arg(p), p % 2 + 1,
                                      p % 2 + 1});
        QSqlQuery pedido = db.prepare(QStringLiteral(
            "INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, SITUACAO,"
            " STATUS_PED, TIPO_MOVTO, DATA, DT_ENTREGA, OBS) VALUES (1, ?, 1, ?, 3, 'S', 'D', 1,"
            " ?, ?, 'ENTREGA PELA MANHA')"));
        QSqlQuery item = db.prepare(QStringLiteral(
            "INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, UNID, CANCELADO,"
            " TIPO_OPER) VALUES (1, ?, ?, ?, ?, 'UN', 'N', 'VDA')"));
        const QDateTime dia(QDate(2026, 12, 18), QTime(8, 0));
        for (int o = 1; o <= orderCount; ++o) {
            db.execPrepared(pedido, {o, o % 100 + 1, dia, dia});
            for (int i = 1; i <= itemsPerOrder; ++i)
                db.execPrepared(item, {o, i, QString::number((o * 7 + i * 13) % productCount + 1),
                                       double(i * 3)});
        }
        tx.commit();
        if (db.engine() == db::Engine::Postgres)
            tarvo::bench::analisa(db, QStringLiteral("ANALYZE"));
        return made;
    }();
    return *t;
}

OpcoesRomaneioLote opcoes()
{
    OpcoesRomaneioLote o;
    o.dataHora = QDateTime(QDate(2026, 12, 18), QTime(10, 0));
    o.usuario = QStringLiteral("ADMIN");
    return o;
}

void confere(benchmark::State &state, const report::Document &d)
{
    if (std::ssize(d.pages) < orderCount / 2)
        state.SkipWithError("not every order was laid out");
}

void LotPrintII(benchmark::State &state)
{
    db::Database &db = database().db();
    for (auto _ : state) {
        SelecaoRomaneio s;
        s.situacao = QStringLiteral("S");
        const QList<PedidoRomaneio> pedidos = PedidosRomaneio(db, 1, s, 3);
        const QList<ProdutoRomaneio> produtos =
            ProdutosRomaneio(pedidos, false, AgrupamentoProdutos::SetorClasse);
        const PesosRomaneio pesos = PesosPedidosRomaneio(pedidos, false);
        confere(state, MontaRomaneioLote(pedidos, produtos, pesos, opcoes()));
    }
    state.counters["orders"] = orderCount;
}

// Baseline: the orders with their items from one statement, laid out by the same routine.
void PlainSelect(benchmark::State &state)
{
    db::Database &db = database().db();
    for (auto _ : state) {
        QSqlQuery q = db.exec(QStringLiteral(
            "SELECT PED.COD_PED, PED.DATA, PED.DT_ENTREGA, PED.COD_CLI, PED.OBS,"
            " CLI.RAZAO_SOCIAL, CLI.NOME_FANTASIA, CLI.BAIRRO, CID.DESCRICAO, MOV.APELIDO,"
            " PDI.COD_PROD, PRO.DESCRICAO, PDI.QTD, PDI.UNID, PDI.TIPO_OPER, PRO.COD_PROD,"
            " SES.DESCRICAO, CL.DESCRICAO, PRO.PESO_LIQ, PRO.PESO_BRUTO"
            " FROM PV_PEDIDO PED"
            " JOIN TCLIENTES CLI ON CLI.COD_EMP = PED.COD_EMP AND CLI.COD_CLI = PED.COD_CLI"
            " JOIN TCIDADES CID ON CID.COD_EMP = CLI.COD_EMP AND CID.COD_CID = CLI.CIDADE"
            " JOIN VD_TIPOMOVTO MOV ON MOV.COD_EMP = PED.COD_EMP AND MOV.COD_TIPO_OP = "
            "PED.TIPO_MOVTO"
            " JOIN PV_PED_ITEM PDI ON PDI.COD_EMP = PED.COD_EMP AND PDI.COD_PED = PED.COD_PED"
            " JOIN CE_PRODUTOS PRO ON PRO.COD_EMP = PDI.COD_EMP"
            " AND PRO.COD_PROD = CAST(PDI.COD_PROD AS INTEGER)"
            " LEFT JOIN CE_SETORESTOQUE SES ON SES.COD_EMP = PRO.COD_EMP"
            " AND SES.COD_SET = PRO.COD_SET"
            " LEFT JOIN CE_CLASSES CL ON CL.COD_EMP = PRO.COD_EMP AND CL.COD_CLASSES = PRO.CLASSE"
            " WHERE PED.COD_EMP = 1 AND PED.SITUACAO = 'S' ORDER BY PED.COD_PED, PRO.DESCRICAO"));
        QList<PedidoRomaneio> pedidos;
        while (q.next()) {
            if (pedidos.isEmpty() || pedidos.last().COD_PED != q.value(0).toInt()) {
                PedidoRomaneio p;
                p.COD_PED = q.value(0).toInt();
                p.DATA = q.value(1).toDate();
                p.DT_ENTREGA = q.value(2).toDate();
                p.COD_CLI = q.value(3).toInt();
                p.OBS = q.value(4).toString();
                p.RAZAO_SOCIAL = q.value(5).toString();
                p.NOME_FANTASIA = q.value(6).toString();
                p.BAIRRO = q.value(7).toString();
                p.CIDADE = q.value(8).toString();
                p.APELIDO_TIPO_MOVTO = q.value(9).toString();
                pedidos << p;
            }
            ItemRomaneio i;
            i.COD_PROD = q.value(10).toString();
            i.DESCRICAO = q.value(11).toString();
            i.QTD = q.value(12).toDouble();
            i.UNID = q.value(13).toString();
            i.TIPO_OPER = q.value(14).toString();
            i.PRO_COD = q.value(15).toInt();
            i.SETOR = q.value(16).toString();
            i.DESC_CL = q.value(17).toString();
            i.PESO_LIQ = q.value(18).toDouble();
            i.PESO_BRUTO = q.value(19).toDouble();
            pedidos.last().itens << i;
        }
        confere(state, MontaRomaneioLote(
                           pedidos,
                           ProdutosRomaneio(pedidos, false, AgrupamentoProdutos::SetorClasse),
                           PesosPedidosRomaneio(pedidos, false), opcoes()));
    }
    state.counters["orders"] = orderCount;
}

BENCHMARK(PlainSelect)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(3, 1))
    ->Repetitions(tarvo::bench::smokeOr(3, 1));
BENCHMARK(LotPrintII)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tarvo::bench::smokeOr<benchmark::IterationCount>(3, 1))
    ->Repetitions(tarvo::bench::smokeOr(3, 1));

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    std::printf("%s, %d orders of %d items\n", qPrintable(database().db().dialect().name()),
                orderCount, itemsPerOrder);
    tarvo::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("LotPrintII", "PlainSelect");
    benchmark::Shutdown();
    return 0;
}
