// The order print service: the text layouts byte for byte against their reference files, the
// text channel's failure and the return links a print writes.

#include "sales/consultas_impressao_pedido.h"
#include "sales/impressao_pedido.h"
#include "sales/impressao_pedidos_intervalo.h"
#include "sales/nota_promissoria_pedido.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/text_print.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/itens_romaneio.h"
#include "logistics/logistics_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "salesforce/salesforce_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

QDateTime dia(int d, int m = 12, int a = 2026)
{
    return QDateTime(QDate(a, m, d), QTime(0, 0));
}

// Company 1 "DISTRIBUIDORA SUL PAULISTA" (a trade name longer than the header's field), customer
// 900 of Campinas (visits on Mondays, payment term 10 "28 DIAS"), salesperson 3 "JOAO CARLOS
// VENDEDOR EXTERNO" (a name longer than the signature line's room), stock sector 1 "MER"; products 101 to 140 at 2,50 each. Order 12
// of 18/12/2026, due 15/01/2027, total 100,00 at a cost of 80,00.
class ImpressaoPedido : public ::testing::Test {
protected:
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, pricing::registerPricingSchema,
                    receivables::registerReceivablesSchema, invoicing::registerInvoicingSchema,
                    salesforce::registerSalesforceSchema, logistics::registerLogisticsSchema,
                    registerSalesSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    QTemporaryDir pasta;

    ImpressaoPedido()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL, FANTASIA, OBS) VALUES"
                " (1, 'DISTRIBUIDORA SUL LTDA', 'DISTRIBUIDORA SUL PAULISTA',"
                " 'OBRIGADO PELA PREFERENCIA'),"
                " (2, 'OUTRA LTDA', 'OUTRA', '')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES"
                " (1, 3, 'JOAO CARLOS VENDEDOR EXTERNO'), (2, 3, 'OUTRO VENDEDOR')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 50, 'CAMPINAS ', 'SP')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, RAZAO_SOCIAL, NOME_FANTASIA,"
                " ENDERECO, NUMERO, BAIRRO, COMPLEMENTO, TELEFONES, CIDADE, UF, VISITA, FLAG,"
                " COD_SETOR) VALUES (1, 900, 'J', 'MERCADO BOM PRECO LTDA', 'BOM PRECO',"
                " 'RUA DAS FLORES ', '120', 'CENTRO ', 'LOJA 2', '1933334444', 50, 'SP',"
                " 'SEGUNDA', 'S', 4)"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, PARCELAS, TIPO_VENCIMENTO)"
                " VALUES (1, 10, '28 DIAS', 1, 0)"_s);
        db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO, SETOR_ABREV) VALUES"
                " (1, 1, 'MERCEARIA', 'MER')"_s);
        db.exec(u"INSERT INTO VD_PARAMETRO (QTD_ITEM_PED, TIPO_IMP_PED_VDA, TIPOFORMPED,"
                " TIPO_ORD_IMPITPEDVEN, IMP_MSK_QTD, HABIMPLUCROPEDVEN, QTD_IMP,"
                " HAB_INDICE_CORRECAO_IMP_PED_VDA, MEN_COM) VALUES (15, '01', '1', 2, 'N', 'S',"
                " 1, 'N', 'TROCAS EM ATE 7 DIAS')"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) VALUES (0, 'N')"_s);
        for (int p = 101; p <= 140; ++p)
            db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, DESCRICAO, UNID,"
                    " COD_SET) VALUES (1, ?, ?, ?, 'UN', 1)"_s,
                    {p, QString::number(p), u"PRODUTO DE MERCEARIA %1"_s.arg(p)});
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, COD_PAGTO,"
                " SITUACAO, DATA, DT_VECTO, OBS, FUNC_SEP, VR_PEDIDO, VR_DESC, VR_CUSTO) VALUES"
                " (1, 12, 1, 900, 3, 10, 'F', ?, ?, 'ENTREGAR PELA MANHA', 'JOSE', 100, 0, 80)"_s,
                {dia(18), QDateTime(QDate(2027, 1, 15), QTime(0, 0))});
    }
    ~ImpressaoPedido() override { db::TRyApplicationContext::ResetForTesting(); }

    // Items 1..n of the order; item k is product 100 + k, `qtd` units at 2,50.
    void itens(int n, double qtd = 1, const char *unidade = "UN")
    {
        for (int k = 1; k <= n; ++k)
            db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD,"
                    " VR_UNIT, VR_TOTAL, CANCELADO, FATOR_QTD, FATOR_UND) VALUES (1, 12, ?, ?, ?,"
                    " ?, 2.5, ?, 'N', 12, 'CX')"_s,
                    {k, QString::number(100 + k), QString::fromLatin1(unidade), qtd, qtd * 2.5});
    }

    void parametro(const char *campo, const QVariant &valor)
    {
        db.exec(u"UPDATE VD_PARAMETRO SET "_s + QLatin1String(campo) + u" = ?"_s, {valor});
    }

    ContextoImpressaoPedido contexto(const QString &impressora = QString())
    {
        std::optional<ContextoImpressaoPedido> c = ContextoImpressaoDoPedido(db, 1, 12, 0);
        EXPECT_TRUE(c.has_value());
        c->impressora = impressora.isEmpty() ? pasta.filePath(u"impressora.prn"_s) : impressora;
        return *c;
    }

    static QByteArray semDevolucoes(const MontaLayoutTexto &monta, const ContextoImpressaoPedido &c)
    {
        return monta(c, [] { return 0.0; }).bytes();
    }

    static QList<QByteArray> linhas(const QByteArray &b) { return b.split('\n'); }

    // The reference file of a print; TARVO_WRITE_DUMPS=1 writes it after a reviewed change.
    static void confereArquivo(const QByteArray &bytes, const char *arquivo)
    {
        const QString caminho = QStringLiteral(TARVO_TEST_DATA "/") + QString::fromLatin1(arquivo);
        if (qEnvironmentVariableIsSet("TARVO_WRITE_DUMPS")) {
            QFile w(caminho);
            ASSERT_TRUE(w.open(QIODevice::WriteOnly));
            w.write(bytes);
        }
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo;
        EXPECT_EQ(bytes, f.readAll()) << arquivo;
    }

    QList<int> vinculos()
    {
        QList<int> out;
        QSqlQuery q = db.exec(u"SELECT COD_PED_DEV FROM PV_PED_DESCTO WHERE COD_EMP = 1 AND"
                              " COD_PED = 12 ORDER BY COD_PED_DEV"_s);
        while (q.next())
            out << q.value(0).toInt();
        return out;
    }

    // Open returns of customer 900: title 500 (−30,00) already linked to order 12, and 501
    // (−20,00) free.
    void devolucoes()
    {
        for (const auto &[titulo, valor] : {std::pair{500, -30.0}, std::pair{501, -20.0}}) {
            db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, DATA)"
                    " VALUES (1, 1, ?, 'PD', '1', 900, ?)"_s,
                    {titulo, dia(1)});
            db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                    " VR_PAR) VALUES (1, 1, ?, 'PD', '1', 1, ?)"_s,
                    {titulo, valor});
        }
        db.exec(u"INSERT INTO PV_PED_DESCTO (COD_EMP, COD_FIL, COD_PED_DEV, COD_PED) VALUES"
                " (1, 1, 500, 12)"_s);
    }
};

