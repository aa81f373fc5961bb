/*
 * Runs the price-lookup file and the pre-sale export against a seeded test database and a
 * temporary folder, then compares the written bytes and the messages with exact expected values.
 * One fixture holds the products, price list, orders and invoice, so a change to a seeded row can
 * shift the expected text of both exports. The name and filter checks need no database and run on
 * tables of cases. The exports are read back from disk, which brings padding, line ends and
 * encoding into the comparison.
 */
#include "retail/busca_preco_pdv.h"
#include "retail/pre_venda_avance.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "pricing/pricing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::retail;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// A file that can't be opened and an empty file both come back as an empty array, so a test
// expecting no content has to check separately that the file exists.
QByteArray le(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Products 1 and 2 in list "10" (product 2 inactive there), product 3 outside it; orders 123
// (finished, two items and a cancelled one), 124 (open), 125 (captured), 126 (invoiced).
struct ArquivosDb {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    pricing::registerPricingSchema, stock::registerStockSchema,
                    invoicing::registerInvoicingSchema, sales::registerSalesSchema}};
    QTemporaryDir pasta;

    ArquivosDb()
    {
        db::Database &d = t.db();
        d.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, PROCODBAR) VALUES "
               "(1, 1, 'ARROZ TIPO 1 5KG', '7891000100103'), (1, 2, 'FEIJAO', NULL), "
               "(1, 3, 'ÓLEO DE SOJA', NULL)"_s);
        // The price 7.999 has more decimals than the file shows, so the expected "8,00" proves
        // rounding rather than truncation. Product 2 carries 'N' and must leave no line.
        d.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA, ATIVO) "
               "VALUES (1, '10', 1, 12.5, 'S'), (1, '10', 3, 7.999, 'S'), (1, '10', 2, 5, 'N')"_s);
        // Order 126 has an empty NUMVENPDV where 123 and 124 have NULL. The empty text must not
        // count as a captured sale, otherwise 126 would be logged as captured and its invoice
        // never reported.
        d.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_VEND, COD_CLI, SITUACAO, NUMVENPDV, "
               "DATA) VALUES (1, 123, 4, 50, 'F', NULL, '2026-12-01 10:00:00'), (1, 124, 4, 50, "
               "'A', NULL, '2026-12-01 10:00:00'), (1, 125, 4, 50, 'F', '000981', "
               "'2026-12-02 10:00:00'), (1, 126, 4, 50, 'F', '', '2026-12-02 10:00:00')"_s);
        // CANCELADO is NULL on item 3, which still has to be exported; only the 'S' of item 2
        // drops a row. Item 3 also names its product by barcode instead of code.
        d.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT, "
               "CANCELADO) VALUES (1, 123, 1, '1', 2.5, 10.9, 'N'), (1, 123, 2, '9', 1, 3, 'S'), "
               "(1, 123, 3, '7891000100103', 12, 0.99, NULL)"_s);
        d.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF) VALUES (1, 1, 70, 4455)"_s);
        // The invoice reaches the order through COD_LANC 70: NF_PEDIDO ties order 126 to the
        // entry, and NF_LANC gives that entry the number 4455 expected in the log.
        d.exec(u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES (1, 1, 70, "
               "126)"_s);
    }
    db::Database &db() { return t.db(); }
};

TEST(BuscaPrecoPdvTest, FileNamesAsWrittenAndRefused)
{
    // The name is trimmed and upper-cased, and .TXT is added unless already there, so
    // "precos-loja.1" keeps its own dot and still gains the extension. A refused name returns an
    // empty string and puts the reason in the second argument.
    struct Caso {
        QString nome;
        QString arquivo;
        QString recusa;
    } casos[] = {
        {u"PRICETAB.txt"_s, u"PRICETAB.TXT"_s, {}},
        {u" precos "_s, u"PRECOS.TXT"_s, {}},
        {u"precos-loja.1"_s, u"PRECOS-LOJA.1.TXT"_s, {}},
        {u"pre;cos"_s, {}, u"Não é permitido caractere especial no Nome do Arquivo!"_s},
        {u"preço"_s, {}, u"Não é permitido caractere especial no Nome do Arquivo!"_s},
        {u"a/b"_s, {}, u"Não é permitido caractere especial no Nome do Arquivo!"_s},
        {u"  "_s, {}, u"Informe o nome do arquivo!"_s},
    };
    for (const Caso &c : casos) {
        // Declared inside the loop so that a message from one case can't carry over to the next,
        // where an accepted name expects it empty.
        QString recusa;
        EXPECT_EQ(NomeArquivoBuscaPreco(c.nome, recusa), c.arquivo) << c.nome.toStdString();
        EXPECT_EQ(recusa, c.recusa) << c.nome.toStdString();
    }
}

