// One Windows handheld's total XML pack, every section from its source, against a plain read of
// the same tables' rows in the same run: the products of the company (20,000), the seller's
// customers (2,000 of 6,000), their last three concluded orders with their items, and the small
// tables of the Windows sections. On SQLite, or on PostgreSQL when TARVO_TEST_ENGINE=postgres
// and the PG* variables name a server (as tools/with-postgres sets them). Each run checks the
// pack's size.

#include "bench/ratio_reporter.h"
#include "bench/smoke.h"
#include "bench/statistics.h"
#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "salesforce/distribution/pacote_xml_conjunto_total.h"
#include "salesforce/salesforce_schema.h"
#include "stock/stock_schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

const int productCount = tarvo::bench::smokeOr(20000, 100);
const int customerCount = tarvo::bench::smokeOr(6000, 30);
// Three of them the seller's; orders of the year, six per customer.
const int ordersPerCustomer = 6;
const QDate today(2024, 3, 5);

void fill(db::Database &db)
{
    const QString n =
        u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "_s;
    db::Transaction tx(db);
    db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO, ID_PDA) VALUES"
            " (1, 1, 'ANA', 'S', 'P01'), (1, 2, 'BIA', 'S', 'P02'), (1, 3, 'CAIO', 'S', 'P03')"_s);
    db.exec(u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, TIPO_SO, ATIVO, TIPO_HISTORICO_VENDAS,"
            " QTDPEDFAT, PROD_VINCLSTPRECO) VALUES (1, 'P01', 'W', 'S', 0, 3, 'N')"_s);
    db.exec(u"INSERT INTO PDAS_CONFIG (COD_EMP, SINC_PROD_NEGZERADO, ABREV_PROD) VALUES"
            " (1, 'S', 'N')"_s);
    db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 28, '28 DIAS')"_s);
    db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES (1, 1, 'GERAL')"_s);
    db.exec(n + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, CLASSE, ESTOQUE,"
                " VR_VENDA, NBM) SELECT 1, I, 'PRODUTO ' || I, 'UN', 1, I % 50, 1.5 + I % 100,"
                " '09012100' FROM N"_s,
            {productCount});
    db.exec(n + u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, VENDEDOR, VISITA)"
                " SELECT 1, I, 'CLIENTE & FILHOS ' || I, 1 + I % 3, '2' FROM N"_s,
            {customerCount});
    db.exec(n + u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, COD_PAGTO,"
                " DATA, SITUACAO, VR_PEDIDO, VR_DESC) SELECT 1, I, 1, 1 + (I - 1) / ?,"
                " 1 + ((I - 1) / ?) % 3, 28, ?, 'F', 100 + I % 7, 0 FROM N"_s,
            {customerCount * ordersPerCustomer, ordersPerCustomer, ordersPerCustomer,
             QDateTime(QDate(2024, 1, 10), QTime(9, 0))});
    db.exec(n + u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, VR_UNIT,"
                " VR_TOTAL, CANCELADO) SELECT 1, 1 + (I - 1) / 3, 1 + (I - 1) % 3,"
                " CAST(1 + I % ? AS VARCHAR(25)), 'UN', 2, 10, 20, 'N' FROM N"_s,
            {customerCount * ordersPerCustomer * 3, productCount});
    db.exec(n + u"INSERT INTO VD_CLIENTEPRECO (COD_EMP, COD_CLI, COD_PROD, VALOR_VENDA) SELECT 1,"
                " I, 1 + I % ?, 9.9 FROM N"_s,
            {customerCount, productCount});
    db.exec(n + u"INSERT INTO PDAS_DESCONTOS (COD_EMP, COD_PROD, PERC_DESCONTO) SELECT 1, I, 5"
                " FROM N"_s,
            {productCount / 10});
    tx.commit();
    if (db.engine() == db::Engine::Postgres)
        tarvo::bench::analisa(db, u"ANALYZE"_s);
}

testing::TestDatabase &database()
{
    static std::unique_ptr<testing::TestDatabase> t = [] {
        auto made = std::make_unique<testing::TestDatabase>(std::initializer_list<void (*)()>{
            app::registerAppSchema, commercial::registerCommercialSchema,
            stock::registerStockSchema, payables::registerPayablesSchema,
            pricing::registerPricingSchema, receivables::registerReceivablesSchema,
            logistics::registerLogisticsSchema, sales::registerSalesSchema,
            salesforce::registerSalesforceSchema, catalogue::registerCatalogueSchema,
            commissions::registerCommissionsSchema});
        fill(made->db());
        return made;
    }();
    return *t;
}

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

void TotalPack(benchmark::State &state)
{
    db::Database &db = database().db();
    qint64 bytes = 0;
    for (auto _ : state) {
        const salesforce::PdaPacoteXml pda = salesforce::LePdaPacoteXml(db, 1, u"P01"_s, today);
        salesforce::PacoteXml pacote(QDir(folder().path()).filePath(u"XMLPACKTOTAL.xml"_s));
        pacote.AbreArquivoXml();
        const salesforce::ResultadoConjuntoTotalXml r =
            salesforce::EscreveConjuntoTotalXml(db, pacote, pda);
        pacote.FechaArquivoXml();
        bytes = pacote.texto().size();
        if (r.secoesComErro != 0 || r.historico.pedidos != customerCount / 3) {
            static std::string message;
            message = pacote.erros().join(u'\n').toStdString();
            state.SkipWithError(message.c_str());
        }
    }
    state.counters["bytes"] = double(bytes);
}

// Baseline: the same tables' rows read whole into memory, one statement each.
void PlainRead(benchmark::State &state)
{
    db::Database &db = database().db();
    const QStringList reads{
        u"SELECT * FROM CE_PRODUTOS WHERE COD_EMP = 1 ORDER BY COD_PROD"_s,
        u"SELECT * FROM TCLIENTES WHERE COD_EMP = 1 AND VENDEDOR = 1 ORDER BY COD_CLI"_s,
        u"SELECT * FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_VEND = 1 ORDER BY COD_CLI, COD_PED"_s,
        u"SELECT I.* FROM PV_PED_ITEM I JOIN PV_PEDIDO P ON P.COD_EMP = I.COD_EMP AND"
        " P.COD_PED = I.COD_PED WHERE P.COD_EMP = 1 AND P.COD_VEND = 1"_s,
        u"SELECT * FROM VD_CLIENTEPRECO WHERE COD_EMP = 1"_s,
        u"SELECT * FROM PDAS_DESCONTOS WHERE COD_EMP = 1"_s,
    };
    qsizetype rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const QString &sql : reads) {
            QSqlQuery q = db.exec(sql);
            rows += db::RowSet::fromQuery(q).size();
        }
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}

BENCHMARK(PlainRead)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(tarvo::bench::smokeOr(1.0, 0.001))
    ->Repetitions(tarvo::bench::smokeOr(3, 1));
BENCHMARK(TotalPack)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(tarvo::bench::smokeOr(1.0, 0.001))
    ->Repetitions(tarvo::bench::smokeOr(3, 1));

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    database(); // built before timing
    tarvo::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("%s, %d products, %d customers (a third the seller's)\n",
                qPrintable(database().db().dialect().name()), productCount, customerCount);
    reporter.printRatio("TotalPack", "PlainRead");
    benchmark::Shutdown();
    return reporter.exitCode();
}