TEST_F(ImpressaoPedido, LayoutOneMatchesItsReferenceFilesAndFillsTheItemArea)
{
    const struct {
        int itens;
        const char *arquivo;
        int vazias; // empty lines after the items in each copy
    } casos[] = {{3, "pedido_01_3_itens.txt", 12}, {16, "pedido_01_16_itens.txt", 0}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.arquivo);
        db.exec(u"DELETE FROM PV_PED_ITEM"_s);
        itens(c.itens);
        const QByteArray b = semDevolucoes(LayoutPedido01, contexto());
        confereArquivo(b, c.arquivo);
        const QList<QByteArray> l = linhas(b);
        const qsizetype cabecalho = l.indexOf("ST  DESCRICAO" + QByteArray(44, ' ') +
                                              "QTDADE VR.UNIT   TOTAL\r");
        ASSERT_GT(cabecalho, 0);
        const qsizetype primeiro = cabecalho + 2;
        EXPECT_TRUE(l[primeiro].startsWith("MER  101 PRODUTO DE MERCEARIA 101")) << l[primeiro].data();
        for (qsizetype i = primeiro + c.itens; i < primeiro + c.itens + c.vazias; ++i)
            EXPECT_EQ(l[i], "\r") << i;
        EXPECT_EQ(l[primeiro + c.itens + c.vazias], QByteArray(79, '-') + '\r');
        EXPECT_TRUE(b.endsWith("\f\r\n"));
    }
}

// No discount and no returns: a space line in copy 1 where the discount would be, and copy 2
// gives the net value and the customer's collection text. A customer flagged "N" gets neither
// collection text. "KG" always prints three decimals.
TEST_F(ImpressaoPedido, LayoutOneCollectionTextsAndQuantities)
{
    itens(2, 1.5, "KG");
    QByteArray b = semDevolucoes(LayoutPedido01, contexto());
    EXPECT_TRUE(b.contains("Valor total      100,00\r\n \r\n--------------------------    28 DIAS"));
    EXPECT_TRUE(b.contains(QByteArray(54, ' ') + "Valor liquido      100,00\r\nCond. pagto: 28 DIAS\r\n"));
    EXPECT_TRUE(b.contains("  1,500    2,50    3,75\r\n"));
    EXPECT_TRUE(b.contains("  (99  25,00 99)\r\n"));

    db.exec(u"UPDATE TCLIENTES SET FLAG = 'N'"_s);
    b = semDevolucoes(LayoutPedido01, contexto());
    EXPECT_FALSE(b.contains("28 DIAS"));
    EXPECT_TRUE(b.contains("--------------------------    " + QByteArray(23, ' ') + " Valor liquido"));
}

// 10 items on the first page, 15 on every later one; 22 items: 1–10, then 11–22 and three
// empty lines. "P" prints whole units and adds them up; a price that does not fit in 7
// columns prints as stars, never cut.
TEST_F(ImpressaoPedido, PagedLayoutTwo)
{
    parametro("TIPO_IMP_PED_VDA", u"02"_s);
    parametro("QTD_ITEM_NPAGINA", 10);
    parametro("SALTAR_LIN_QUEBRA_NPAGINA", 5);
    parametro("IMP_MSK_QTD", u"P"_s);
    itens(22, 2.75);
    db.exec(u"UPDATE PV_PED_ITEM SET VR_UNIT = 10000, VR_TOTAL = 27500 WHERE ITEM = 22"_s);
    const QByteArray b = semDevolucoes(LayoutPedido02, contexto());
    confereArquivo(b, "pedido_02_paginado_22_itens.txt");
    const QList<QByteArray> l = linhas(b);
    qsizetype pagina1 = -1, pagina2 = -1;
    for (qsizetype i = 0; i < l.size(); ++i) {
        if (l[i].contains("01/02"))
            pagina1 = i;
        if (l[i].contains("02/02"))
            pagina2 = i;
    }
    ASSERT_GE(pagina1, 0);
    ASSERT_GT(pagina2, pagina1);
    // Item 10 is the last before the break: five empty lines, then page 2's header.
    EXPECT_TRUE(l[pagina2 - 6].startsWith("MER 110   ")) << l[pagina2 - 6].data();
    for (qsizetype i = pagina2 - 5; i < pagina2; ++i)
        EXPECT_EQ(l[i], "\r");
    EXPECT_TRUE(l[pagina2 + 2].startsWith("MER 111   ")) << l[pagina2 + 2].data();
    const qsizetype ultimo = pagina2 + 2 + 11;
    EXPECT_TRUE(l[ultimo].startsWith("MER 122   ")) << l[ultimo].data();
    EXPECT_TRUE(l[ultimo].endsWith("      2******* *******\r")) << l[ultimo].data();
    for (qsizetype i = ultimo + 1; i <= ultimo + 3; ++i)
        EXPECT_EQ(l[i], "\r");
    EXPECT_EQ(l[ultimo + 4], QByteArray(79, '-') + '\r');
    EXPECT_TRUE(b.contains("Total KG: 44\x12"));
}

TEST_F(ImpressaoPedido, LayoutTenWithNoCopiesIsOnlyAFormFeed)
{
    itens(3);
    parametro("QTD_IMP", 0);
    EXPECT_EQ(semDevolucoes(LayoutPedido10, contexto()), QByteArray("\f\r\n"));
    parametro("QTD_IMP", 2);
    const QByteArray b = semDevolucoes(LayoutPedido10, contexto());
    confereArquivo(b, "pedido_10_2_vias.txt");
    EXPECT_EQ(b.count("VOLUME |     QTDE|UND|CODIGO|DESCRICAO"), 2);
    EXPECT_TRUE(b.contains("12  CX |        1|UN |101   |PRODUTO DE MERCEARIA 101       |   2,50|     2,50|"));
    EXPECT_TRUE(b.contains("---------- TOTAL: 3,00  " + QByteArray(54, '-')));
}

// Printing links the ticked returns to the order and deducts them; a printer that cannot be
// reached says so once and leaves the links as they were.
TEST_F(ImpressaoPedido, TheDispatcherLinksTheReturnsOnlyWhenThePrintIsDelivered)
{
    itens(3);
    devolucoes();
    parametro("TIPOFORMPED", u"4"_s);

    ImprimePedidoVenda(contexto(u"/nao/existe/impressora.prn"_s));
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_TRUE(caixas.last().text.startsWith(
        u"Não foi possível localizar a impressora. Verifique a configuração de impressão - "
        "Msg. Org: "_s));
    EXPECT_EQ(vinculos(), QList<int>{500});
    EXPECT_FALSE(db.inTransaction());

    // Tick the free one too, as the entry form does, and print to a file.
    db.exec(u"INSERT INTO PV_PED_DESCTO (COD_EMP, COD_FIL, COD_PED_DEV, COD_PED) VALUES"
            " (1, 1, 501, 12)"_s);
    const ContextoImpressaoPedido c = contexto();
    ImprimePedidoVenda(c);
    EXPECT_EQ(caixas.count(), 1);
    EXPECT_EQ(vinculos(), (QList<int>{500, 501}));
    QFile f(c.impressora);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    EXPECT_TRUE(b.contains(QByteArray(58, ' ') + "Devolucao      -50,00\r\n"));
    EXPECT_TRUE(b.contains(" Valor liquido       50,00\r\n"));
}

TEST_F(ImpressaoPedido, CodesWithoutALayoutAndAnotherCompanysOrder)
{
    itens(1);
    // A code that names no layout says so in words, empty or unknown; so does the range print,
    // once for all its orders.
    const QString semModelo =
        u"O pedido de venda não foi impresso: nenhum modelo de impressão de pedido está "
        "informado nos Parâmetros de Vendas (tipo de impressão do pedido de venda)."_s;
    const QString modelo99 =
        u"O pedido de venda não foi impresso: o modelo de impressão \"99\" informado nos "
        "Parâmetros de Vendas (tipo de impressão do pedido de venda) não existe."_s;
    const struct {
        const char *codigo;
        int mensagens;
        bool grafico;
        QString texto;
    } casos[] = {{"17", 1, false, {}},
                 {"99", 1, false, modelo99},
                 {"", 1, false, semModelo},
                 {"04", 0, true, {}}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo);
        caixas.clear();
        parametro("TIPO_IMP_PED_VDA", QString::fromLatin1(c.codigo));
        bool grafico = false;
        ImprimePedidoVenda(contexto(), [&](const QString &) { grafico = true; });
        EXPECT_EQ(caixas.count(), c.mensagens);
        if (!c.texto.isEmpty() && caixas.count() == 1) {
            EXPECT_EQ(caixas.last().text, c.texto);
            EXPECT_EQ(caixas.last().icon, MessageIcon::Information);
        }
        EXPECT_EQ(grafico, c.grafico);
        EXPECT_FALSE(QFile::exists(pasta.filePath(u"impressora.prn"_s)));
    }
    parametro("TIPO_IMP_PED_VDA", QString());
    caixas.clear();
    EXPECT_EQ(ImprimePedidosVenda(db, 1, 0, {12, 12, 12}, {}), 0);
    EXPECT_EQ(caixas.texts(), QStringList{semModelo});
    EXPECT_FALSE(ContextoImpressaoDoPedido(db, 2, 12, 0).has_value());
}

