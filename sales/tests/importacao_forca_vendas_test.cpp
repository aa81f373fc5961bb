/*
 * Writes small order files, or parses their bytes directly, runs the sales-force import on a real
 * test database, and compares the returned order numbers and log with the rows left in PV_PEDIDO
 * and PV_PED_ITEM. The fixture seeds the reference rows the import looks up, and its helpers build
 * the file text and start the capture. Two tests skip the file step: they parse with
 * LeArquivoForcaVendas and call ImportaPedidosForcaVendas themselves, to pass a job control or a
 * second connection. The failure and cancel tests rest on one rule: a file is imported whole or
 * leaves nothing behind.
 */
#include "sales/importacao_forca_vendas.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/job_runner.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "invoicing/invoicing_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QFile>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::onTwoWorkstations;
using tarvo::testing::TestDatabase;

namespace {

// An order line starts with 1 and has nine fields: seller 5, customer 7, order date, payment
// condition 3, delivery date, two fields no test here checks, and the note. The quotes belong to
// the file format, so the stored note is expected without them.
const QByteArray kPedido = "1,5,7,18/12/2026,3,20/12/2026,x,y,\"entregar cedo\"\r\n";

// Customer 7, seller 5, products 100 to 102 (unit "CX") of company 1 (seller 9 is company
// 2's); orders of at most 10 items.
class ImportacaoForcaVendasTest : public ::testing::Test {
protected:
    // Must stay declared before db, which is a reference taken from it while the members are
    // initialised in order.
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    pricing::registerPricingSchema, receivables::registerReceivablesSchema,
                    invoicing::registerInvoicingSchema, catalogue::registerCatalogueSchema}};
    db::Database &db = t.db();
    QTemporaryDir pasta;

    ImportacaoForcaVendasTest()
    {
        // The context is reached through static calls, so it outlives a fixture; resetting it here
        // and in the destructor keeps one test's company out of the next.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.exec(u"INSERT INTO VD_PARAMETRO (QTD_ITEM_PED) VALUES (10)"_s);
        db.exec(
            u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL) VALUES (1, 7, 'CLIENTE')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 5, 'CARLA'),"
                " (2, 9, 'OUTRA')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES"
                " (1, 100, 'A', 'CX'), (1, 101, 'B', 'CX'), (1, 102, 'C', 'CX')"_s);
    }
    ~ImportacaoForcaVendasTest() override { db::TRyApplicationContext::ResetForTesting(); }

    // Each call truncates and rewrites the same pedidos.txt, the name the expected logs contain.
    // The QFile closes as it goes out of scope, so the content is flushed before the import opens
    // the path.
    QString arquivo(const QByteArray &conteudo)
    {
        const QString caminho = pasta.filePath(u"pedidos.txt"_s);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
        return caminho;
    }

    // An item line is 2, product, unit price, quantity. The quantity follows the position, so the
    // first item has 1.5 and the third 3.5; none is zero, which the import would refuse.
    static QByteArray itens(int quantos, int produto = 100)
    {
        QByteArray linhas;
        for (int i = 1; i <= quantos; ++i)
            linhas += "2," + QByteArray::number(produto) + ",2.50," + QByteArray::number(i) +
                      ".5\r\n";
        return linhas;
    }

    // Imports as company 1, branch 2, user ANA; branch 2 is what COD_DIV is later compared with. A
    // null banco means the fixture's own connection.
    CapturaForcaVendas captura(const QByteArray &conteudo, db::Database *banco = nullptr)
    {
        return CapturaArquivoForcaVendas(banco ? *banco : db, arquivo(conteudo), 1, 2, u"ANA"_s);
    }

    int count(const QString &table)
    {
        return db.scalar(u"SELECT COUNT(*) FROM "_s + table).toInt();
    }
};

} // namespace

