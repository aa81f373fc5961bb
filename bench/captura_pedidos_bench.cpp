// The posting of a captured handheld order (CapturaPedidosPDA: the Windows document read and
// loaded, every item valued, its commission asked and its row written, the header closed) of
// 200 items, against the order entry's save (GravaPedido) of a finalised order of the same
// items, one transaction each, in the same run: first over the catalogue without planner
// statistics, then after its statistics are gathered (target: the posting under 1.5x the
// save). --items=N measures another size. SQLite, or PostgreSQL when TARVO_TEST_ENGINE=postgres
// and the PG* variables name a server (as tools/with-postgres sets them); with --full (or
// TARVO_BENCH_FULL=1) the same again over the full-size database (bench/large_database.h), whose
// statistics are kept unless TARVO_BENCH_SEM_ESTATISTICAS=1 (or --without-statistics) asks for
// it never analysed.

#include "bench/bench_session.h"
#include "bench/large_database.h"
#include "bench/median.h"
#include "bench/pedido_bench_fixture.h"
#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/app_home.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/schema.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/gravacao_pedido.h"
#include "sales/lista_pedidos.h"
#include "sales/pedido_estado.h"
#include "sales/sales_schema.h"
#include "sales/tdm_venda.h"
#include "salesforce/capture/captura_pedidos_pda.h"
#include "salesforce/salesforce_schema.h"
#include "stock/stock_schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace tarvo;
using namespace tarvo::bench::pedido;