// A trade name longer than its header field is cut so that "Emissao" stays apart, and the
// signature lines name the seller, cut to the room the layout leaves; figures take the decimal
// comma.
TEST_F(ImpressaoPedido, HeaderAndSignatureKeepTheirFieldsApart)
{
    itens(2, 2.5, "KG");
    parametro("QTD_IMP", 1);
    const struct {
        const char *layout;
        MontaLayoutTexto monta;
        QByteArray cabecalho;
        QByteArray assinatura;
        QByteArray quantidade; // layout 02 has no rule for "KG": the quantity's own text
    } casos[] = {
        {"01", LayoutPedido01, "DISTRIBUIDORA SUL Emissao: 18/12/2026",
         "   Assinatura do Cliente  Vend.:3 JOAO CARLOS VENDEDO SEGUNDA  (99  25,00 99)\r",
         "  2,500    2,50    6,25\r"},
        {"02", LayoutPedido02, "DISTRIBUIDORA SUL Emissao: 18/12/2026",
         "Assinatura do Cliente  Vend.:3 JOAO CA  Setor:4 SEGUNDA\x0f (99  25,00 99)",
         "KG      2,5   2,50    6,25\r"},
        {"03",
         [](const ContextoImpressaoPedido &x, const std::function<double()> &d) {
             return LayoutPedidoEncaixotado(u"03"_s, x, d);
         },
         "DISTRIBUIDORA SUL Emissao: 18/12/2026",
         "Assinatura do Cliente  Vend.:3 JOAO CA  Setor:4 SEGUNDA\x0f (99  25,00 99)",
         "2,500  KG        2,50      6,25\r"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.layout);
        const QByteArray b = semDevolucoes(c.monta, contexto());
        const QList<QByteArray> l = linhas(b);
        qsizetype inicio = 0;
        while (inicio < l.size() && l[inicio] == "\r")
            ++inicio;
        ASSERT_LT(inicio, l.size());
        EXPECT_TRUE(l[inicio].startsWith(c.cabecalho)) << l[inicio].data();
        EXPECT_TRUE(b.contains(c.assinatura)) << b.constData();
        EXPECT_TRUE(b.contains(c.quantidade)) << b.constData();
        EXPECT_FALSE(b.contains("2.50")) << b.constData();
    }
}

// The layouts printed in QTD_IMP copies refuse without one, in words and with no file; with
// one copy they print.
TEST_F(ImpressaoPedido, LayoutsWithoutCopiesSayWhyInsteadOfAnEmptyFile)
{
    itens(2);
    const QString semVias =
        u"O pedido de venda não foi impresso: a quantidade de vias da impressão do pedido nos "
        "Parâmetros de Vendas está zerada. Informe ao menos uma via."_s;
    const QString arquivo = pasta.filePath(u"impressora.prn"_s);
    for (const char *codigo : {"03", "05", "06", "07", "08", "09", "10", "11", "12"}) {
        SCOPED_TRACE(codigo);
        parametro("TIPO_IMP_PED_VDA", QString::fromLatin1(codigo));
        parametro("QTD_IMP", QVariant());
        caixas.clear();
        QFile::remove(arquivo);
        ImprimePedidoVenda(contexto());
        EXPECT_EQ(caixas.texts(), QStringList{semVias});
        EXPECT_FALSE(QFile::exists(arquivo));

        parametro("QTD_IMP", 1);
        caixas.clear();
        ImprimePedidoVenda(contexto());
        EXPECT_TRUE(caixas.empty());
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().contains("PRODUTO DE MERCEARIA 102"));
    }
}

// The boxing columns: product 101 comes in boxes of 12 "CX". Computed from the product below
// entry variant 3: 36 makes "3 CX", 6 (half a box) nothing, and 30 nothing when only whole
// boxes count; from variant 3 on, what the entry stored on the item.
TEST_F(ImpressaoPedido, TheBoxingColumnsOfLayoutThree)
{
    db.exec(u"UPDATE CE_PRODUTOS SET PE_QTD = 12, PE_UNID = 'CX', PESO_BRUTO = 0.5"_s);
    const struct {
        const char *variante, *inteiras;
        double qtd;
        QVariant peItem;
        const char *caixas;
    } casos[] = {
        {"1", "N", 36, QVariant(), "3 CX    "}, {"1", "N", 6, QVariant(), "        "},
        {"1", "S", 30, QVariant(), "        "}, {"1", "N", 30, QVariant(), "2 CX    "},
        {"4", "N", 36, QVariant(), "        "}, {"4", "N", 36, 2, "2 CX    "},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.variante) + c.inteiras + std::to_string(c.qtd));
        db.exec(u"DELETE FROM PV_PED_ITEM"_s);
        itens(1, c.qtd);
        db.exec(u"UPDATE PV_PED_ITEM SET PE_QTD = ?, PE_UND = 'CX'"_s, {c.peItem});
        parametro("TIPOFORMPED", QString::fromLatin1(c.variante));
        parametro("CALC_PE_CONVEXATA", QString::fromLatin1(c.inteiras));
        const QByteArray b = semDevolucoes(
            [](const ContextoImpressaoPedido &x, const std::function<double()> &d) {
                return LayoutPedidoEncaixotado(u"03"_s, x, d);
            },
            contexto());
        const QByteArray linha = "MER    101 PRODUTO DE MERCEARIA 101" + QByteArray(38, ' ') + c.caixas;
        EXPECT_TRUE(b.contains(linha)) << b.constData();
    }
}

TEST_F(ImpressaoPedido, BoxingLayoutsByCode)
{
    itens(3, 2.5);
    db.exec(u"UPDATE PV_PED_ITEM SET TIPO_OPER = CASE ITEM WHEN 2 THEN 'DEV' ELSE 'VDA' END"_s);
    db.exec(u"UPDATE PV_PEDIDO SET CXAPAL = '2 CX'"_s);
    db.exec(u"UPDATE CE_PRODUTOS SET PESO_BRUTO = 0.5"_s);
    parametro("QTD_IMP", 2);
    const auto layout = [&](const char *codigo) {
        return semDevolucoes(
            [codigo](const ContextoImpressaoPedido &x, const std::function<double()> &d) {
                return LayoutPedidoEncaixotado(QString::fromLatin1(codigo), x, d);
            },
            contexto());
    };
    const QByteArray tres = layout("03");
    confereArquivo(tres, "pedido_03_2_vias.txt");
    EXPECT_EQ(tres.count("ENCAIX."), 2);
    EXPECT_TRUE(tres.contains(QByteArray(11, ' ') + "2,5  UN        2,50      6,25\r\n"));
    EXPECT_TRUE(tres.contains(" 99) Total KG: 3,750\x12"));
    EXPECT_FALSE(tres.contains('\f'));
    const QByteArray oito = layout("08");
    confereArquivo(oito, "pedido_08_2_vias.txt");
    EXPECT_TRUE(oito.contains(QByteArray(8, ' ') + " " + QByteArray(8, ' ') + " DEV "));
    EXPECT_TRUE(oito.contains(QByteArray(8, ' ') + " " + QByteArray(8, ' ') + "     "));
    EXPECT_TRUE(oito.contains("\x0f" + QByteArray(135, '-') + "\r\n"));
    const QByteArray seis = layout("06");
    EXPECT_TRUE(seis.contains("CLIENTE  : 900    - BOM PRECO" + QByteArray(21, ' ') + " / \x0f"));
    EXPECT_FALSE(seis.contains("Pedido: "));
    parametro("QTD_IMP", 0);
    EXPECT_TRUE(layout("03").isEmpty());
}