TEST(BuscaPrecoPdvTest, TheListsActiveProductsOneLineEachAndAnEmptyListAnEmptyFile)
{
    ArquivosDb f;
    const ResultadoBuscaPreco r = GeraArquivoBuscaPreco(f.db(), 1, u"10"_s, f.pasta.path(),
                                                        u"PRICETAB.txt"_s);
    EXPECT_EQ(r.sucesso, u"Arquivo Gerado com Sucesso! Verifique o arquivo em: "_s + f.pasta.path());
    // Columns of 25, 60 and 21 characters with a space between them give 25 + 1 + 60 + 1 + 21 =
    // 108 before the line end. Product 3 has no barcode, so its code stands in the first column.
    // \xD3 is Ó as a single Latin-1 byte; UTF-8 would take two and shift the price column.
    const QByteArray esperado =
        QByteArray("7891000100103").leftJustified(25, ' ') + ' ' +
        QByteArray("ARROZ TIPO 1 5KG").leftJustified(60, ' ') + ' ' +
        QByteArray("12,50").rightJustified(21, ' ') + "\r\n" +
        QByteArray("3").leftJustified(25, ' ') + ' ' +
        QByteArray("\xD3LEO DE SOJA").leftJustified(60, ' ') + ' ' +
        QByteArray("8,00").rightJustified(21, ' ') + "\r\n";
    EXPECT_EQ(le(f.pasta.filePath(u"PRICETAB.TXT"_s)), esperado);
    EXPECT_EQ(esperado.indexOf("\r\n"), 108) << "lines of 108 characters";

    // A list code longer than the old five-character literal is bound whole.
    const ResultadoBuscaPreco vazio =
        GeraArquivoBuscaPreco(f.db(), 1, u"PROMO-0001"_s, f.pasta.path(), u"vazio"_s);
    // A list without items is still reported as a success, not as an error.
    EXPECT_FALSE(vazio.sucesso.isEmpty());
    EXPECT_TRUE(QFile::exists(f.pasta.filePath(u"VAZIO.TXT"_s)));
    EXPECT_EQ(le(f.pasta.filePath(u"VAZIO.TXT"_s)), QByteArray());
    EXPECT_EQ(QDir(f.pasta.path()).entryList(QDir::Files).size(), 2) << "no temporary file left";
}

// Leaves the other fields at their defaults, which include the search by order interval; tests
// that don't want it must set porIntervalo to false.
FiltroPreVendaAvance filtro(const QString &pasta, int de, int ate)
{
    FiltroPreVendaAvance f;
    f.pedidoInicial = de;
    f.pedidoFinal = ate;
    f.pasta = pasta;
    return f;
}

TEST(PreVendaAvanceTest, ChecksBeforeTheQuestion)
{
    QTemporaryDir pasta;
    FiltroPreVendaAvance nenhum = filtro(pasta.path(), 1, 5);
    nenhum.porIntervalo = false;
    // The 0 to 0 interval would be refused if it were looked at, so this case passes only because
    // the interval is ignored while porIntervalo is off.
    FiltroPreVendaAvance periodo = filtro(pasta.path(), 0, 0);
    periodo.porIntervalo = false;
    periodo.porPeriodo = true;
    periodo.dataInicial = QDate(2026, 12, 1);
    periodo.dataFinal = QDate(2026, 12, 2);
    // An interval of a single order, 5 to 5, is valid, while a start of 0 or a start above the end
    // is not. The folder "nao" is never created, which separates a missing directory from a blank
    // one.
    struct Caso {
        FiltroPreVendaAvance f;
        QString esperado;
    } casos[] = {
        {nenhum, u"Escolha ao menos um tipo de pesquisa. Por Intervalo\nde Pedidos ou Período."_s},
        {filtro(pasta.path(), 10, 5), u"Intervalo de pedidos inválido!"_s},
        {filtro(pasta.path(), 0, 5), u"Intervalo de pedidos inválido!"_s},
        {filtro(QString(), 1, 5), u"Informe o diretório de criação do(s) arquivo(s)!"_s},
        {filtro(pasta.filePath(u"nao"_s), 1, 5),
         u"Informe um diretório válido para criação do(s) arquivo(s)!"_s},
        {filtro(pasta.path(), 5, 5), QString()},
        {periodo, QString()},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ValidaPreVendaAvance(c.f), c.esperado);
}

