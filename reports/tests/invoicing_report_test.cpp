/*
 * Orders written through the shared fixture are read by ConsultaFaturamento, grouped by the chosen
 * TipoFaturamento, and DesenhaFaturamento turns the rows into pages whose text dump is then
 * searched. The fixture struct adds no orders itself, so each test creates its own or leaves the
 * period empty. One test stays with the rows and checks which orders count by payment date; the
 * others follow them onto the page, through a page break and an empty period.
 */
#include "framework/report/page_dump.h"
#include "reports/invoicing_report.h"
#include "reports/tests/vendas_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace tarvo::reports::testing;
using namespace Qt::StringLiterals;

namespace {

struct RelFaturamento : ::testing::Test, VendasFixture {
    // Branch and seller keep their defaults, which filter nothing.
    ParametrosRelFaturamento parametros(TipoFaturamento tipo) const
    {
        ParametrosRelFaturamento p;
        p.COD_EMP = 1;
        p.dtIni = QDate(2024, 3, 1);
        p.dtFim = QDate(2024, 3, 31);
        p.tipo = tipo;
        return p;
    }
    // The title takes its dates from here, not from the query, so they have to match the period in
    // parametros.
    const CabecalhoFaturamento cab{u"000-TODAS"_s, u"DISTRIBUIDORA"_s, QDate(2024, 3, 1),
                                   QDate(2024, 3, 31)};
};

} // namespace

TEST_F(RelFaturamento, CancelledAndNoSaleOrdersNeverCount)
{
    pedido({.codigo = 1, .data = dia(1), .valor = 10, .pago = dia(2)});
    pedido({.codigo = 2, .data = dia(1), .valor = 20, .situacao = u"C"_s, .pago = dia(2)});
    pedido({.codigo = 3, .data = dia(1), .valor = 40, .pago = dia(2),
            .autorizacao = u"SEMGERVDA"_s});
    // An authorisation other than SEMGERVDA does not exclude the order, and a payment at 18:00
    // still belongs to the last day.
    pedido({.codigo = 4, .data = dia(1), .valor = 80, .pago = dia(31, 3, QTime(18, 0)),
            .autorizacao = u"123"_s});
    pedido({.codigo = 5, .data = dia(1), .valor = 160, .vendedor = 12, .pago = dia(1, 4)});
    pedido({.codigo = 6, .data = dia(1), .valor = 320, .vendedor = 12, .filial = 2,
            .pago = dia(3)});
    // Without a payment date the order is in no period.
    pedido({.codigo = 7, .data = dia(1), .valor = 640});
    struct Caso {
        int filial;
        int vendedor;
        QList<int> pedidos;
    };
    for (const Caso &c : QList<Caso>{{0, 0, {1, 4, 6}}, {1, 0, {1, 4}}, {0, 12, {6}}}) {
        ParametrosRelFaturamento p = parametros(TipoFaturamento::Pedido);
        p.COD_DIV = c.filial;
        p.COD_VEND = c.vendedor;
        const db::RowSet rows = ConsultaFaturamento(db, p);
        QList<int> codigos;
        for (qsizetype i = 0; i < rows.size(); ++i)
            codigos << rows.value(i, u"COD_PED"_s).toInt();
        EXPECT_EQ(codigos, c.pedidos);
    }
    const db::RowSet vendedores = ConsultaFaturamento(db, parametros(TipoFaturamento::Vendedor));
    ASSERT_EQ(vendedores.size(), 2);
    EXPECT_EQ(vendedores.value(0, u"NOME"_s).toString(), u"ANA"_s);
    // Each value is double the one before, so a sum identifies its orders: 90 can only be 10 + 80,
    // orders 1 and 4.
    EXPECT_DOUBLE_EQ(vendedores.value(0, u"VR"_s).toDouble(), 90.0);
}

TEST_F(RelFaturamento, FiftyFourOrdersFillAPageOfFiftyThreeAndOneOfOne)
{
    // One order more than a page holds, which forces a second page with a single row.
    for (int i = 1; i <= 54; ++i)
        pedido({.codigo = i, .data = dia(1), .valor = 1, .pago = dia(2)});
    const report::Document doc = DesenhaFaturamento(
        TipoFaturamento::Pedido, ConsultaFaturamento(db, parametros(TipoFaturamento::Pedido)),
        cab);
    ASSERT_EQ(doc.pages.size(), 2u);
    const QString dump = report::dumpPages(doc);
    // A dump line gives page, x, y and text. Row 53 at 285 and row 54 back at 25 fit rows 5 apart:
    // 25 + 52 × 5 = 285.
    EXPECT_TRUE(dump.contains(u"1 0.0 285.0 text 53"_s)) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"2 0.0 25.0 text 54"_s));
    EXPECT_TRUE(dump.contains(u"2 60.0 10.0 text Faturamento - De 01/03/24 até 31/03/24"_s));
    // The closing line follows the last row on page 2 but totals both pages.
    EXPECT_TRUE(dump.contains(u"2 40.0 35.0 text Total de Registros 54       Valor Total 54,00"_s));
}

TEST_F(RelFaturamento, AnEmptyPeriodDrawsOnlyTheClosingLineButSellersKeepTheirHeader)
{
    const db::RowSet vazio = ConsultaFaturamento(db, parametros(TipoFaturamento::Cliente));
    // The comparison covers the whole dump, so a title or column heading drawn for no rows would
    // fail it. The line moves up to 10, where the title otherwise stands.
    EXPECT_EQ(report::dumpPages(DesenhaFaturamento(TipoFaturamento::Cliente, vazio, cab)).trimmed(),
              u"1 40.0 10.0 text Total de Registros 0       Valor Total 0,00"_s);
    const QString vendedores = report::dumpPages(DesenhaFaturamento(
        TipoFaturamento::Vendedor, ConsultaFaturamento(db, parametros(TipoFaturamento::Vendedor)),
        cab));
    EXPECT_TRUE(vendedores.contains(u"1 80.0 10.0 text Faturamento Por Vendedor - De "_s));
    // Below the seller title at 10, the closing line sits at 30, so the header keeps its space
    // without any rows.
    EXPECT_TRUE(vendedores.contains(u"1 40.0 30.0 text Total de Registros 0"_s));
}