// Layout 05 on an order with a kit product lists only the cancelled kit lines; the totals stay
// the order's own.
TEST_F(ImpressaoPedido, LayoutFiveListsTheCancelledKitLinesOnly)
{
    itens(3);
    db.exec(u"INSERT INTO CE_ARVOREPRODUTOS (COD_EMP, COD_PROD, COD_COMPONENTE, QTD_COMPONENTE)"
            " VALUES (1, 102, 103, 1)"_s);
    const auto layout = [&](const char *codigo) {
        return semDevolucoes(
            [codigo](const ContextoImpressaoPedido &x, const std::function<double()> &d) {
                return LayoutPedidoEncaixotado(QString::fromLatin1(codigo), x, d);
            },
            contexto());
    };
    // The kit line is not cancelled: kit mode, nothing listed.
    QByteArray b = layout("05");
    EXPECT_FALSE(b.contains("PRODUTO DE MERCEARIA"));
    db.exec(u"UPDATE PV_PED_ITEM SET CANCELADO = 'S' WHERE ITEM IN (2, 3)"_s);
    b = layout("05");
    EXPECT_TRUE(b.contains("PRODUTO DE MERCEARIA 102"));
    EXPECT_FALSE(b.contains("PRODUTO DE MERCEARIA 101"));
    EXPECT_FALSE(b.contains("PRODUTO DE MERCEARIA 103"));
    EXPECT_TRUE(b.contains("Valor total      100,00"));
    // Without kit products "05" prints what "03" prints.
    db.exec(u"DELETE FROM CE_ARVOREPRODUTOS"_s);
    EXPECT_EQ(layout("05"), layout("03"));
}

TEST(ImpressaoPedidos, TheTypedNumbersAreChecked)
{
    const struct {
        TipoImpressaoPedidos tipo;
        const char *inicio, *fim, *romaneio, *recusa;
    } casos[] = {
        {TipoImpressaoPedidos::Intervalo, "10", "12", "", ""},
        {TipoImpressaoPedidos::Intervalo, "12", "12", "", ""},
        {TipoImpressaoPedidos::Intervalo, "12", "10", "", "Intervalo Inválido!"},
        {TipoImpressaoPedidos::Intervalo, "0", "10", "", "Valor inválido para Nº de Pedido Inicial ou Final!"},
        {TipoImpressaoPedidos::Intervalo, "", "", "", "Valor inválido para Nº de Pedido Inicial ou Final!"},
        {TipoImpressaoPedidos::Romaneio, "", "", "0", "Nº de Romaneio de Carga inválido"},
        {TipoImpressaoPedidos::Romaneio, "", "", "7", ""},
        {TipoImpressaoPedidos::TodosDaTela, "", "", "", ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ValidaIntervaloPedidos(c.tipo, QString::fromLatin1(c.inicio),
                                         QString::fromLatin1(c.fim), QString::fromLatin1(c.romaneio)),
                  QString::fromUtf8(c.recusa))
            << c.inicio << "-" << c.fim << "/" << c.romaneio;
}

// The range takes the company's orders, finalised only when the company asks; the load its
// own orders of the company; an order gone by the time it prints is skipped.
TEST_F(ImpressaoPedido, RangeAndLoadSelectTheCompanysOrders)
{
    itens(1);
    for (int pedido : {13, 14})
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, SITUACAO,"
                " DATA) VALUES (1, ?, 1, 900, 3, 'A', ?)"_s,
                {pedido, dia(18)});
    db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SITUACAO) VALUES"
            " (2, 15, 1, 900, 'F')"_s);
    EXPECT_EQ(PedidosDoIntervalo(db, 1, 12, 15), (QList<int>{12, 13, 14}));
    parametro("IMP_APENAS_PEDIDO_FINALIZ", u"S"_s);
    EXPECT_EQ(PedidosDoIntervalo(db, 1, 12, 15), QList<int>{12});

    db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SEQ) VALUES"
            " (1, 7, 14, 'PD', 1), (1, 7, 12, 'PD', 2), (1, 7, 500, 'NF', 3), (2, 7, 15, 'PD', 1),"
            " (2, 8, 15, 'PD', 1)"_s);
    EXPECT_EQ(logistics::PedidosDoRomaneio(db, 1, 7), (QList<int>{14, 12}));
    EXPECT_TRUE(logistics::PedidosDoRomaneio(db, 1, 8).isEmpty());

    parametro("TIPO_IMP_PED_VDA", u"04"_s);
    QList<int> graficos;
    EXPECT_EQ(ImprimePedidosVenda(db, 1, 0, {14, 99, 12},
                                  [&](int pedido, const QString &) { graficos << pedido; }),
              2);
    EXPECT_EQ(graficos, (QList<int>{14, 12}));
}

TEST(ContaPaginasPedido, FirstPageThenLongerPages)
{
    const struct {
        int itens, porPagina, salto, paginas;
    } casos[] = {{0, 10, 5, 1}, {10, 10, 5, 1}, {11, 10, 5, 2}, {25, 10, 5, 2}, {26, 10, 5, 3}};
    for (const auto &c : casos)
        EXPECT_EQ(ContaPaginasPedido(c.itens, c.porPagina, c.salto), c.paginas) << c.itens;
}

} // namespace

// The promissory note: order 12 due 05/03/2025 for 150,00 less 10,00. The month keeps its
// accented letter in small case inside the capitals of the body.
TEST_F(ImpressaoPedido, ThePromissoryNote)
{
    db.exec(u"UPDATE PV_PEDIDO SET DT_VECTO = ?, VR_PEDIDO = 150, VR_DESC = 10"_s,
            {QDateTime(QDate(2025, 3, 5), QTime(0, 0))});
    db.exec(u"UPDATE TCLIENTES SET CNPJ = '12345678000190'"_s);
    std::optional<report::TextPrint> nota = LayoutNotaPromissoriaPedido(db, 1, 12);
    ASSERT_TRUE(nota.has_value());
    const QByteArray b = nota->bytes();
    confereArquivo(b, "nota_promissoria_pedido.txt");
    EXPECT_FALSE(b.contains('\f'));
    ASSERT_TRUE(b.endsWith("\r\n"));
    const QList<QByteArray> l = b.left(b.size() - 2).split('\n');
    ASSERT_EQ(l.size(), 29);
    EXPECT_EQ(l[3], QByteArray(49, ' ') + "Vencimento, 05 de Mar\xe7o de 2025\r");
    EXPECT_EQ(l[5], QByteArray(69, ' ') + "Valor (140)\r");
    EXPECT_EQ(l[7].size(), 401);
    EXPECT_TRUE(l[7].startsWith("Aos CINCO de MAR\xe7O de DOIS MIL E VINTE E CINCO, pagarei por"));
    EXPECT_TRUE(l[7].contains("a quantia de CENTO E QUARENTA REAIS em moeda corrente deste pais."));
    EXPECT_EQ(l[9], "Pagavel em CAMPINAS/SP" + QByteArray(58, ' ') + '\r');
    EXPECT_EQ(l[10], "MERCADO BOM PRECO LTDA" + QByteArray(58, '_') + '\r');
    EXPECT_EQ(l[12], "RUA DAS FLORES, 120" + QByteArray(61, '_') + '\r');
    for (int i : {0, 1, 2, 4, 6, 8, 13, 27})
        EXPECT_EQ(l[i], "\r") << i;
    EXPECT_TRUE(l[28].isEmpty());

    // The longest name the register holds still leaves its underscores.
    db.exec(u"UPDATE TCLIENTES SET RAZAO_SOCIAL = ?"_s, {QString(50, u'M')});
    nota = LayoutNotaPromissoriaPedido(db, 1, 12);
    ASSERT_TRUE(nota.has_value());
    EXPECT_EQ(nota->bytes().split('\n')[10], QByteArray(50, 'M') + QByteArray(30, '_') + '\r');

    // Another company's order, or an order of a customer not found, prints nothing.
    EXPECT_FALSE(LayoutNotaPromissoriaPedido(db, 2, 12).has_value());
    db.exec(u"UPDATE PV_PEDIDO SET COD_CLI = 901"_s);
    EXPECT_FALSE(LayoutNotaPromissoriaPedido(db, 1, 12).has_value());
}

