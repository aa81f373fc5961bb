/*
 * Loads small handheld order documents, built as XML text, through CarregaDocumentoPedidos and
 * checks the order and item records that come back. The helpers pedido, item and documento
 * assemble the text, and the Carga fixture supplies the registers the loader consults and a
 * configuration that tests change before calling carrega. One test follows the payment term and
 * delivery date, another the discount and bonus of an item under different modes, and the last a
 * document that has to fail as a whole. Values in the documents differ on purpose from those in
 * the registers, so a result shows which side it came from.
 */
#include "salesforce/capture/carga_pedidos_xml.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "sales/sales_schema.h"
#include "salesforce/salesforce_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

namespace tarvo::salesforce::testing {
namespace {

using namespace Qt::StringLiterals;

// The term 7 is none of the registered terms, 30 and 60, so a loaded 7 means the document's own
// value was kept. The delivery date, 8 March 2024, is a Friday.
QByteArray pedido(const QByteArray &codPed, const QByteArray &codCli)
{
    return "<PedInterno><COD_PED>" + codPed + "</COD_PED><COD_CLI>" + codCli +
           "</COD_CLI><COD_PAGTO>7</COD_PAGTO><VLR_TOTBRUTO>100</VLR_TOTBRUTO>"
           "<VLR_TOTDESC>0</VLR_TOTDESC><VLR_TOTLIQ>100</VLR_TOTLIQ>"
           "<S_DATA_VENDA>2024-03-07</S_DATA_VENDA><S_DATA_ENTREGA>2024-03-08</S_DATA_ENTREGA>"
           "</PedInterno>";
}

// The written discount of 1.5 differs from what a VLR_DESCONTO passed in extra works out to, which
// tells a kept discount from a computed one. COD_PED is fixed at 17, so the item belongs to an
// order built with pedido("17", ...).
QByteArray item(const QByteArray &qtd, const QByteArray &bonificacao, const QByteArray &extra)
{
    return "<PedInternoItem><COD_PED>17</COD_PED><COD_PROD>77</COD_PROD><UNID>UN</UNID><QTD>" +
           qtd +
           "</QTD><VLR_UNID>10</VLR_UNID><VLR_TOTAL>30.00</VLR_TOTAL><COD_LSTPRC>A</COD_LSTPRC>"
           "<VLR_VENDA_ORIG>11</VLR_VENDA_ORIG><SENHA_NEGOC_ESPECIFICA>0</SENHA_NEGOC_ESPECIFICA>"
           "<DESCONTO>1.5</DESCONTO><BONIFICACAO>" +
           bonificacao + "</BONIFICACAO><QTD_BONIFICACAO>2</QTD_BONIFICACAO>" + extra +
           "<OBS_ITEM>sem 'gelo'</OBS_ITEM></PedInternoItem>";
}

QByteArray documento(const QByteArray &corpo)
{
    return "<Pedidos><AFV><VERSAO>3</VERSAO></AFV>" + corpo + "</Pedidos>";
}

// A new fixture is built for each test, so the database and the configuration start afresh and
// changes to config do not leak from one test to another.
struct Carga : ::testing::Test {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    registerSalesforceSchema}};
    ConfiguracaoCaptura config;
    Carga()
    {
        config.empresa = 1;
        t.db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID)"
                    " VALUES (1, 77, 'AGUA', 'CX')"_s);
        t.db().exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, CPG) VALUES (1, 501, 30)"_s);
        // Another company's customer of the same code never gives its term.
        t.db().exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, CPG) VALUES (2, 502, 60)"_s);
        // A customer registered without a term.
        t.db().exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI) VALUES (1, 503)"_s);
    }
    // Reads config as it stands at the call, so settings must be changed first. The default time
    // of 10:00 falls before the 16:00 cut-off used below, and the device P1 is the one that
    // cut-off is registered for.
    DocumentoPedidos carrega(const QByteArray &corpo, const QString &modelo = u"1"_s,
                             QDateTime agora = QDateTime(QDate(2024, 3, 7), QTime(10, 0)))
    {
        return CarregaDocumentoPedidos(t.db(), config, documento(corpo), u"XMLPED_1.XML"_s, 4,
                                       u"P1"_s, modelo, agora);
    }
};

