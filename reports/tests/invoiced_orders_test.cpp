// Invoiced orders read from their view: which orders and items count, the filters and the
// total that takes each order once.
#include "reports/invoiced_orders.h"
#include "reports/tests/vendas_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace tarvo::reports::testing;
using namespace Qt::StringLiterals;

namespace {

struct PedidosFaturados : ::testing::Test, VendasFixture {
    PedidosFaturados()
    {
        produto(1, u"ARROZ"_s, 1);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 3, '30 DIAS')"_s);
        // Delivery falls in April although the order is from March, so this order leaves the list
        // when the period applies to deliveries.
        pedido({.codigo = 1, .data = dia(4), .valor = 100, .itens = 3, .entrega = dia(1, 4)});
        db.exec(u"UPDATE PV_PEDIDO SET COD_PAGTO = 3, NF = 777 WHERE COD_PED = 1"_s);
        // All three items receive a total of 60 while the order itself stays at 100, so a sum
        // taken from items could not pass for the order's value.
        db.exec(u"UPDATE PV_PED_ITEM SET UNID = 'FD', QTD_SOLIC = 2, QTD = 1.5, VR_UNIT = 40,"
                " VR_TOTAL = 60, COD_LSTPRC = 'L1' WHERE COD_PED = 1"_s);
        // Cancelling the middle item leaves 1/1 and 1/3, which shows that item numbers are kept
        // and not counted again.
        db.exec(u"UPDATE PV_PED_ITEM SET CANCELADO = 'S' WHERE COD_PED = 1 AND ITEM = 2"_s);
        // At 18:00 on the last day, this order is lost if the period stops at midnight on March
        // 31.
        pedido({.codigo = 2, .data = dia(31, 3, QTime(18, 0)), .valor = 50, .vendedor = 12,
                .tipoMovto = 2});
        // Orders 3 to 6 each fail a single condition: situation, branch, period or company.
        pedido({.codigo = 3, .data = dia(4), .valor = 1, .situacao = u"A"_s});
        pedido({.codigo = 4, .data = dia(4), .valor = 2, .filial = 2});
        pedido({.codigo = 5, .data = dia(1, 4), .valor = 4});
        pedido({.codigo = 6, .data = dia(4), .valor = 8, .empresa = 2});
        // Ordered in February and delivered in March, this is the reverse of order 1 and shows up
        // only in the delivery case.
        pedido({.codigo = 7, .data = dia(2, 2), .valor = 16, .entrega = dia(2, 3)});
    }
    static ParametrosPedidosFaturados parametros()
    {
        return {.COD_EMP = 1, .COD_DIV = 1, .dtIni = QDate(2024, 3, 1),
                .dtFim = QDate(2024, 3, 31)};
    }
    // Writes each row as order/item, in the order returned, so a missing item and a wrong sort
    // both change the list.
    static QStringList linhas(const db::RowSet &r)
    {
        QStringList out;
        for (qsizetype i = 0; i < r.size(); ++i)
            out << u"%1/%2"_s.arg(r.value(i, u"COD_PED"_s).toInt())
                       .arg(r.value(i, u"ITEM"_s).toInt());
        return out;
    }
};

} // namespace

TEST_F(PedidosFaturados, FinalisedOrdersOfTheBranchAndPeriodWithTheirLiveItems)
{
    struct Caso {
        const char *nome;
        int vendedor;
        int movto;
        int tipoData;
        QStringList esperado;
    };
    // A seller or movement type of 0 applies no filter, and tipoData 1 moves the period from the
    // order date to the delivery date.
    const QList<Caso> casos = {
        {"todos", 0, 0, 0, {u"1/1"_s, u"1/3"_s, u"2/1"_s}},
        {"vendedor 12", 12, 0, 0, {u"2/1"_s}},
        {"bonificação", 0, 2, 0, {u"2/1"_s}},
        {"entrega", 0, 0, 1, {u"7/1"_s}},
    };
    for (const Caso &c : casos) {
        ParametrosPedidosFaturados p = parametros();
        p.COD_VEND = c.vendedor;
        p.TIPO_MOVTO = c.movto;
        p.tipoData = c.tipoData;
        EXPECT_EQ(linhas(ConsultaPedidosFaturados(db, p)), c.esperado) << c.nome;
    }
    // Row 0 is item 1 of order 1. Its fields come from several tables, with the customer joined as
    // code and name.
    const db::RowSet r = ConsultaPedidosFaturados(db, parametros());
    EXPECT_EQ(r.value(0, u"CLIENTE"_s).toString(), u"10-ALFA"_s);
    EXPECT_EQ(r.value(0, u"CPG"_s).toString(), u"30 DIAS"_s);
    EXPECT_EQ(r.value(0, u"VENDEDOR"_s).toString(), u"ANA"_s);
    EXPECT_EQ(r.value(0, u"NF"_s).toInt(), 777);
    EXPECT_EQ(r.value(0, u"DESCRICAO"_s).toString(), u"ARROZ"_s);
    EXPECT_EQ(r.value(0, u"UNID"_s).toString(), u"FD"_s);
    EXPECT_DOUBLE_EQ(r.value(0, u"QTD_SOLIC"_s).toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(r.value(0, u"QTD"_s).toDouble(), 1.5);
    EXPECT_EQ(r.value(0, u"COD_LSTPRC"_s).toString(), u"L1"_s);
}

TEST_F(PedidosFaturados, AnOrderOfSeveralItemsCountsOnceInTheTotal)
{
    const db::RowSet r = ConsultaPedidosFaturados(db, parametros());
    ASSERT_EQ(r.size(), 3);
    EXPECT_DOUBLE_EQ(r.value(1, u"VR_PEDIDO"_s).toDouble(), 100.0) << "repeated on each item";
    // Order 1 fills two of the three rows, so adding up the rows would give 250. Taking each order
    // once gives 100 + 50 = 150.
    EXPECT_DOUBLE_EQ(TotalPedidosFaturados(r), 150.0);
    EXPECT_DOUBLE_EQ(TotalPedidosFaturados({}), 0.0);
}