// The note follows "09" only under entry variant 4, release type "PM" and the parameter "S";
// "11" and "12" never print it. An unreachable printer says so once for the note.
TEST_F(ImpressaoPedido, ThePromissoryNoteAfterLayoutNine)
{
    itens(1);
    const struct {
        const char *codigo;
        const char *tipoForm;
        const char *liberacao;
        const char *habilita;
        bool nota;
    } casos[] = {
        {"09", "4", "PM", "S", true},  {"11", "4", "PM", "S", false},
        {"12", "4", "PM", "S", false}, {"09", "1", "PM", "S", false},
        {"09", "4", "AV", "S", false}, {"09", "4", "PM", "N", false},
    };
    const QString arquivo = pasta.filePath(u"impressora.prn"_s);
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + c.tipoForm + c.liberacao + c.habilita);
        QFile::remove(arquivo);
        parametro("TIPO_IMP_PED_VDA", QString::fromLatin1(c.codigo));
        parametro("TIPOFORMPED", QString::fromLatin1(c.tipoForm));
        parametro("HABDESAB_TIPO_LIBERACAO", QString::fromLatin1(c.habilita));
        db.exec(u"UPDATE PV_PEDIDO SET TIPO_LIBERACAO = ?"_s, {QString::fromLatin1(c.liberacao)});
        ImprimePedidoVenda(contexto());
        QFile f(arquivo);
        const bool impressa = f.open(QIODevice::ReadOnly) && f.readAll().contains("NOTA PROMISSORIA");
        EXPECT_EQ(impressa, c.nota);
    }

    parametro("TIPO_IMP_PED_VDA", u"09"_s);
    parametro("TIPOFORMPED", u"4"_s);
    parametro("HABDESAB_TIPO_LIBERACAO", u"S"_s);
    db.exec(u"UPDATE PV_PEDIDO SET TIPO_LIBERACAO = 'PM'"_s);
    caixas.clear();
    ImprimeNotaPromissoriaPedido(contexto(pasta.filePath(u"nada/impressora.prn"_s)));
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_TRUE(caixas.last().text.startsWith(u"Não foi possível localizar a impressora."_s));
}

// The instalments of the order's forecast title 'PD' by due date, the first three unless all
// are asked for; another type, branch or company with the same number stays out.
TEST_F(ImpressaoPedido, TheInstalmentsOfATitle)
{
    db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI) VALUES"
            " (1, 1, 12, 'PD', '0', 900), (1, 1, 12, 'NF', '1', 900), (1, 2, 12, 'PD', '0', 900),"
            " (2, 1, 12, 'PD', '0', 900)"_s);
    const struct {
        int emp, div;
        const char *tipo, *serie;
        int parcela, dia;
        double valor;
    } linhas[] = {{1, 1, "PD", "0", 1, 20, 25.5},  {1, 1, "PD", "0", 2, 5, 25.5},
                  {1, 1, "PD", "0", 3, 28, 24.5},  {1, 1, "PD", "0", 4, 12, 24.5},
                  {1, 1, "NF", "1", 1, 1, 99},     {1, 2, "PD", "0", 1, 2, 99},
                  {2, 1, "PD", "0", 1, 3, 99}};
    for (const auto &l : linhas)
        db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                " DT_VECTO, VR_PAR) VALUES (?, ?, 12, ?, ?, ?, ?, ?)"_s,
                {l.emp, l.div, QString::fromLatin1(l.tipo), QString::fromLatin1(l.serie),
                 l.parcela, dia(l.dia, 1, 2027), l.valor});

    const QList<ParcelaTitulo> todas = ConsultaParcelasTitulo(db, 1, 1, true, u"0"_s, u"PD"_s, 12);
    ASSERT_EQ(todas.size(), 4);
    const int ordem[] = {2, 4, 1, 3};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(todas[i].PARCELA, ordem[i]) << i;
    EXPECT_EQ(todas[0].DT_VECTO, QDate(2027, 1, 5));
    EXPECT_DOUBLE_EQ(todas[3].VR_PAR, 24.5);

    const QList<ParcelaTitulo> tres = ConsultaParcelasTitulo(db, 1, 1, false, u"0"_s, u"PD"_s, 12);
    ASSERT_EQ(tres.size(), 3);
    EXPECT_EQ(tres[2].PARCELA, 1);
    EXPECT_EQ(ConsultaParcelasTitulo(db, 1, 1, true, u"1"_s, u"NF"_s, 12).size(), 1);
}

// The order's weights through the order prints' routine: quantity × the product's weights.
TEST_F(ImpressaoPedido, TheWeightsOfAnOrder)
{
    itens(2, 3);
    db.exec(u"UPDATE CE_PRODUTOS SET PESO_LIQ = 1.25, PESO_BRUTO = 1.5 WHERE COD_PROD = 101"_s);
    const logistics::PesosPedido p = ConsultaPesoPedidoOuNF(db, 1, 1, u"0"_s, u"PD"_s, 12);
    EXPECT_DOUBLE_EQ(p.PESO_LIQUIDO, 3.75);
    EXPECT_DOUBLE_EQ(p.PESO_BRUTO, 4.5);
}

namespace {

// The wide layouts' order: delivered 19/12/2026 by user "MARIA", printed at 09:30, with three
// forecast instalments and a fourth, and an invoice title of the same number.
class ImpressaoPedidoLargo : public ImpressaoPedido {
protected:
    ImpressaoPedidoLargo()
    {
        db.exec(u"UPDATE PV_PEDIDO SET DT_ENTREGA = ?, USUARIO = 'MARIA', CXAPAL = '2 CX',"
                " VR_TOTAL_COM_ST = 0"_s,
                {dia(19)});
        db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI) VALUES"
                " (1, 1, 12, 'PD', '0', 900), (1, 1, 12, 'NF', '1', 900)"_s);
        const struct {
            const char *tipo, *serie;
            int parcela, dia, mes;
        } parcelas[] = {{"PD", "0", 1, 15, 1}, {"PD", "0", 2, 15, 2}, {"PD", "0", 3, 15, 3},
                        {"PD", "0", 4, 15, 4}, {"NF", "1", 1, 20, 1}};
        for (const auto &l : parcelas)
            db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                    " DT_VECTO, VR_PAR) VALUES (1, 1, 12, ?, ?, ?, ?, 25)"_s,
                    {QString::fromLatin1(l.tipo), QString::fromLatin1(l.serie), l.parcela,
                     dia(l.dia, l.mes, 2027)});
    }

    ContextoImpressaoPedido contextoLargo()
    {
        ContextoImpressaoPedido c = contexto();
        c.hora = QTime(9, 30);
        return c;
    }

    QByteArray layout09(const char *codigo)
    {
        return LayoutPedido09(QString::fromLatin1(codigo), contextoLargo(), [] { return 0.0; })
            .bytes();
    }

    static qsizetype linhaCom(const QList<QByteArray> &l, const QByteArray &texto, qsizetype de = 0)
    {
        for (qsizetype i = de; i < l.size(); ++i)
            if (l[i].contains(texto))
                return i;
        return -1;
    }
};

} // namespace