TEST_F(Carga, PaymentTermFromTheCustomerRegisterAndDeliveryDateAfterTheCutOff)
{
    t.db().exec(u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, HAB_CORTE_DT_ENTREGA,"
                " HORARIO_CORTE_DT_ENTREGA) VALUES (1, 'P1', 'S', '16:00')"_s);
    config.habCpgIgualCadCli = u"S"_s;
    // One document covers the three outcomes: 501 has term 30, 502 exists only in company 2, and
    // 503 has no term. The last two fall back to the document's 7.
    const QByteArray corpo = pedido("17", "501") + pedido("18", "502") + pedido("19", "503");
    DocumentoPedidos antes = carrega(corpo);
    EXPECT_EQ(antes.pedidos[0].valor(u"COD_PAGTO"_s).toInt(), 30);
    EXPECT_EQ(antes.pedidos[1].valor(u"COD_PAGTO"_s).toInt(), 7);
    EXPECT_EQ(antes.pedidos[2].valor(u"COD_PAGTO"_s).toInt(), 7);
    // At 10:00 the cut-off has not passed, so the Friday delivery stays. The date is also kept as
    // text, rewritten from 2024-03-08 to day/month/year.
    EXPECT_EQ(antes.pedidos[0].valor(u"DATA_ENTREGA"_s).toDate(), QDate(2024, 3, 8));
    EXPECT_EQ(antes.pedidos[0].valor(u"S_DATA_ENTREGA"_s).toString(), u"08/03/2024"_s);
    // Past the cut-off time a Saturday delivery moves over the Sunday to Monday.
    const DocumentoPedidos depois = carrega(
        "<PedInterno><COD_PED>19</COD_PED><COD_CLI>501</COD_CLI><COD_PAGTO>7</COD_PAGTO>"
        "<VLR_TOTBRUTO>1</VLR_TOTBRUTO><VLR_TOTDESC>0</VLR_TOTDESC><VLR_TOTLIQ>1</VLR_TOTLIQ>"
        "<S_DATA_VENDA>2024-03-08</S_DATA_VENDA><S_DATA_ENTREGA>2024-03-09</S_DATA_ENTREGA>"
        "</PedInterno>",
        u"1"_s, QDateTime(QDate(2024, 3, 8), QTime(16, 1)));
    // At 16:01, one minute past the cut-off, Saturday the 9th gains a day, lands on Sunday the
    // 10th and is carried on to the 11th.
    EXPECT_EQ(depois.pedidos[0].valor(u"DATA_ENTREGA"_s).toDate(), QDate(2024, 3, 11));
    EXPECT_EQ(depois.pedidos[0].valor(u"S_DATA_ENTREGA"_s).toString(), u"11/03/2024"_s);
    // The same document with the setting off keeps 7 for customer 501, so the 30 above came from
    // the setting and not merely from the customer having a term.
    config.habCpgIgualCadCli = u"N"_s;
    EXPECT_EQ(carrega(corpo).pedidos[0].valor(u"COD_PAGTO"_s).toInt(), 7);
}

