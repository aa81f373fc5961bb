// The customer × products positivation: the base year's products against the first six
// purchases of the period, the purchases' product counts, the latest purchase per product and
// the customer's sheet, all of the current company only.
#include "framework/report/page_dump.h"
#include "reports/customer_positivation.h"
#include "reports/tests/vendas_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// Sets up the base year 2023 for customer 10; the tests then add the purchases of March 2024 with
// compra(), which also writes the items. The base year decides which products are listed, and the
// period supplies the purchase columns.
struct Positivacao : ::testing::Test, reports::testing::VendasFixture {
    Positivacao()
    {
        // Class names sort opposite to their codes, so the layout by class must put ALIMENTOS (2)
        // ahead of BEBIDAS (1).
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES"
                " (1, 1, 'BEBIDAS'), (1, 2, 'ALIMENTOS')"_s);
        produto(1, u"AGUA"_s, 1);
        produto(2, u"ARROZ"_s, 2);
        produto(3, u"FEIJAO"_s, 2);
        // Base year 2023: products 1 and 2 (3 only in a cancelled order and a cancelled item).
        compra(1, dia(10, 5).addYears(-1), {{1, 2, 10}});
        // Product 1 is bought again in June at 12 / 3 = 4 each, after May's 10 / 2 = 5, so
        // quantity, price and date all tell which purchase was taken.
        compra(2, dia(20, 6).addYears(-1), {{1, 3, 12}, {2, 1, 30}});
        compra(3, dia(21, 6).addYears(-1), {{3, 1, 5}}, u"C"_s);
        // Added directly as item 3, following the two that compra() numbered 1 and 2, so that the
        // next statement can cancel this item while the order itself stays valid.
        item(2, 3, 3, 1, 5);
        db.exec(u"UPDATE PV_PED_ITEM SET CANCELADO = 'S' WHERE COD_PED = 2 AND ITEM = 3"_s);
    }
    // total is the amount of the whole line; the unit price the tests expect is total divided by
    // qtd.
    struct Item {
        int produto;
        double qtd;
        double total;
    };
    // Creates the order with no items of its own (itens = 0) and then numbers the given ones from
    // 1. The order has to be written with zero items, or those the fixture adds would mix with
    // these.
    void compra(int codigo, const QDateTime &data, const QList<Item> &itens,
                const QString &situacao = u"F"_s)
    {
        pedido({.codigo = codigo, .data = data, .situacao = situacao, .itens = 0});
        int n = 0;
        for (const Item &i : itens)
            item(codigo, ++n, i.produto, i.qtd, i.total);
        // Makes the requested quantity one more than the invoiced one on every line, so a query
        // that swapped the two columns would be noticed.
        db.exec(u"UPDATE PV_PED_ITEM SET QTD_SOLIC = QTD + 1 WHERE COD_PED = ?"_s, {codigo});
    }
    SP_ERP_CONSPOSITIV_CLIENTEPRODUTO_Args args() const
    {
        return {.PANO_BASE = 2023, .PDAT_INI = QDate(2024, 3, 1), .PDAT_FIM = QDate(2024, 3, 31),
                .PCOD_CLI = 10, .PCOD_EMP = 1};
    }
};

} // namespace

