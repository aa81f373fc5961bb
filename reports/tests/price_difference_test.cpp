// The sales versus price list difference: per product of the list, what one seller of one
// branch charged against the list for the same quantities, by delivery date.
#include "framework/report/page_dump.h"
#include "framework/testing/statement_plans.h"
#include "pricing/pricing_schema.h"
#include "reports/price_difference.h"
#include "reports/tests/vendas_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// Compares what a seller charged with what a price list would have charged for the same
// quantities, using orders written by venda and filters built by params. The list holds two of the
// three products, and the item's own list may differ from the list being compared, which separates
// the two modes of the query. The first test checks amounts, exclusions and the printed totals.
// The second records the statements of both modes and looks for whole reads of big tables in their
// plans.
struct DiferencaVendaLista : ::testing::Test, reports::testing::VendasFixture {
    DiferencaVendaLista()
        : VendasFixture({app::registerAppSchema, commercial::registerCommercialSchema,
                         stock::registerStockSchema, pricing::registerPricingSchema,
                         sales::registerSalesSchema, purchasing::registerPurchasingSchema,
                         reports::registerReportsSchema})
    {
        produto(1, u"AGUA"_s, 1);
        produto(2, u"ARROZ"_s, 1);
        produto(3, u"SAL"_s, 1); // not on list 01
        // AGUA costs 2.5 on list 01 and 1 on list 02, so a comparison that took the price from the
        // wrong list would change the expected amounts.
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA) VALUES"
                " (1, '01', 1, 2.5), (1, '01', 2, 10), (1, '02', 1, 1)"_s);
    }
    // An order of seller 5, branch 1, delivered on `entrega`, with (product, qty, unit, list).
    struct Item {
        int produto;
        double qtd;
        double unit;
        QString lista;
    };
    // The order date stays at 1 March, before the period of params, so an order can enter the
    // result only through its delivery date.
    void venda(int codigo, const QDateTime &entrega, const QList<Item> &itens,
               const QString &situacao = u"F"_s, const QString &autorizacao = {})
    {
        pedido({.codigo = codigo, .data = dia(1), .situacao = situacao, .itens = 0,
                .entrega = entrega, .autorizacao = autorizacao});
        int n = 0;
        for (const Item &i : itens) {
            // Items are numbered from 1 within the order. The update that follows finds the row by
            // that same number, so it has to come after the insert.
            item(codigo, ++n, i.produto, i.qtd, i.qtd * i.unit);
            db.exec(u"UPDATE PV_PED_ITEM SET VR_UNIT = ?, COD_LSTPRC = ? WHERE COD_PED = ? AND"
                    " ITEM = ?"_s,
                    {i.unit, i.lista, codigo, n});
        }
    }
    // With noItem true, just the items whose own COD_LSTPRC is the list asked are counted; with
    // false, an item sold on another list is still compared with this one.
    ParametrosDiferencaVendaLista params(bool noItem = false) const
    {
        return {.COD_EMP = 1, .COD_DIV = 1, .COD_VEND = 5, .COD_LSTPRC = u"01"_s,
                .listaFaturadaNoItem = noItem, .dtIni = QDate(2024, 3, 10),
                .dtFim = QDate(2024, 3, 20)};
    }
};

} // namespace

