// The customer sheet II: which purchases count, the latest one per product, the pages of 22
// products on continuous forms (golden file), the cut description, and one read for every
// product's latest purchase.
#include "framework/testing/golden_file.h"
#include "framework/testing/statement_plans.h"
#include "reports/customer_sheet.h"
#include "reports/tests/vendas_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// Customer 10 (ALFA LTDA, condition A VISTA) bought products 101..1NN on 05/03/2024 (order 1),
// 101's description of the register's full 60 characters;
// product 102 again on 10/03 (order 2, the latest) and on 12/03 in cancelled order 3; product
// 103 in a cancelled item of order 2. Company 2's customer 10 bought product 101 on 11/03.
struct FichaClienteII : ::testing::Test, reports::testing::VendasFixture {
    void monta(int produtos)
    {
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 2, 'A VISTA')"_s);
        db.exec(u"UPDATE TCLIENTES SET CPG = 2, TELEFONES = '(11) 3333-4444' WHERE COD_CLI = 10"_s);
        for (int i = 1; i <= produtos; ++i)
            produto(100 + i,
                    i == 1 ? u"ARROZ TIPO 1 PACOTE DE CINCO QUILOS EMBALAGEM ECONOMICA LINH"_s
                           : u"PRODUTO %1"_s.arg(i, 2, 10, QChar(u'0')),
                    1);
        pedido({.codigo = 1, .data = dia(5), .cliente = 10, .itens = 0});
        for (int i = 1; i <= produtos; ++i)
            itemFicha(1, i, 100 + i, i, 1.5 * i);
        pedido({.codigo = 2, .data = dia(10), .cliente = 10, .itens = 0});
        itemFicha(2, 1, 102, 7, 9.9);
        itemFicha(2, 2, 103, 8, 1, u"S"_s);
        pedido({.codigo = 3, .data = dia(12), .cliente = 10, .situacao = u"C"_s, .itens = 0});
        itemFicha(3, 1, 102, 9, 99);
        pedido({.codigo = 4, .data = dia(11), .cliente = 10, .empresa = 2, .itens = 0});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT) VALUES"
                " (2, 4, 1, '101', 5, 5)"_s);
    }
    void itemFicha(int pedido, int item, int produto, double qtd, double unit,
                   const QString &cancelado = u"N"_s)
    {
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, FATOR_QTD,"
                " VR_UNIT, CANCELADO) VALUES (1, ?, ?, ?, ?, ?, ?, ?)"_s,
                {pedido, item, QString::number(produto), qtd, 2, unit, cancelado});
    }
    static SP_ERP_PRODUTOS_FICHA_DO_CLIENTE_II_Args args()
    {
        return {.PCOD_EMP = 1,
                .PCOD_CLI = 10,
                .PDT_INICIAL = QDate(2024, 3, 1),
                .PDT_FINAL = QDate(2024, 3, 31)};
    }
    static SP_ERP_FICHA_DO_CLIENTE_II_Args todos(const SP_ERP_PRODUTOS_FICHA_DO_CLIENTE_II_Args &a)
    {
        return {.PCOD_EMP = a.PCOD_EMP,
                .PCOD_CLI = a.PCOD_CLI,
                .PDT_INICIAL = a.PDT_INICIAL,
                .PDT_FINAL = a.PDT_FINAL,
                .PCONS_CANCELADO = a.PCONS_CANCELADO};
    }
    // `descricao70`: the first product's description as a wider register would give it.
    QByteArray imprime(const SP_ERP_PRODUTOS_FICHA_DO_CLIENTE_II_Args &a, bool descricao70 = false)
    {
        db::RowSet ultimas = SP_ERP_FICHA_DO_CLIENTE_II(db, todos(a));
        if (descricao70 && !ultimas.isEmpty())
            ultimas.rows[0][ultimas.requireColumn(u"DESCRICAO"_s)] =
                ultimas.value(0, u"DESCRICAO"_s).toString() + u"A OURO 70C"_s;
        return ImprimeFichaClienteII(SP_ERP_PRODUTOS_FICHA_DO_CLIENTE_II(db, a), ultimas,
                                     u"01/03/2024"_s, u"31/03/2024"_s)
            .bytes();
    }
};

QList<QByteArray> linhas(const QByteArray &bytes)
{
    QList<QByteArray> out = bytes.split('\n');
    if (!out.isEmpty() && out.back().isEmpty())
        out.removeLast();
    return out;
}

} // namespace