// The continuous form: one header with the first three due dates, the item area filled to
// QTD_ITEM_PED, the weight on the closing line; "11" prints as "09" there, "12" moves the
// observation to the end of the line.
TEST_F(ImpressaoPedidoLargo, ContinuousLayoutNine)
{
    itens(3, 2);
    db.exec(u"UPDATE PV_PED_ITEM SET OBS = 'SEM GELO' WHERE ITEM = 2"_s);
    db.exec(u"UPDATE CE_PRODUTOS SET PESO_LIQ = 1.25, PESO_BRUTO = 1.5"_s);
    parametro("IMP_PE_FATOR_PEDIDO", u"S"_s);
    parametro("TIPOFORMPED", u"3"_s);
    const QByteArray b = layout09("09");
    confereArquivo(b, "pedido_09_continuo.txt");
    EXPECT_EQ(layout09("11"), b);
    EXPECT_FALSE(b.contains('\f'));
    const QList<QByteArray> l = linhas(b);
    EXPECT_TRUE(l[0].startsWith("\x0f\x1bGEMISSAO     : 18/12/2026            ENTREGA: 19/12/2026"));
    EXPECT_TRUE(l[0].endsWith("\x1bHUS: MARIA                  HRS.: 09:30\r"));
    EXPECT_TRUE(l[4].endsWith(" VECTO(S): 15/01/2027      15/02/2027      15/03/2027      \r"))
        << l[4].data();
    const qsizetype item2 = linhaCom(l, "   102");
    ASSERT_GT(item2, 0);
    EXPECT_EQ(l[item2].size(), 132);
    EXPECT_EQ(l[item2].mid(98, 12), "SEM GELO    ");
    EXPECT_EQ(l[item2].mid(39, 9), "    12 CX");
    // 3 items, 12 empty lines up to 15, then 6 × 1,25 kg net.
    for (qsizetype i = item2 + 2; i < item2 + 14; ++i)
        EXPECT_EQ(l[i], "\r") << i;
    EXPECT_EQ(l[item2 + 14], "\x12----- QTD ITENS: 3  ---------- PESO LIQ.:       7,50 "
                             "--------------------------\r");
    EXPECT_TRUE(b.contains(" 99) Total KG: 9,000\x12"));

    const QList<QByteArray> doze = linhas(layout09("12"));
    EXPECT_EQ(doze[item2].mid(98, 33), l[item2].mid(110, 21) + "SEM GELO    ");

    // Without IMP_PE_FATOR_PEDIDO the boxing columns stay blank.
    parametro("IMP_PE_FATOR_PEDIDO", u"N"_s);
    EXPECT_EQ(linhas(layout09("09"))[item2].mid(29, 19), QByteArray(19, ' '));
}

// Paged "09" with 10 items a page and 4 more on later ones: 20 items break after the tenth
// with 4 empty lines, "02/02" on page 2, and the last page is filled with 4 empty lines.
TEST_F(ImpressaoPedidoLargo, PagedLayoutNineBreaksAfterTheTenthItem)
{
    parametro("QTD_ITEM_NPAGINA", 10);
    parametro("SALTAR_LIN_QUEBRA_NPAGINA", 4);
    itens(20);
    const QByteArray b = layout09("09");
    confereArquivo(b, "pedido_09_paginado_20_itens.txt");
    const QList<QByteArray> l = linhas(b);
    const qsizetype pagina1 = linhaCom(l, "HRS.: 09:30 01/02");
    const qsizetype pagina2 = linhaCom(l, "HRS.: 09:30 02/02");
    ASSERT_EQ(pagina1, 0);
    ASSERT_GT(pagina2, 0);
    EXPECT_TRUE(l[pagina2 - 5].startsWith("MER    110 ")) << l[pagina2 - 5].data();
    for (qsizetype i = pagina2 - 4; i < pagina2; ++i)
        EXPECT_EQ(l[i], "\r") << i;
    EXPECT_EQ(l[pagina2 + 1], QByteArray(131, '-') + '\r');
    EXPECT_TRUE(l[pagina2 + 2].startsWith("MER    111 "));
    EXPECT_TRUE(l[pagina2 + 11].startsWith("MER    120 "));
    for (qsizetype i = pagina2 + 12; i < pagina2 + 16; ++i)
        EXPECT_EQ(l[i], "\r") << i;
    EXPECT_TRUE(l[pagina2 + 16].startsWith("\x12----- QTD ITENS: 20  "));
    EXPECT_EQ(b.count("ENTREGA: "), 2);
    EXPECT_EQ(b.count("CLIENTE     : "), 1);

    // "11" speaks of a quotation and prints no delivery date.
    const QByteArray onze = layout09("11");
    EXPECT_TRUE(onze.startsWith("\x0f\x1bGEMISSAO: 18/12/2026            ORCAMENTO: 12              "
                                "\x1bHUS: "));
    EXPECT_FALSE(onze.contains("ENTREGA: "));
    EXPECT_TRUE(onze.contains(" VECTO(S) DO ORCAMENTO: 15/01/2027"));
}

// Paged "12" writes a rule under every item: a page holds whole items of two lines each, and
// the last page is filled up to its lines.
TEST_F(ImpressaoPedidoLargo, PagedLayoutTwelveCountsLines)
{
    parametro("QTD_ITEM_NPAGINA", 10);
    parametro("SALTAR_LIN_QUEBRA_NPAGINA", 4);
    itens(8);
    const QList<QByteArray> l = linhas(layout09("12"));
    const qsizetype pagina2 = linhaCom(l, "HRS.: 09:30 02/02");
    ASSERT_GT(pagina2, 0);
    EXPECT_TRUE(l[pagina2 - 6].startsWith("   105 ")) << l[pagina2 - 6].data();
    EXPECT_EQ(l[pagina2 - 5], QByteArray(131, '-') + '\r');
    EXPECT_EQ(l[pagina2 - 4], "\r");
    EXPECT_TRUE(l[pagina2 + 2].startsWith("   106 "));
    EXPECT_TRUE(l[pagina2 + 6].startsWith("   108 "));
    // Page 2 holds 14 lines: 6 written, 8 empty.
    for (qsizetype i = pagina2 + 8; i < pagina2 + 16; ++i)
        EXPECT_EQ(l[i], "\r") << i;
    EXPECT_TRUE(l[pagina2 + 16].startsWith("\x12----- QTD ITENS: 8  "));
    EXPECT_EQ(linhaCom(l, "03/02"), -1);
}