TEST(PreVendaAvanceTest, OrderWithTwoItemsGivesItsDavFileAndTheOthersAreLoggedInRed)
{
    ArquivosDb f;
    const ResultadoPreVendaAvance r =
        ExportaPreVendaAvance(f.db(), 1, filtro(f.pasta.path(), 120, 130));
    ASSERT_TRUE(r.erro.isEmpty()) << r.erro.toStdString();
    EXPECT_EQ(r.arquivos, QStringList{f.pasta.filePath(u"DAV000123.dat"_s)});
    // Quantities and amounts are written in thousandths, padded with zeros to 9 and 12 digits: 2.5
    // becomes 000002500 and 2.5 x 10.9 = 27.25 becomes 000000027250. The suffixes count exported
    // items, so stored item 3 appears as 002 after the cancelled one is skipped.
    EXPECT_EQ(le(f.pasta.filePath(u"DAV000123.dat"_s)), "000-000 = PRV\r\n"
                                                        "001-000 = 123\r\n"
                                                        "030-000 = \"Ref pedido 000123\"\r\n"
                                                        "228-000 = 2\r\n"
                                                        "229-001 = 1\r\n"
                                                        "229-002 = 7891000100103\r\n"
                                                        "233-001 = 000002500\r\n"
                                                        "233-002 = 000012000\r\n"
                                                        "234-001 = 000000010900\r\n"
                                                        "234-002 = 000000000990\r\n"
                                                        "249-001 = 000000027250\r\n"
                                                        "249-002 = 000000011880\r\n"
                                                        "999-999 = 0\r\n");
    using Cor = LinhaLogPreVenda::Cor;
    // Numbers between 120 and 130 without an order leave no line: four orders and the closing line
    // make 5. The assertion also protects the indexing in the loop below.
    ASSERT_EQ(r.log.size(), 5);
    const QList<std::pair<Cor, QString>> esperado{
        {Cor::Azul, u"Arquivo do pedido 123 gerado com sucesso."_s},
        {Cor::Vermelho, u"Pedido 124 não finalizado. Status Atual: ABERTO."_s},
        {Cor::Vermelho, u"Pedido 125 gerado por Captura PDV. Nº Venda PDV: 000981."_s},
        {Cor::Vermelho, u"Pedido 126 possui NF vinculada. Nº Nota Fiscal: 4455."_s},
        {Cor::Preto, u"Fim da criação do(s) arquivo(s) do(s) pedido(s)"_s},
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(r.log[i].cor, esperado[i].first) << i;
        EXPECT_EQ(r.log[i].texto, esperado[i].second);
    }

    // With the seller line and by period too: both filters apply.
    FiltroPreVendaAvance ambos = filtro(f.pasta.path(), 123, 126);
    ambos.porPeriodo = true;
    ambos.dataInicial = QDate(2026, 12, 2);
    ambos.dataFinal = QDate(2026, 12, 2);
    // The interval admits all four orders, but the single day keeps only 125 and 126; with the
    // closing line that makes 3. Both were stored at 10:00, so the final date has to include hours
    // after midnight.
    EXPECT_EQ(ExportaPreVendaAvance(f.db(), 1, ambos).log.size(), 3);
    FiltroPreVendaAvance vendedor = filtro(f.pasta.path(), 123, 123);
    vendedor.idVendedor = true;
    vendedor.mensagemOperador = false;
    ExportaPreVendaAvance(f.db(), 1, vendedor);
    const QByteArray dav = le(f.pasta.filePath(u"DAV000123.dat"_s));
    EXPECT_TRUE(dav.startsWith("000-000 = PRV\r\n001-000 = 123\r\n227-001 = 4\r\n228-000 = 2\r\n"));
}

} // namespace