TEST_F(FichaClienteII, TheLatestCountedPurchaseOfEachProduct)
{
    monta(3);
    const struct {
        const char *nome;
        QString cancelados;
        QDate fim;
        int pedido102;
        double unit102;
        QList<int> produtos;
    } casos[] = {
        {"cancelled left out", u"N"_s, QDate(2024, 3, 31), 2, 9.9, {101, 102, 103}},
        {"cancelled counted", u"S"_s, QDate(2024, 3, 31), 3, 99, {101, 102, 103}},
        {"a period before the later orders", u"N"_s, QDate(2024, 3, 9), 1, 3, {101, 102, 103}},
    };
    for (const auto &c : casos) {
        auto a = args();
        a.PCONS_CANCELADO = c.cancelados;
        a.PDT_FINAL = c.fim;
        const db::RowSet p = SP_ERP_PRODUTOS_FICHA_DO_CLIENTE_II(db, a);
        QList<int> codigos;
        for (qsizetype i = 0; i < p.size(); ++i)
            codigos << p.value(i, u"COD_PROD"_s).toInt();
        EXPECT_EQ(codigos, c.produtos) << c.nome;
        const db::RowSet u = SP_ERP_FICHA_DO_CLIENTE_II(db, todos(a));
        ASSERT_EQ(u.size(), 3) << c.nome;
        EXPECT_EQ(u.value(1, u"COD_PROD"_s).toString(), u"102"_s) << c.nome;
        EXPECT_EQ(u.value(1, u"COD_PED"_s).toInt(), c.pedido102) << c.nome;
        EXPECT_DOUBLE_EQ(u.value(1, u"VR_UNIT"_s).toDouble(), c.unit102) << c.nome;
        auto um = todos(a);
        um.PCOD_PROD = 102;
        const db::RowSet so = SP_ERP_FICHA_DO_CLIENTE_II(db, um);
        ASSERT_EQ(so.size(), 1) << c.nome;
        EXPECT_EQ(so.value(0, u"COD_PED"_s).toInt(), c.pedido102) << c.nome;
    }
    const db::RowSet u = SP_ERP_FICHA_DO_CLIENTE_II(db, todos(args()));
    EXPECT_EQ(u.value(0, u"CLIENTE"_s).toString(), u"10 - ALFA LTDA"_s);
    EXPECT_EQ(u.value(0, u"DESC_CPG"_s).toString(), u"A VISTA"_s);
    EXPECT_EQ(u.value(2, u"COD_PED"_s).toInt(), 1) << "103's later item is cancelled";
    auto outro = args();
    outro.PCOD_CLI = 11;
    EXPECT_TRUE(SP_ERP_PRODUTOS_FICHA_DO_CLIENTE_II(db, outro).isEmpty());

    const db::RowSet v = SP_ERP_CONS_FICHA_CLIENTE_II_VISUALIZA(db, args());
    ASSERT_EQ(v.size(), 4);
    EXPECT_EQ(v.value(1, u"COD_PROD"_s).toInt(), 102);
    EXPECT_EQ(v.value(1, u"DATA"_s).toDateTime().date(), QDate(2024, 3, 10)) << "newest first";
    EXPECT_EQ(v.value(2, u"DATA"_s).toDateTime().date(), QDate(2024, 3, 5));
}

// 23 products: page 1 with 22 product lines and three single-space lines, page 2 with one
// line, 22 single-space lines and two more; the 70-character description cut to 62.
TEST_F(FichaClienteII, TwentyThreeProductsOnTwoPagesAsPrinted)
{
    monta(23);
    const QByteArray bytes = imprime(args(), true);
    tarvo::testing::expectBytesMatchGolden(bytes, TARVO_TEST_DATA "/ficha_cliente_ii_23.prn"_L1);
    const QList<QByteArray> l = linhas(bytes);
    ASSERT_EQ(l.size(), 8 + 22 + 3 + 8 + 1 + 22 + 2);
    EXPECT_TRUE(l[0].startsWith("\x0f:: ERP TARVO :: FICHA DO CLIENTE II"));
    const QByteArray descricao =
        "ARROZ TIPO 1 PACOTE DE CINCO QUILOS EMBALAGEM ECONOMICA LINHA OURO 70C";
    ASSERT_EQ(descricao.size(), 70);
    EXPECT_EQ(l[8], "\x0f"
                    "101    " +
                        descricao.left(62) +
                        " | 05/03/24       1,00  2,00    1,50 | __________ ____ _______ \x12\r");
    for (int i = 30; i < 33; ++i)
        EXPECT_EQ(l[i], " \r") << i;
    EXPECT_TRUE(l[33].startsWith("\x0f:: ERP TARVO :: FICHA DO CLIENTE II")) << "page 2";
    for (int i = 42; i < 66; ++i)
        EXPECT_EQ(l[i], " \r") << i;
}

TEST_F(FichaClienteII, AListEndingAtTheLastLineWritesTheFillerThenThePageEnd)
{
    monta(22);
    const QList<QByteArray> l = linhas(imprime(args()));
    // Header, 22 products, the end filler (one line and two more), the three page-end lines.
    ASSERT_EQ(l.size(), 8 + 22 + 1 + 2 + 3);
    for (int i = 30; i < 36; ++i)
        EXPECT_EQ(l[i], " \r") << i;
    auto vazio = args();
    vazio.PDT_FINAL = QDate(2024, 3, 4);
    EXPECT_TRUE(imprime(vazio).isEmpty()) << "no product, nothing printed";
}

// Years of orders and 50,000 products: the list and every product's latest purchase in a fixed
// number of keyed reads, none reading a big table per row.
TEST_F(FichaClienteII, OneReadForEveryProductsLatestPurchase)
{
    monta(23);
    for (int i = 20; i < 60; ++i)
        pedido({.codigo = i,
                .data = dia(1 + i % 28, 1 + i % 12),
                .cliente = 10 + i % 3,
                .empresa = 1 + i % 2});
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    imprime(args());
    db.setStatementRecorder(nullptr);
    // The orders, their items, their products and the customer, once for the list and once for
    // the latest purchases, whatever the number of products.
    ASSERT_EQ(gravador.statements().size(), 4u);
    for (const db::RecordedStatement &s : gravador.statements())
        EXPECT_EQ(s.runs, 2) << s.sql.toStdString();
    for (const tarvo::testing::PlanScan &s :
         tarvo::testing::ScansPerRowWhenFresh(db, gravador.statements()))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " per row ("
                      << s.planLine.toStdString() << ")";
}