TEST_F(Positivacao, TheBaseYearsProductsAgainstTheFirstSixPurchasesOfThePeriod)
{
    // Seven purchase days in March; two orders on the 2nd make one purchase.
    compra(10, dia(2, 3, QTime(9, 0)), {{1, 4, 20}});
    // Same day as order 10 but another hour: purchases are grouped by date, not by order or time.
    // Product 3 is bought here without being in the base year.
    compra(11, dia(2, 3, QTime(15, 0)), {{1, 2, 11}, {3, 1, 7}});
    for (int d = 3; d <= 8; ++d)
        compra(10 + d, dia(d), {{2, 1, 25}});
    compra(20, dia(9), {{1, 1, 1}}, u"C"_s); // cancelled: no purchase
    // Another customer's order on the 10th and, below, company 2's on the 11th: either one would
    // show up as an eighth purchase date if its filter were missing.
    pedido({.codigo = 21, .data = dia(10), .cliente = 11});
    db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, DATA, SITUACAO) VALUES"
            " (2, 99, 10, ?, 'F')"_s,
            {dia(11)});
    db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD) VALUES"
            " (2, 99, 1, '1', 9)"_s);

    const db::RowSet r = SP_ERP_CONSPOSITIV_CLIENTEPRODUTO(db, args());
    ASSERT_EQ(r.size(), 2) << "products 1 and 2 of 2023; 3 was bought only in March";
    EXPECT_EQ(r.value(0, u"COD_PROD"_s).toInt(), 1);
    EXPECT_EQ(r.value(0, u"DESCRICAO"_s).toString(), u"AGUA"_s);
    // Orders 10 and 11 together: 4 + 2 = 6 invoiced, 5 + 3 = 8 requested and 20 + 11 = 31 in
    // value. The unit price is 31 / 6 = 5.1667, rounded to 5.17.
    EXPECT_DOUBLE_EQ(r.value(0, u"DADOS1_QTD_FAT"_s).toDouble(), 6);
    EXPECT_DOUBLE_EQ(r.value(0, u"DADOS1_QTD_SOL"_s).toDouble(), 8);
    EXPECT_DOUBLE_EQ(r.value(0, u"DADOS1_VLR_TOT"_s).toDouble(), 31);
    EXPECT_DOUBLE_EQ(r.value(0, u"DADOS1_VLR_UNIT"_s).toDouble(), 5.17);
    EXPECT_EQ(r.value(0, u"DADOS1_STATUS"_s).toString(), u"S"_s);
    // Product 1 was not bought on 3 March: the status is N and the unit price is 0, with no
    // division by a zero quantity.
    EXPECT_EQ(r.value(0, u"DADOS2_STATUS"_s).toString(), u"N"_s);
    EXPECT_DOUBLE_EQ(r.value(0, u"DADOS2_VLR_UNIT"_s).toDouble(), 0);
    EXPECT_EQ(r.value(1, u"DADOS6_STATUS"_s).toString(), u"S"_s);
    // Purchase k falls on day k + 1, from 2 March for the first to 7 March for the sixth. The
    // dates are read from product 2's row, which has no purchase on the 2nd, so the header does
    // not depend on the product.
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(r.value(1, u"DADOS%1_HEADER"_s.arg(k)).toDate(), QDate(2024, 3, k + 1));
    // Code and description, then six columns for each of six purchases: header, invoiced and
    // requested quantity, total, unit price and status, 38 in all.
    EXPECT_EQ(r.columns.size(), 2 + 6 * 6);
    EXPECT_EQ(r.columnIndex(u"DADOS7_QTD_FAT"_s), -1) << "the seventh purchase is not shown";

    // The list of dates is not cut at six: it also numbers the seventh purchase, on 8 March.
    const db::RowSet datas = SP_ERP_CONSDATASPOSITIV_CLIENTEPRODUTO(db, args());
    ASSERT_EQ(datas.size(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(datas.value(i, u"NUM_DADOS"_s).toInt(), i + 1);
        EXPECT_EQ(datas.value(i, u"DATA_DADOS"_s).toDate(), QDate(2024, 3, i + 2));
    }
    // Product 1 is in both orders of the day but counts once, and product 3 counts although it has
    // no row in the product list.
    EXPECT_EQ(datas.value(0, u"QTDE_DADOS"_s).toInt(), 2) << "products 1 and 3, each once";
    EXPECT_EQ(datas.value(1, u"QTDE_DADOS"_s).toInt(), 1);
}

TEST_F(Positivacao, FewerPurchasesLeaveTheLaterColumnsEmpty)
{
    // A single purchase of two units for 50, so the unit price is 25 and columns 2 to 6 have
    // nothing to show.
    compra(10, dia(5), {{2, 2, 50}});
    const db::RowSet r = SP_ERP_CONSPOSITIV_CLIENTEPRODUTO(db, args());
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.value(1, u"DADOS1_HEADER"_s).toDate(), QDate(2024, 3, 5));
    EXPECT_DOUBLE_EQ(r.value(1, u"DADOS1_VLR_UNIT"_s).toDouble(), 25);
    // The columns still exist when there is no such purchase; the missing date comes as null.
    EXPECT_TRUE(r.value(1, u"DADOS2_HEADER"_s).isNull());
    // Product 1 was not bought in the period but keeps its row, because the base year decides the
    // list.
    EXPECT_EQ(r.value(0, u"DADOS1_STATUS"_s).toString(), u"N"_s);
    auto outra = args();
    outra.PCOD_EMP = 2;
    EXPECT_TRUE(SP_ERP_CONSPOSITIV_CLIENTEPRODUTO(db, outra).isEmpty());
    EXPECT_TRUE(SP_ERP_CONSDATASPOSITIV_CLIENTEPRODUTO(db, outra).isEmpty());
}

