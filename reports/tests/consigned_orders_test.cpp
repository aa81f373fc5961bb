// The consigned orders report: only orders of a consigning movement type, their origin order,
// the returned state by the settlement, the customer and date filters, and the page count.
#include "framework/report/page_dump.h"
#include "reports/consigned_orders.h"
#include "reports/tests/vendas_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// The fixture sets up a movement type flagged as consigning and four orders around it: a plain
// sale, two live consigned orders and a cancelled one. The query tests read them through pedidos,
// which reduces the result to order numbers, and the page test adds many more through consignado
// before drawing. Orders 2 and 3 differ in customer, delivery, origin and settlement, so each
// filter can separate them.
struct Consignados : ::testing::Test, reports::testing::VendasFixture {
    Consignados()
    {
        produto(1, u"AGUA"_s, 1);
        // CONSIGNACAO = 'S' on type 9 is what brings its orders into the report; sale 1 has
        // another type and stays out.
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, DESCRICAO, TIPO, ATIVO,"
                " CONSIGNACAO) VALUES (1, 9, 'CONSIG', 'CONSIGNACAO', 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES (1, 8, 'LAGES', 'SC')"_s);
        // Without a WHERE the address goes to all customers of the fixture, so both ALFA and BETA
        // show LAGES.
        db.exec(u"UPDATE TCLIENTES SET CIDADE = 8, ENDERECO = 'RUA A', NUMERO = '10'"_s);
        // Order 1 a sale; 2 consigned from it, settled; 3 consigned to BETA, not settled;
        // 4 consigned and cancelled.
        pedido({.codigo = 1, .data = dia(1), .valor = 10, .itens = 0, .entrega = dia(2)});
        consignado(2, 10, dia(5), dia(20));
        db.exec(u"UPDATE PV_PEDIDO SET COD_PED_ORIGEM = 1 WHERE COD_PED = 2"_s);
        db.exec(u"INSERT INTO VD_PEDIDO_CONSIG_BAIXA (COD_EMP, COD_PED, COD_DIV, BAIXADO) VALUES"
                " (1, 2, 1, 'S')"_s);
        consignado(3, 11, dia(6), dia(28));
        consignado(4, 10, dia(6), dia(28), u"C"_s);
    }
    // The order gets itens = 0 and two lines written here: 3 units for 30, and 1 unit for 10 that
    // is then cancelled. A report that read cancelled lines would list the order twice or show a
    // quantity other than 3.
    void consignado(int codigo, int cliente, const QDateTime &data, const QDateTime &entrega,
                    const QString &situacao = u"A"_s)
    {
        pedido({.codigo = codigo, .data = data, .valor = 30, .cliente = cliente, .tipoMovto = 9,
                .situacao = situacao, .itens = 0, .entrega = entrega});
        item(codigo, 1, 1, 3, 30);
        item(codigo, 2, 1, 1, 10);
        db.exec(u"UPDATE PV_PED_ITEM SET VR_UNIT = 10, CANCELADO = CASE ITEM WHEN 2 THEN 'S'"
                " ELSE 'N' END WHERE COD_PED = ?"_s,
                {codigo});
    }
    // One number is kept for each row returned, so a doubled row fails the comparison just as a
    // missing one does.
    QList<int> pedidos(const PRC_VD_REL_CONSIGNADO_Args &a)
    {
        const db::RowSet r = PRC_VD_REL_CONSIGNADO(db, a);
        QList<int> out;
        for (qsizetype i = 0; i < r.size(); ++i)
            out << r.value(i, u"COD_PED_RETORNO"_s).toInt();
        return out;
    }
};

} // namespace