// 23 items under a limit of 10: three orders of 10, 10 and 3 items with the file's header.
TEST_F(ImportacaoForcaVendasTest, AnOrderBeyondTheItemLimitGoesOnInFurtherOrders)
{
    const CapturaForcaVendas c = captura(kPedido + itens(23));
    ASSERT_TRUE(c.capturado) << c.log.join(u'\n').toStdString();
    ASSERT_EQ(c.pedidos.size(), 3);
    QStringList esperado{u"Iniciando captura do arquivo pedidos.txt"_s};
    // The expected log takes its numbers from the result, so this also ties the order of the log
    // lines to the order of c.pedidos.
    for (int numero : c.pedidos)
        esperado.append(u"Captura do pedido %1"_s.arg(numero));
    esperado << u"Total de registros Capturados 3"_s
             << u"Arquivo pedidos.txt capturado com sucesso"_s;
    EXPECT_EQ(c.log, esperado);
    EXPECT_EQ(QSet<int>(c.pedidos.begin(), c.pedidos.end()).size(), 3);

    // One row per order: the header columns are grouped so that the item numbers can be counted
    // and the item totals summed beside them.
    QSqlQuery q = db.exec(u"SELECT p.COD_PED, COUNT(i.ITEM), MIN(i.ITEM), MAX(i.ITEM), p.COD_DIV,"
                          " p.COD_CLI, p.COD_VEND, p.COD_PAGTO, p.DATA, p.DT_ENTREGA, p.OBS,"
                          " p.SITUACAO, p.VR_PEDIDO, SUM(i.VR_TOTAL)"
                          " FROM PV_PEDIDO p JOIN PV_PED_ITEM i ON i.COD_EMP = p.COD_EMP"
                          " AND i.COD_PED = p.COD_PED WHERE p.COD_EMP = 1"
                          " GROUP BY p.COD_PED, p.COD_DIV, p.COD_CLI, p.COD_VEND, p.COD_PAGTO,"
                          " p.DATA, p.DT_ENTREGA, p.OBS, p.SITUACAO, p.VR_PEDIDO"
                          " ORDER BY p.COD_PED"_s);
    const int tamanhos[] = {10, 10, 3};
    for (int n = 0; n < 3; ++n) {
        ASSERT_TRUE(q.next());
        // Rows come sorted by number, so this also requires the numbers to rise in the order the
        // items stood in the file.
        EXPECT_EQ(q.value(0).toInt(), c.pedidos.at(n));
        EXPECT_EQ(q.value(1).toInt(), tamanhos[n]);
        // Lowest item 1 and highest equal to the count show that numbering restarts in each order:
        // the file's items 21 to 23 become 1 to 3 of the third.
        EXPECT_EQ(q.value(2).toInt(), 1);
        EXPECT_EQ(q.value(3).toInt(), tamanhos[n]);
        EXPECT_EQ(q.value(4).toInt(), 2);
        EXPECT_EQ(q.value(5).toInt(), 7);
        EXPECT_EQ(q.value(6).toInt(), 5);
        EXPECT_EQ(q.value(7).toInt(), 3);
        EXPECT_EQ(q.value(8).toDateTime().date(), QDate(2026, 12, 18));
        EXPECT_EQ(q.value(9).toDateTime().date(), QDate(2026, 12, 20));
        EXPECT_EQ(q.value(10).toString(), u"entregar cedo"_s);
        EXPECT_EQ(q.value(11).toString(), u"A"_s);
        // Each header carries the total of its own items, not of the file: 150.00, 400.00 and
        // 168.75 for the three orders.
        EXPECT_DOUBLE_EQ(q.value(12).toDouble(), q.value(13).toDouble());
    }
    // "1.5" is read with "." as the decimal point: 1,5 × 2,50 = 3,75 (to the cent).
    QSqlQuery item = db.exec(u"SELECT QTD, VR_UNIT, VR_TOTAL, UNID, COD_PROD FROM PV_PED_ITEM"
                             " WHERE COD_PED = ? AND ITEM = 1"_s,
                             {c.pedidos.at(0)});
    ASSERT_TRUE(item.next());
    EXPECT_DOUBLE_EQ(item.value(0).toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(item.value(1).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(item.value(2).toDouble(), 3.75);
    EXPECT_EQ(item.value(3).toString().trimmed(), u"CX"_s);
    EXPECT_EQ(item.value(4).toString().trimmed(), u"100"_s);
}

TEST_F(ImportacaoForcaVendasTest, NoItemLimitWhenTheParameterIsZero)
{
    // Changes the limit of 10 set by the fixture before the import runs; with zero, all 23 items
    // stay in a single order.
    db.exec(u"UPDATE VD_PARAMETRO SET QTD_ITEM_PED = 0"_s);
    const CapturaForcaVendas c = captura(kPedido + itens(23));
    ASSERT_TRUE(c.capturado);
    EXPECT_EQ(c.pedidos.size(), 1);
    EXPECT_EQ(count(u"PV_PED_ITEM"_s), 23);
}

// Whatever refuses the file, no order of it is left and the log says so.
TEST_F(ImportacaoForcaVendasTest, AnyFailureLeavesNoOrderOfTheFile)
{
    const struct {
        QByteArray conteudo;
        QString motivo;
    } casos[] = {
        {kPedido + itens(3) + kPedido + itens(1, 999), u"Produto 999 não cadastrado."_s},
        {kPedido + itens(2) + "1,5,8,18/12/2026,3,20/12/2026,x,y,z\r\n" + itens(1),
         u"Cliente 8 não cadastrado."_s},
        {kPedido + itens(2) + "1,9,7,18/12/2026,3,20/12/2026,x,y,z\r\n" + itens(1),
         u"Vendedor 9 não cadastrado."_s},
        {kPedido + itens(2) + "1,5,7,18/12/2026,3\r\n",
         u"Linha 4 do arquivo: a linha tem 5 campo(s), são necessários 9."_s},
        {kPedido + "2,100,2.50,0\r\n", u"Quantidade do produto 100 deve ser maior que zero."_s},
        {itens(1) + kPedido, u"Linha 1 do arquivo: item antes de qualquer pedido."_s},
    };
    for (const auto &caso : casos) {
        const CapturaForcaVendas c = captura(caso.conteudo);
        EXPECT_FALSE(c.capturado);
        // The whole log is compared, so a "Captura do pedido" line for an order that was rolled
        // back would fail the test too.
        EXPECT_EQ(c.log, (QStringList{u"Iniciando captura do arquivo pedidos.txt"_s,
                                      u"Erro na captura do arquivo pedidos.txt"_s, caso.motivo,
                                      u"Captura cancelada"_s}));
        // The cases share one database, so a row left by one case would also make the later ones
        // fail.
        EXPECT_EQ(count(u"PV_PEDIDO"_s), 0) << caso.motivo.toStdString();
        EXPECT_EQ(count(u"PV_PED_ITEM"_s), 0);
    }
    // A write the database refuses midway rolls back the orders before it as well.
    {
        // Only an item numbered 2 is refused. The first order has a single item and passes; the
        // second order's second item sets off the failure.
        tarvo::testing::FalhaAoGravar falha(db, u"PV_PED_ITEM"_s, u"disco cheio"_s,
                                            tarvo::testing::FalhaAoGravar::Insere,
                                            u"NEW.ITEM = 2"_s);
        EXPECT_FALSE(captura(kPedido + itens(1) + kPedido + itens(2)).capturado);
    }
    EXPECT_EQ(count(u"PV_PEDIDO"_s), 0);
}

TEST_F(ImportacaoForcaVendasTest, AMissingFileIsRefused)
{
    // Calls the import directly because captura would create the file first.
    const CapturaForcaVendas c =
        CapturaArquivoForcaVendas(db, pasta.filePath(u"nenhum.txt"_s), 1, 2, u"ANA"_s);
    EXPECT_FALSE(c.capturado);
    EXPECT_TRUE(c.log.contains(u"Arquivo não encontrado"_s));
    EXPECT_TRUE(c.log.contains(u"Captura cancelada"_s));
}

// A cancel between orders rolls back the orders already written.
TEST_F(ImportacaoForcaVendasTest, ACancelLeavesNoOrder)
{
    const QList<PedidoArquivoFV> pedidos = LeArquivoForcaVendas(kPedido + itens(1) + kPedido);
    // Asks for the cancel once the reported position reaches 1, out of the two orders in the list.
    struct CancelaNoSegundo : jobs::JobObserver {
        void jobChanged(jobs::JobControl &controle) override
        {
            if (controle.position() == 1)
                controle.requestCancel();
        }
    } observador;
    jobs::Job job;
    job.banco = &db;
    // The import gets the same control the observer cancels through, which is how the request
    // reaches it between orders.
    job.trabalho = [&](db::Database &banco, jobs::JobControl &controle) {
        ImportaPedidosForcaVendas(banco, {.empresa = 1, .filial = 2, .usuario = u"ANA"_s,
                                          .pedidos = pedidos},
                                  &controle);
    };
    EXPECT_TRUE(jobs::runJobHere(job, &observador).cancelado());
    EXPECT_EQ(count(u"PV_PEDIDO"_s), 0);
}

// Two workstations importing files of the same products at once: each order gets its own
// number, and every item is written.
TEST_F(ImportacaoForcaVendasTest, TwoConnectionsImportingAtOnceGetDistinctNumbers)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    constexpr int porEstacao = 8;
    std::mutex trava;
    QList<int> numeros;
    // Each file has 12 + 2 = 14 items, so the limit of 10 splits it into two orders, of 10 and 4
    // items.
    const QList<PedidoArquivoFV> pedidos =
        LeArquivoForcaVendas(kPedido + itens(12) + "2,101,1,1\r\n2,102,1,1\r\n");
    onTwoWorkstations(t, u"forca de vendas"_s, [&](int, db::Database &on) {
        for (int i = 0; i < porEstacao; ++i) {
            // Uses the connection handed to this workstation, not the fixture's db, so that the
            // two imports really compete.
            const ResultadoImportacaoFV r = ImportaPedidosForcaVendas(
                on, {.empresa = 1, .filial = 2, .usuario = u"ANA"_s, .pedidos = pedidos});
            // Guards numeros, which both workstations append to. It is taken only after the import
            // returns; held any earlier, it would make the imports run one at a time and hide a
            // numbering clash.
            const std::lock_guard<std::mutex> guarda(trava);
            numeros += r.pedidos;
        }
    });
    // Two workstations × 8 imports × 2 orders = 32 numbers; the item count below is 2 × 8 × 14 =
    // 224.
    EXPECT_EQ(numeros.size(), 2 * porEstacao * 2);
    EXPECT_EQ(QSet<int>(numeros.begin(), numeros.end()).size(), numeros.size());
    EXPECT_EQ(count(u"PV_PEDIDO"_s), numeros.size());
    EXPECT_EQ(count(u"PV_PED_ITEM"_s), 2 * porEstacao * 14);
}