namespace {

constexpr int rounds = 5;

// The handheld's side: its configuration, seller and sales parameters.
void seedCaptura(db::Database &db)
{
    db::Transaction tx(db);
    db.exec(s("INSERT INTO PDAS_CONFIG (COD_EMP) VALUES (1)"));
    db.exec(
        s("INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, MODELO, TIPO_SO) VALUES (1, 'B1', 'WIN', 'W')"));
    db.exec(s("UPDATE VD_VENDEDOR SET ID_PDA = 'B1' WHERE COD_EMP = 1 AND COD_VEND = 3"));
    db.exec(s("UPDATE VD_PARAMETRO SET QTD_ITEM_PED = ?"), {itemCount + 1});
    db.exec(s("DELETE FROM TPARAMETROS WHERE COD_EMP = 1"));
    db.exec(
        s("INSERT INTO TPARAMETROS (COD_EMP, HAB_INTERRUP_CAP_ARQPD_AFVTARVO) VALUES (1, 'N')"));
    tx.commit();
}

struct SaidaContada : salesforce::SaidaCaptura {
    int erros = 0;
    void AdicionaLinhaLog(const QString &texto, const QString &tipo) override
    {
        if (tipo == u"E") {
            ++erros;
            std::printf("%s\n", qPrintable(texto));
        }
    }
    void GravaLogCorte(const salesforce::CorteCaptura &) override {}
    void MostraErroCaptura(const QString &) override { ++erros; }
};

// The handheld order `numero` of the same items as the save's, as a Windows document.
QByteArray documento(int numero)
{
    double total = 0;
    QByteArray itens;
    for (int p = 1; p <= itemCount; ++p) {
        total += price(p) * quantity(p);
        itens += "<PedInternoItem><COD_PED>" + QByteArray::number(numero) + "</COD_PED><COD_PROD>" +
                 QByteArray::number(p) + "</COD_PROD><QTD>" + QByteArray::number(quantity(p)) +
                 "</QTD><VLR_UNID>" + QByteArray::number(price(p), 'f', 2) +
                 "</VLR_UNID><VLR_TOTAL>" + QByteArray::number(price(p) * quantity(p), 'f', 2) +
                 "</VLR_TOTAL><COD_LSTPRC></COD_LSTPRC><VLR_VENDA_ORIG>" +
                 QByteArray::number(price(p), 'f', 2) +
                 "</VLR_VENDA_ORIG><SENHA_NEGOC_ESPECIFICA>0</SENHA_NEGOC_ESPECIFICA>"
                 "<DESCONTO>0</DESCONTO><BONIFICACAO>0</BONIFICACAO></PedInternoItem>";
    }
    return "<Pedidos><PedInterno><COD_PED>" + QByteArray::number(numero) +
           "</COD_PED><COD_CLI>7</COD_CLI><COD_PAGTO>10</COD_PAGTO><VLR_TOTBRUTO>" +
           QByteArray::number(total, 'f', 2) +
           "</VLR_TOTBRUTO><VLR_TOTDESC>0</VLR_TOTDESC><VLR_TOTLIQ>0</VLR_TOTLIQ>"
           "<GERADO_SYNC>N</GERADO_SYNC><S_DATA_VENDA>2026-12-18</S_DATA_VENDA>"
           "<S_DATA_ENTREGA>2026-12-20</S_DATA_ENTREGA></PedInterno>" +
           itens + "</Pedidos>";
}

int numeroPda = 0;

// Returns the time of one posting, or a negative value after printing why it failed.
double posta(db::Database &db, const QString &pasta)
{
    QFile f(QDir(pasta).filePath(s("XMLPED_B1.XML")));
    if (!f.open(QIODevice::WriteOnly) || f.write(documento(++numeroPda)) < 0)
        return -1;
    f.close();
    salesforce::EstadoCaptura estado;
    SaidaContada saida;
    salesforce::CapturaPedidosPDA captura(db, estado, saida);
    QElapsedTimer timer;
    timer.start();
    const bool ok = captura.posta({.empresa = 1,
                                   .idPda = s("B1"),
                                   .arquivo = s("XMLPED_B1.XML"),
                                   .habProntaEntrega = s("N"),
                                   .filial = 1,
                                   .tipoSo = s("W"),
                                   .pasta = pasta,
                                   .modeloCaptaPd = s("1"),
                                   .usuario = s("BENCH"),
                                   .codUsuario = 1});
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (!ok || saida.erros > 0) {
        std::printf("the posting failed\n");
        return -1;
    }
    return ms;
}

struct Medida {
    double postedMs = 0;
    double savedMs = 0;
};

Medida fase(db::Database &db, const QString &pasta)
{
    std::vector<double> posted;
    std::vector<double> saved;
    for (int r = 0; r < rounds; ++r) {
        const double sv = save(db);
        const double ps = posta(db, pasta);
        if (sv < 0 || ps < 0)
            return {-1, 0};
        saved.push_back(sv);
        posted.push_back(ps);
    }
    return {tarvo::bench::median(posted), tarvo::bench::median(saved)};
}

void print(const Medida &m, const char *phase)
{
    std::printf("  %s:\n", phase);
    std::printf("    CapturaPedidosPDA:            %9.1f ms\n", m.postedMs);
    std::printf("    GravaPedido, the same items:  %9.1f ms\n", m.savedMs);
    std::printf("    ratio posting / save: %.2fx\n", m.postedMs / m.savedMs);
}

// Asked never analysed, the database is put back as it was opened after the schema step: that
// step builds the product description's trigram index again, and on PostgreSQL an index build
// records its table's size. Known, the catalogue's size hid it from the order save's own gather
// of a catalogue never analysed, and the full-size run was no longer one over such a database.
void forgetSizesTheSchemaRecorded(db::Database &db)
{
    if (db.engine() != db::Engine::Postgres || !bench::withoutStatisticsRequested())
        return;
    db::Transaction tx(db);
    db.exec(s("UPDATE pg_class SET reltuples = -1, relpages = 0 WHERE relkind = 'r' AND"
              " relnamespace = CAST(current_schema() AS regnamespace) AND reltuples >= 0 AND"
              " NOT EXISTS (SELECT 1 FROM pg_statistic WHERE starelid = pg_class.oid)"));
    tx.commit();
}

double measure(db::Database &db, const char *set)
{
    bench::entraSessaoBench();
    // The full-size database is generated without the handheld tables: they are added here.
    db::applySchema(db);
    forgetSizesTheSchemaRecorded(db);
    seed(db);
    seedCaptura(db);
    QTemporaryDir pasta;
    std::printf("%s, %s, one captured order of %d items, median of %d rounds:\n",
                qPrintable(db.dialect().name()), set, itemCount, rounds);
    const Medida semEstatisticas = fase(db, pasta.path());
    if (semEstatisticas.postedMs < 0)
        return -1;
    print(semEstatisticas, "catalogue without statistics");
    db::updateStatistics(db, {QStringLiteral("CE_PRODUTOS"), QStringLiteral("CE_ESTOQUEFILIAL")});
    const Medida comEstatisticas = fase(db, pasta.path());
    if (comEstatisticas.postedMs < 0)
        return -1;
    print(comEstatisticas, "after the catalogue's statistics");
    return comEstatisticas.postedMs / comEstatisticas.savedMs;
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--items=", 8) == 0)
            itemCount = std::max(1, std::atoi(argv[i] + 8));
    const bool full = bench::fullSizeRequested(argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    setHomeFolder(home.path());
    const auto schemas = {app::registerAppSchema,
                          commercial::registerCommercialSchema,
                          stock::registerStockSchema,
                          sales::registerSalesSchema,
                          pricing::registerPricingSchema,
                          receivables::registerReceivablesSchema,
                          payables::registerPayablesSchema,
                          invoicing::registerInvoicingSchema,
                          commissions::registerCommissionsSchema,
                          logistics::registerLogisticsSchema,
                          inventory::registerInventorySchema,
                          salesforce::registerSalesforceSchema};
    return bench::runOnBothSets(full, schemas, measure, "posting / save");
}