TEST_F(Consignados, TheConsignedItemsByReturnStateCustomerAndDate)
{
    const QDate ini(2024, 3, 1), fim(2024, 3, 31);
    struct Caso {
        const char *nome;
        PRC_VD_REL_CONSIGNADO_Args args;
        QList<int> esperados;
    };
    // An empty PDEVOLVIDO takes both states. The case up to the 25th separates the two dates:
    // orders 2 and 3 were placed on the 5th and 6th, but their deliveries are on the 20th and
    // 28th, so only order 2 remains. Order 4 is cancelled and appears in no case.
    const QList<Caso> casos{
        {"both: empty", {.PCOD_EMP = 1, .PDT_INI = ini, .PDT_FIM = fim}, {2, 3}},
        {"returned", {.PCOD_EMP = 1, .PDT_INI = ini, .PDT_FIM = fim, .PDEVOLVIDO = u"S"_s}, {2}},
        {"not returned",
         {.PCOD_EMP = 1, .PDT_INI = ini, .PDT_FIM = fim, .PDEVOLVIDO = u"N"_s},
         {3}},
        {"one customer",
         {.PCOD_EMP = 1, .PDT_INI = ini, .PDT_FIM = fim, .PCOD_CLIENTE = 11},
         {3}},
        {"by delivery to the 25th",
         {.PCOD_EMP = 1, .PDT_INI = ini, .PDT_FIM = QDate(2024, 3, 25), .PTIPO_DATA = 0},
         {2}},
        {"branch 2", {.PCOD_EMP = 1, .PDT_INI = ini, .PDT_FIM = fim, .PCOD_DIV = 2}, {}},
        {"another company", {.PCOD_EMP = 2, .PDT_INI = ini, .PDT_FIM = fim}, {}}};
    for (const Caso &c : casos)
        EXPECT_EQ(pedidos(c.args), c.esperados) << c.nome;

    const db::RowSet r = PRC_VD_REL_CONSIGNADO(db, {.PCOD_EMP = 1, .PDT_INI = ini, .PDT_FIM = fim});
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.value(0, u"NOME_FANTASIA"_s).toString(), u"ALFA"_s);
    EXPECT_EQ(r.value(0, u"COD_PED_ORIGINAL"_s).toInt(), 1);
    // The original's date is its delivery, 2 March, not the 1st on which it was placed.
    EXPECT_EQ(r.value(0, u"DATA_PED_ORIGINAL"_s).toDate(), QDate(2024, 3, 2));
    EXPECT_EQ(r.value(0, u"RETORNADO"_s).toString(), u"S"_s);
    EXPECT_EQ(r.value(1, u"COD_PED_ORIGINAL"_s).toInt(), 3) << "no origin: the order itself";
    EXPECT_EQ(r.value(1, u"RETORNADO"_s).toString(), u"N"_s);
    EXPECT_EQ(r.value(1, u"CIDADE"_s).toString(), u"LAGES"_s);
    EXPECT_EQ(r.value(1, u"UF"_s).toString(), u"SC"_s);
    // The cancelled line's 1 unit is not added to the 3.
    EXPECT_DOUBLE_EQ(r.value(1, u"QTD"_s).toDouble(), 3);
}

TEST_F(Consignados, EveryPageSaysItsNumberOfTheTotal)
{
    // Numbers 10 to 69 do not collide with the fixture's 1 to 4 and alternate between customers 10
    // and 11. Sixty more orders are meant to fill more than one page, which the assertion below
    // confirms before the numbering is checked.
    for (int i = 10; i < 70; ++i)
        consignado(i, 10 + i % 2, dia(7), dia(8));
    const db::RowSet r =
        PRC_VD_REL_CONSIGNADO(db, {.PCOD_EMP = 1, .PDT_INI = QDate(2024, 3, 1), .PDT_FIM = QDate(2024, 3, 31)});
    const report::Document doc = DesenhaConsignados(r);
    ASSERT_GE(doc.pages.size(), 2u);
    // The expected total is taken from the finished document, so page 1 must already show a count
    // that is known after the last page is laid out.
    const QString total = QString::number(doc.pages.size());
    const QString dump = report::dumpPages(doc);
    for (std::size_t p = 1; p <= doc.pages.size(); ++p)
        EXPECT_TRUE(dump.contains(u"text Página: %1 de %2\n"_s.arg(p).arg(total))) << p;
    EXPECT_TRUE(dump.contains(u"text Cliente: ALFA\n"_s));
    EXPECT_TRUE(dump.contains(u"text Vlr. Ped.: R$30,00\n"_s)) << dump.left(3000).toStdString();
    // These two lines belong to order 2: its origin is sale 1 and its return date is its own
    // delivery date.
    EXPECT_TRUE(dump.contains(u"text Cód. Ped. Original: 1\n"_s));
    EXPECT_TRUE(dump.contains(u"text Data Devolução Ped. Consignado: 20/03/2024\n"_s));
}