TEST_F(Carga, DiscountByModeAndTheBonusInARecordOfItsOwn)
{
    // The expected values are QVariant so that a row can also expect a field left unset, as the
    // last case does with QVariant().
    struct Caso {
        const char *nome;
        bool dual;
        int tipoBonificacao;
        const char *modelo;
        QByteArray qtd, bonificacao, extra;
        qsizetype registros;
        QVariant desconto, vlrDesconto, bonificacaoPrincipal;
    };
    // D and P in the names are the two ways of treating an item. D applies with integracaoDual on
    // or with habTipoBonificacao at 1. A discount value is spread over the quantity, 10 / 3,
    // giving 3.3333 in D and 3.33 in P, while 10 / 4 is 2.5 in both. Without a discount value the
    // written 1.5 stays. A bonus of 5 becomes a second record in D and stays on the item in P.
    const Caso casos[] = {
        {"D, 3 por 10", true, 0, "1", "3", "0", "<VLR_DESCONTO>10</VLR_DESCONTO>", 1, 3.3333, 10.0,
         0.0},
        {"P, 3 por 10", false, 0, "1", "3", "0", "<VLR_DESCONTO>10</VLR_DESCONTO>", 1, 3.33, 10.0,
         0.0},
        {"D, 4 por 10", false, 1, "1", "4", "0", "<VLR_DESCONTO>10</VLR_DESCONTO>", 1, 2.5, 10.0,
         0.0},
        {"P, 4 por 10", false, 0, "1", "4", "0", "<VLR_DESCONTO>10</VLR_DESCONTO>", 1, 2.5, 10.0,
         0.0},
        {"D, bonus 5", true, 0, "1", "3", "5", "", 2, 1.5, 0.0, 0.0},
        {"P, bonus 5 stays", false, 0, "1", "3", "5", "", 1, 1.5, 0.0, 5.0},
        // A zero bonus however written makes no record of its own.
        {"D, bonus 0.00", true, 0, "1", "3", "0.00", "", 1, 1.5, 0.0, 0.0},
        {"0, no detail", false, 0, "0", "3", "5", "<VLR_DESCONTO>10</VLR_DESCONTO>", 1, QVariant(),
         0.0, QVariant()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Both switches are set on each pass, so no case inherits the mode of the one before.
        config.integracaoDual = c.dual;
        config.habTipoBonificacao = c.tipoBonificacao;
        const DocumentoPedidos d =
            carrega(pedido("17", "501") + item(c.qtd, c.bonificacao, c.extra),
                    QString::fromLatin1(c.modelo));
        // Fatal on a mismatch, because last() and first() below must not be called on an empty
        // list.
        ASSERT_EQ(d.itens.size(), c.registros);
        // The sold item is the last record: a bonus record, when there is one, comes before it.
        // With a single record, first and last are the same.
        const LinhaCaptura &p = d.itens.last();
        EXPECT_EQ(p.valor(u"DESCONTO"_s), c.desconto);
        EXPECT_EQ(p.valor(u"VLR_DESCONTO"_s), c.vlrDesconto);
        EXPECT_EQ(p.valor(u"BONIFICACAO"_s), c.bonificacaoPrincipal);
        EXPECT_DOUBLE_EQ(p.valor(u"VLR_TOTAL"_s).toDouble(), 30.0);
        // The apostrophes around gelo in the document are gone after loading.
        EXPECT_EQ(p.valor(u"OBS_ITEM"_s).toString(), u"sem gelo"_s);
        // The registered unit, not the handheld's.
        EXPECT_EQ(p.valor(u"UNID"_s).toString(), u"CX"_s);
        // The split moves the bonus 5 and its quantity 2 to the first record and leaves zero on
        // the sold item. The bonus record has a total of 0 and no note, so the two records still
        // add up to 30.
        if (c.registros == 2) {
            const LinhaCaptura &b = d.itens.first();
            EXPECT_DOUBLE_EQ(b.valor(u"VLR_TOTAL"_s).toDouble(), 0.0);
            EXPECT_DOUBLE_EQ(b.valor(u"BONIFICACAO"_s).toDouble(), 5.0);
            EXPECT_DOUBLE_EQ(b.valor(u"QTD_BONIFICACAO"_s).toDouble(), 2.0);
            EXPECT_EQ(b.valor(u"OBS_ITEM"_s).toString(), QString());
            EXPECT_EQ(b.valor(u"UNID"_s).toString(), u"CX"_s);
            EXPECT_DOUBLE_EQ(p.valor(u"QTD_BONIFICACAO"_s).toDouble(), 0.0);
        }
    }
}

// The discount per unit would be 10 / 0. The expected outcome is an exception that names the file,
// not an item with a made-up discount.
TEST_F(Carga, AZeroQuantityWithADiscountValueFailsTheFile)
{
    config.integracaoDual = true;
    try {
        carrega(pedido("17", "501") + item("0", "0", "<VLR_DESCONTO>10</VLR_DESCONTO>"));
        FAIL() << "carregou";
    } catch (const Error &e) {
        // Only the start of the message is compared, because the text after the prefix comes from
        // the underlying error.
        EXPECT_TRUE(e.message().startsWith(u"Arquivo de pedido XMLPED_1.XML com erro. Msg Org: "_s))
            << e.message().toStdString();
    }
}

} // namespace
} // namespace tarvo::salesforce::testing