// The ST total: only a registered legal-person customer of sale type "0" under
// CALC_ST_PEDIDO_VENDA "S"; an unregistered buyer reads no customer at all.
TEST_F(ImpressaoPedidoLargo, TheTaxSubstitutionTotal)
{
    itens(2, 20);
    parametro("CALC_ST_PEDIDO_VENDA", u"S"_s);
    db.exec(u"UPDATE TCLIENTES SET TIPO_VENDA = '0'"_s);
    db.exec(u"UPDATE PV_PEDIDO SET VR_TOTAL_COM_ST = 110, NOME_CONS = 'JOAO BALCAO',"
            " END_CONS = 'RUA B, 1', FONE_CONS = '1999'"_s);
    const struct {
        const char *pessoa;
        int cliente;
        bool st;
    } casos[] = {{"J", 900, true}, {"F", 900, false}, {"J", 0, false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.pessoa) + std::to_string(c.cliente));
        db.exec(u"UPDATE TCLIENTES SET PESSOA_FJ = ?"_s, {QString::fromLatin1(c.pessoa)});
        db.exec(u"UPDATE PV_PEDIDO SET COD_CLI = ?"_s, {c.cliente});
        for (const char *codigo : {"09", "07"}) {
            SCOPED_TRACE(codigo);
            const QByteArray b =
                std::string_view(codigo) == "07"
                    ? LayoutPedido07(contextoLargo(), [] { return 0.0; }).bytes()
                    : layout09(codigo);
            // Layout 07's header never shows the ST value.
            const bool cabecalhoST = c.st && std::string_view(codigo) == "09";
            EXPECT_EQ(b.contains(" VLR. LIQUIDO: R$ 110,00   "), cabecalhoST);
            EXPECT_EQ(b.contains(" VLR. LIQUIDO: R$ 100,00   "), !cabecalhoST);
            EXPECT_EQ(b.contains(QByteArray(53, ' ') + "      Valor ST       10,00\r\n"), c.st);
            EXPECT_EQ(b.contains(" Valor Total c/ ST      110,00\r\n"), c.st);
            EXPECT_EQ(b.contains(" Valor liquido      100,00\r\n"), !c.st);
            EXPECT_EQ(b.contains("RUA DAS FLORES"), c.cliente > 0);
            EXPECT_EQ(b.contains("CLIENTE      : 0 - JOAO BALCAO\r\n"), c.cliente == 0);
        }
    }
}

// Layout 07: every instalment of the order by due date in its 44-character field, dotted item
// lines, the item area filled to QTD_ITEM_PED; a discount is followed by a blank line even
// under the ST condition.
TEST_F(ImpressaoPedidoLargo, LayoutSeven)
{
    itens(3, 2);
    db.exec(u"UPDATE CE_PRODUTOS SET PE_QTD = 12, PE_UNID = 'CX' WHERE COD_PROD = 101"_s);
    db.exec(u"UPDATE PV_PED_ITEM SET QTD = 24, VR_TOTAL = 60 WHERE ITEM = 1"_s);
    db.exec(u"UPDATE PV_PEDIDO SET VR_DESC = 5"_s);
    parametro("QTD_IMP", 2);
    const QByteArray b = LayoutPedido07(contextoLargo(), [] { return 0.0; }).bytes();
    confereArquivo(b, "pedido_07_2_vias.txt");
    const QList<QByteArray> l = linhas(b);
    EXPECT_EQ(b.count("VENCIMENTOS: 15/01/2027 15/02/2027 15/03/2027 15/04/2027 PEDIDO: 12 "), 2);
    const qsizetype item1 = linhaCom(l, "MER    101 ");
    ASSERT_GT(item1, 0);
    EXPECT_EQ(l[item1], "MER    101 PRODUTO DE MERCEARIA 101" + QByteArray(36, '.') +
                            "2 CX....." + QByteArray(9, '.') + QByteArray(14, '.') + "24...UN" +
                            "       2,50     60,00\r");
    for (qsizetype i = item1 + 3; i < item1 + 15; ++i)
        EXPECT_EQ(l[i], "\r") << i;
    EXPECT_EQ(l[item1 + 15], "\x12----- QTD ITENS: 3  " + QByteArray(59, '-') + '\r');
    const qsizetype desconto = linhaCom(l, "Desconto        5,00");
    ASSERT_GT(desconto, 0);
    EXPECT_EQ(l[desconto + 1], " \r");
}

// Layout 20's lines: the order's items with the goods of its bonus order 13 of the same
// product added, and the bonus products the order does not sell on lines of their own; the
// paid total over the quantity gives the adjusted price and its discount.
TEST_F(ImpressaoPedidoLargo, TheLinesOfLayoutTwentyWithTheBonusOrder)
{
    itens(2, 10);
    db.exec(u"UPDATE PV_PED_ITEM SET VR_UNIT = 10, VR_TOTAL = 87.6 WHERE ITEM = 1"_s);
    db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, VR_PEDIDO) VALUES"
            " (1, 13, 1, 900, 0), (2, 12, 1, 900, 0)"_s);
    db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, VR_UNIT,"
            " VR_TOTAL, CANCELADO) VALUES (1, 13, 1, '102', 'UN', 2, 0, 0, 'N'),"
            " (1, 13, 2, '140', 'UN', 1, 0, 0, 'N'), (1, 13, 3, '103', 'UN', 5, 0, 0, 'S'),"
            " (2, 12, 1, '101', 'UN', 9, 1, 9, 'N')"_s);
    const struct {
        int bonus;
        QList<QVariantList> linhas; // COD_PROD, QTD, DESC_IT, VR_UNIT_AJ, VR_TOTAL_AJ
    } casos[] = {
        {0, {{u"101"_s, 10.0, 12.4, 8.76, 87.6}, {u"102"_s, 10.0, 0.0, 2.5, 25.0}}},
        {13,
         {{u"101"_s, 10.0, 12.4, 8.76, 87.6},
          {u"102"_s, 12.0, 16.67, 2.0833, 25.0},
          {u"140"_s, 1.0, 100.0, 0.0, 0.0}}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.bonus);
        const db::RowSet r = ConsultaItensImpressaoPedido20(db, 1, 12, c.bonus, 2);
        ASSERT_EQ(r.size(), c.linhas.size());
        for (qsizetype i = 0; i < r.size(); ++i) {
            EXPECT_EQ(r.value(i, u"COD_PROD"_s).toString(), c.linhas[i][0].toString()) << i;
            int k = 1;
            for (const char *coluna : {"QTD", "DESC_IT", "VR_UNIT_AJ", "VR_TOTAL_AJ"})
                EXPECT_DOUBLE_EQ(r.value(i, QString::fromLatin1(coluna)).toDouble(),
                                 c.linhas[i][k++].toDouble())
                    << i << coluna;
            EXPECT_DOUBLE_EQ(r.value(i, u"VR_PED"_s).toDouble(), 100) << i;
        }
    }

    // The layout passes its bonus order, and prints the discount in six characters and " %".
    db.exec(u"INSERT INTO PV_PEDIDO_BONIF (COD_EMP, COD_PED_BON, COD_PED_ORIG) VALUES (1, 13, 12)"_s);
    parametro("QTD_ITEM_NPAGINA", 10);
    parametro("TIPO_ORD_IMPITPEDVEN", 2);
    const QList<QByteArray> l = linhas(LayoutPedido20(contextoLargo(), [] { return 0.0; }).bytes());
    const qsizetype item1 = linhaCom(l, "MER    101 ");
    ASSERT_GT(item1, 0);
    EXPECT_EQ(l[item1].mid(97, 34), "    12 %           8,76      87,60");
    EXPECT_TRUE(l[item1 + 1].startsWith("MER    102           12    UN"));
    EXPECT_TRUE(l[item1 + 2].startsWith("MER    140 "));
    EXPECT_EQ(l[item1 + 2].mid(97, 34), "   100 %           0,00       0,00");

    // The bonus order itself prints nothing, not even an empty file.
    parametro("TIPO_IMP_PED_VDA", u"20"_s);
    std::optional<ContextoImpressaoPedido> bonus = ContextoImpressaoDoPedido(db, 1, 13, 0);
    ASSERT_TRUE(bonus.has_value());
    bonus->impressora = pasta.filePath(u"bonificacao.prn"_s);
    ImprimePedidoVenda(*bonus);
    EXPECT_FALSE(QFile::exists(bonus->impressora));
    EXPECT_TRUE(LayoutPedido20(*bonus, [] { return 0.0; }).bytes().isEmpty());
    ImprimePedidoVenda(contexto());
    EXPECT_TRUE(QFile::exists(pasta.filePath(u"impressora.prn"_s)));
    EXPECT_EQ(caixas.count(), 0);
}