TEST_F(Positivacao, TheColumnedLayoutTakesEachProductsLatestPurchaseByClass)
{
    // The arguments after the database are customer, base year and company.
    const db::RowSet r = SP_ERP_POSITIVACAO_CLIENTE_COLUNADO(db, 10, 2023, 1);
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.value(0, u"CLASSE"_s).toString(), u"ALIMENTOS"_s);
    EXPECT_EQ(r.value(0, u"COD_PROD"_s).toString(), u"2"_s);
    EXPECT_EQ(r.value(1, u"DESCRICAO"_s).toString(), u"AGUA"_s);
    EXPECT_DOUBLE_EQ(r.value(1, u"QTD"_s).toDouble(), 3) << "the June purchase, not May's";
    EXPECT_DOUBLE_EQ(r.value(1, u"VR_UNIT"_s).toDouble(), 4);
    EXPECT_EQ(r.value(1, u"DATA"_s).toDate(), QDate(2023, 6, 20));
    EXPECT_TRUE(SP_ERP_POSITIVACAO_CLIENTE_COLUNADO(db, 10, 2023, 2).isEmpty());

    // The period and base year are passed as ready text and drawn as given; the quantity and date
    // looked for below come from product 1's June purchase.
    const QString dump = report::dumpPages(DesenhaPositivacaoColunado(
        ConsultaClientePositivacao(db, 10, 1), r, {u"01/03/24"_s, u"31/03/24"_s, u"2023"_s}));
    EXPECT_TRUE(dump.contains(u"text Ano Base: 2023\n"_s)) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"text 3,000\n"_s));
    EXPECT_TRUE(dump.contains(u"text 20/06/23\n"_s));
    EXPECT_TRUE(dump.contains(u"text Página: 1 de 1\n"_s));
}

TEST_F(Positivacao, TheCustomersSheetReadsItsCompanysRegisters)
{
    // Company 2 uses the same activity code under another name, so a lookup by code alone could
    // return OUTRA.
    db.exec(u"INSERT INTO TATIVIDADES (COD_EMP, COD_ATIV, DESCRICAO) VALUES (1, 4, 'MERCADO'),"
            " (2, 4, 'OUTRA')"_s);
    db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES (1, 8, 'LAGES')"_s);
    db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 3, '30 DIAS')"_s);
    db.exec(u"UPDATE TCLIENTES SET ATIVIDADE = 4, CIDADE = 8, VENDEDOR = 7, CPG = 3,"
            " TELEFONES = '4933330000' WHERE COD_CLI = 10"_s);
    const db::RowSet c = ConsultaClientePositivacao(db, 10, 1);
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c.value(0, u"SEGMENTO"_s).toString(), u"MERCADO"_s);
    EXPECT_EQ(c.value(0, u"CIDADE"_s).toString(), u"LAGES"_s);
    EXPECT_EQ(c.value(0, u"VENDEDOR"_s).toString(), u"BRUNO"_s);
    EXPECT_EQ(c.value(0, u"CPG"_s).toString(), u"30 DIAS"_s);
    EXPECT_TRUE(ConsultaClientePositivacao(db, 10, 2).isEmpty());

    compra(10, dia(5), {{2, 2, 50}});
    // The sheet is drawn from three results: the customer, the products and the purchase dates.
    // The last two must come from the same args(), so that the columns and their dates agree. This
    // layout is given no base year text.
    const QString dump = report::dumpPages(DesenhaPositivacaoPadrao(
        c, SP_ERP_CONSPOSITIV_CLIENTEPRODUTO(db, args()),
        SP_ERP_CONSDATASPOSITIV_CLIENTEPRODUTO(db, args()), {u"01/03/24"_s, u"31/03/24"_s, {}}));
    EXPECT_TRUE(dump.contains(u"text 10 - ALFA\n"_s)) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"text Segmento: MERCADO\n"_s));
    EXPECT_TRUE(dump.contains(u"text Período: 01/03/24 até 31/03/24\n"_s));
    EXPECT_TRUE(dump.contains(u"text 05/03/2024\n"_s));
    // Quantities have four decimals here, against three in the columned layout.
    EXPECT_TRUE(dump.contains(u"text 2,0000\n"_s));
    EXPECT_TRUE(dump.contains(u"text 25,00\n"_s));
}