TEST_F(DiferencaVendaLista, AboveTheListIsPositiveBelowNegativeAndOnlyCountedItemsEnter)
{
    venda(1, dia(10, 3, QTime(17, 0)), {{1, 4, 3, u"01"_s}, {2, 1, 8, u"02"_s}, {3, 1, 9, u"01"_s}});
    // Delivered at 23:00 on the last day and still counted, so the end date has to cover the whole
    // day and not stop at midnight.
    venda(2, dia(20, 3, QTime(23, 0)), {{1, 2, 2.5, u"02"_s}});
    // This order and the next three are each left out for a different reason: cancelled order,
    // 'SEMGERVDA' authorisation, late delivery, cancelled item. Their 100 units would swamp the
    // expected 6 if one of them got in.
    venda(3, dia(15), {{1, 100, 1, u"01"_s}}, u"C"_s);
    venda(4, dia(15), {{1, 100, 1, u"01"_s}}, u"F"_s, u"SEMGERVDA"_s);
    venda(5, dia(21), {{1, 100, 1, u"01"_s}}); // delivered after the period
    venda(6, dia(15), {{1, 100, 1, u"01"_s}});
    db.exec(u"UPDATE PV_PED_ITEM SET CANCELADO = 'S' WHERE COD_PED = 6"_s);

    const db::RowSet r = ConsultaDiferencaVendaLista(db, params());
    ASSERT_EQ(r.size(), 2) << "SAL is not on the list";
    EXPECT_EQ(r.value(0, u"COD_PROD_EXIBE"_s).toString(), u"1"_s);
    EXPECT_EQ(r.value(0, u"DESCRICAO"_s).toString(), u"AGUA"_s);
    // AGUA sold 4 at 3 and 2 at 2.5: quantity 6, charged 12 + 5 = 17, list 6 × 2.5 = 15,
    // difference 2.
    EXPECT_DOUBLE_EQ(r.value(0, u"QTD"_s).toDouble(), 6);
    EXPECT_DOUBLE_EQ(r.value(0, u"VR_PRATICADO"_s).toDouble(), 17);
    EXPECT_DOUBLE_EQ(r.value(0, u"VR_LISTA"_s).toDouble(), 15);
    EXPECT_DOUBLE_EQ(r.value(0, u"VR_DIFERENCA"_s).toDouble(), 2) << "sold above the list";
    // ARROZ sold 1 at 8 against a list price of 10.
    EXPECT_DOUBLE_EQ(r.value(1, u"VR_DIFERENCA"_s).toDouble(), -2) << "sold below the list";

    // Order 2's AGUA and order 1's ARROZ were sold on list 02 and drop out. What remains is 4
    // AGUA, 12 charged against 10.
    const db::RowSet noItem = ConsultaDiferencaVendaLista(db, params(true));
    ASSERT_EQ(noItem.size(), 1) << "only the items sold on list 01";
    EXPECT_DOUBLE_EQ(noItem.value(0, u"QTD"_s).toDouble(), 4);
    EXPECT_DOUBLE_EQ(noItem.value(0, u"VR_DIFERENCA"_s).toDouble(), 2);

    auto outra = params();
    outra.COD_VEND = 7;
    EXPECT_TRUE(ConsultaDiferencaVendaLista(db, outra).isEmpty());
    outra = params();
    outra.COD_DIV = 2;
    EXPECT_TRUE(ConsultaDiferencaVendaLista(db, outra).isEmpty());

    // Charged amounts total 17 + 8 = 25, and the differences 2 and -2 cancel out to 0,00.
    const QString dump = report::dumpPages(DesenhaDiferencaVendaLista(
        r, {u"Vendedor: ANA"_s, u"Lista: LISTA 01"_s, u"Período: 10/03/2024 a 20/03/2024"_s}));
    EXPECT_TRUE(dump.contains(u"text Relatório: Diferença Venda x Lista de Preço\n"_s));
    EXPECT_TRUE(dump.contains(u"text 6,000\n"_s)) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"text -2,00\n"_s));
    EXPECT_TRUE(dump.contains(u"text 25,00\n"_s)) << "the practised total";
    EXPECT_TRUE(dump.contains(u"text 0,00\n"_s)) << "the differences' total";
}

// The period is read by the delivery-date index, then each order's items, product and list
// price by key, with or without the item's own list.
TEST_F(DiferencaVendaLista, ReadsThePeriodThroughAnIndex)
{
    // The day stays between 1 and 28, so the date is valid in February as well, while month and
    // product rotate to spread the rows.
    for (int i = 1; i <= 40; ++i)
        venda(i, dia(1 + i % 28, 1 + i % 12), {{1 + i % 3, 1, 2, u"01"_s}});
    db::StatementRecorder gravador;
    // Attached after the inserts and detached before the plans are examined, so the recorder holds
    // just the two queries, one per mode.
    db.setStatementRecorder(&gravador);
    for (const bool noItem : {false, true})
        ConsultaDiferencaVendaLista(db, params(noItem));
    db.setStatementRecorder(nullptr);
    EXPECT_EQ(gravador.statements().size(), 2u);
    // ADD_FAILURE does not stop the test, so one run reports every offending scan.
    for (const tarvo::testing::PlanScan &s :
         tarvo::testing::ScansOfBigTables(db, gravador.statements()))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                      << s.planLine.toStdString() << ")";
}