// Layout 20 is always paged: 20 lines at 10 a page and 4 more on later ones break after the
// tenth with a form feed, page 2 has its first line and a rule, and 4 empty lines close it.
// The pages are counted from the lines printed.
TEST_F(ImpressaoPedidoLargo, PagedLayoutTwenty)
{
    parametro("QTD_ITEM_NPAGINA", 10);
    parametro("SALTAR_LIN_QUEBRA_NPAGINA", 4);
    parametro("TIPO_ORD_IMPITPEDVEN", 2);
    itens(20);
    db.exec(u"UPDATE PV_PED_ITEM SET UNID = 'KG', QTD = 2.5, VR_TOTAL = 6.25 WHERE ITEM = 1"_s);
    db.exec(u"UPDATE PV_PED_ITEM SET QTD = 3.4, VR_TOTAL = 8.5 WHERE ITEM = 2"_s);
    db.exec(u"UPDATE CE_PRODUTOS SET PESO_BRUTO = 12 WHERE COD_PROD = 102"_s);
    const QByteArray b = LayoutPedido20(contextoLargo(), [] { return 0.0; }).bytes();
    confereArquivo(b, "pedido_20_paginado_20_itens.txt");
    const QList<QByteArray> l = linhas(b);
    const qsizetype pagina2 = linhaCom(l, "HRS.: 09:30 02/02");
    ASSERT_GT(pagina2, 0);
    EXPECT_EQ(l[pagina2 - 1], "\f\r");
    EXPECT_TRUE(l[pagina2 - 2].startsWith("MER    110 "));
    EXPECT_EQ(l[pagina2 + 1], QByteArray(131, '-') + '\r');
    EXPECT_TRUE(l[pagina2 + 2].startsWith("MER    111 "));
    for (qsizetype i = pagina2 + 12; i < pagina2 + 16; ++i)
        EXPECT_EQ(l[i], "\r") << i;
    EXPECT_TRUE(l[pagina2 + 16].startsWith("\x12----- QTD ITENS: 20  "));
    const qsizetype item1 = linhaCom(l, "MER    101 ");
    EXPECT_TRUE(l[item1].startsWith("MER    101        2,500    KG"));
    EXPECT_TRUE(l[item1 + 1].startsWith("MER    102            3    UN"));
    // 2,5 kg and 3,4 × 12 kg.
    EXPECT_TRUE(b.contains(" 99) Total KG: 43,300\x12"));
    // Every instalment and the 100-character box field: the due-date line goes on past 130.
    const qsizetype vencimentos = linhaCom(l, "VECTO(S)    : 25,00 15/01/2027 25,00 15/02/2027 "
                                              "25,00 15/03/2027 25,00 15/04/2027  CXA/PAL: 2 CX");
    ASSERT_GT(vencimentos, 0);
    EXPECT_EQ(l[vencimentos].size(), 131);
    EXPECT_EQ(l[vencimentos + 1], QByteArray(62, ' ') + '\r');
    EXPECT_TRUE(l[vencimentos + 2].startsWith("VALOR TOTAL : R$ 100,00"));

    // With no copies nothing is written.
    parametro("QTD_IMP", 0);
    EXPECT_TRUE(LayoutPedido20(contextoLargo(), [] { return 0.0; }).bytes().isEmpty());
}

// The returns the print links: in the header with their sign, deducted in the totals block;
// the one installation that prints the branch's name gets it above every page header.
TEST_F(ImpressaoPedidoLargo, ReturnsAndTheBranchLine)
{
    itens(3);
    devolucoes();
    db.exec(u"INSERT INTO PV_PED_DESCTO (COD_EMP, COD_FIL, COD_PED_DEV, COD_PED) VALUES"
            " (1, 1, 501, 12)"_s);
    parametro("TIPOFORMPED", u"4"_s);
    db.exec(u"INSERT INTO PDAS_CONFIG (COD_EMP, ID_AUTENTICACAO_CLI) VALUES (1, '64873150')"_s);
    for (const char *codigo : {"07", "09", "20"}) {
        SCOPED_TRACE(codigo);
        parametro("TIPO_IMP_PED_VDA", QString::fromLatin1(codigo));
        const ContextoImpressaoPedido c = contextoLargo();
        QFile::remove(c.impressora);
        ImprimePedidoVenda(c);
        EXPECT_EQ(caixas.count(), 0);
        EXPECT_EQ(vinculos(), (QList<int>{500, 501}));
        QFile f(c.impressora);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        EXPECT_TRUE(b.contains("DEVOL.: R$ -50,00")) << b.left(800).data();
        EXPECT_EQ(b.startsWith("\x0f\x1bGMATRIZ\r\n"), std::string_view(codigo) == "09");
        if (std::string_view(codigo) != "20") {
            EXPECT_TRUE(b.contains("TROCAS EM ATE 7 DIAS" + QByteArray(38, ' ') +
                                   "Devolucao      -50,00\r\n"));
            EXPECT_TRUE(b.contains(" Valor liquido       50,00\r\n"));
        }
    }
    parametro("TIPO_IMP_PED_VDA", u"09"_s);
    parametro("QTD_ITEM_NPAGINA", 2);
    const QByteArray paginado =
        LayoutPedido09(u"09"_s, contextoLargo(), [] { return 0.0; }).bytes();
    EXPECT_EQ(paginado.count("\x0f\x1bGMATRIZ\r\n\x0f\x1bGEMISSAO: "), 2);
}

// An invoiced order lists the invoice's instalments and weighs the invoice; one without an
// invoice number lists its forecast instalments ("PD", series "0") and weighs its items.
TEST_F(ImpressaoPedidoLargo, AnInvoicedOrderReadsItsInvoice)
{
    itens(2, 2);
    db.exec(u"UPDATE CE_PRODUTOS SET PESO_LIQ = 1.25"_s);
    const struct {
        QVariant nf;
        const char *vencimentos;
        const char *peso;
    } casos[] = {
        {QVariant(), " VECTO(S): 15/01/2027      15/02/2027      15/03/2027      \r", "5,00"},
        {12, " VECTO(S): 20/01/2027      \r", "0,00"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.vencimentos);
        db.exec(u"UPDATE PV_PEDIDO SET NF = ?, SERIE = '1'"_s, {c.nf});
        const QList<QByteArray> l = linhas(layout09("09"));
        EXPECT_TRUE(l[4].endsWith(c.vencimentos)) << l[4].data();
        EXPECT_GE(linhaCom(l, QByteArray("PESO LIQ.: ") + QByteArray(c.peso).rightJustified(10)), 0);
    }
}

// An order without items: the paged form writes page 1's header ("01/01"), no fill lines and
// "QTD ITENS: 0"; the continuous form fills the item area to QTD_ITEM_PED first.
TEST_F(ImpressaoPedidoLargo, AnOrderWithoutItems)
{
    const QList<QByteArray> continuo = linhas(layout09("09"));
    const qsizetype regua = linhaCom(continuo, "CODIGO         QTDADE.") + 1;
    ASSERT_GT(regua, 0);
    for (qsizetype i = regua + 1; i <= regua + 15; ++i)
        EXPECT_EQ(continuo[i], "\r") << i;
    EXPECT_TRUE(continuo[regua + 16].startsWith("\x12----- QTD ITENS: 0  "));

    parametro("QTD_ITEM_NPAGINA", 10);
    parametro("TIPO_ORD_IMPITPEDVEN", 2);
    for (const char *codigo : {"09", "20"}) {
        SCOPED_TRACE(codigo);
        const QByteArray b = std::string_view(codigo) == "20"
                                 ? LayoutPedido20(contextoLargo(), [] { return 0.0; }).bytes()
                                 : layout09(codigo);
        const QList<QByteArray> l = linhas(b);
        EXPECT_TRUE(l[0].contains("HRS.: 09:30 01/01"));
        const qsizetype colunas = linhaCom(l, "SET CODIGO      QTDADE.");
        ASSERT_GT(colunas, 0);
        EXPECT_TRUE(l[colunas + 2].startsWith("\x12----- QTD ITENS: 0  ")) << l[colunas + 2].data();
    }
}
