// The linked-products and handheld-orders windows: their menu rows, the basket list following
// the customer, the value total shown with the detailed values hidden, and a failing run said
// in one message.
#include "framework/app/app_schema.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "pricing/pricing_schema.h"
#include "reports/tests/vendas_fixture.h"
#include "reports/ui/frm_pedidos_pda_por_vendedor.h"
#include "reports/ui/rpt_prod_vinc_cli.h"
#include "reports/ui/tests/foto_pagina.h"
#include "reports/ui/tests/janela_pela_linha.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// Customer 10 is linked to two baskets: 500 with 2 of ARROZ at 5, worth 10, and 501 with 3 of
// SABAO at 2, worth 6. Component and basket values are chosen so that 10,00 tells whether detailed
// values are printed.
struct TelaCestas : ::testing::Test, reports::testing::VendasFixture {
    tarvo::testing::ScriptedMessages boxes;
    QList<report::Document> docs;

    // Extends the usual schemas with pricing, as the basket components and customer links are
    // inserted right here.
    TelaCestas()
        : VendasFixture({app::registerAppSchema, commercial::registerCommercialSchema,
                         stock::registerStockSchema, sales::registerSalesSchema,
                         purchasing::registerPurchasingSchema, pricing::registerPricingSchema,
                         reports::registerReportsSchema})
    {
        report::setPreviewHook([this](const report::Document &d, const QString &) { docs << d; });
        produto(1, u"ARROZ"_s, 1);
        produto(3, u"SABAO"_s, 1);
        produto(500, u"CESTA BASICA"_s, 1);
        produto(501, u"CESTA LIMPEZA"_s, 1);
        db.exec(u"INSERT INTO CE_ARVOREPRODUTOS (COD_EMP, COD_PROD, COD_COMPONENTE,"
                " QTD_COMPONENTE, VR_VENDA) VALUES (1, 500, 1, 2, 5), (1, 501, 3, 3, 2)"_s);
        db.exec(u"INSERT INTO VD_CLIENTEXPRODUTO (COD_EMP, COD_CLI, COD_PROD) VALUES"
                " (1, 10, 500), (1, 10, 501)"_s);
    }
    // Removes the global hook before the docs it writes to are gone.
    ~TelaCestas() override { report::setPreviewHook({}); }
};

} // namespace

TEST_F(TelaCestas, TheBasketFollowsTheCustomerAndTheValueTotalAlwaysPrints)
{
    {
        // The inner block destroys the window created through the menu before the one under test
        // is built.
        const auto criada = reports::testing::CriadaPelaLinha(db, u"Prod. Vinc. Cliente"_s);
        EXPECT_NE(qobject_cast<TrptProdVincCli *>(criada.get()), nullptr);
    }
    TrptProdVincCli w(db);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), u" :: Relatório Prod. Vinc. Cliente ::"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"TrptProdVincCli"_s);
    // The box lists one customer, though the fixture has more: customer 10 is the one with linked
    // baskets.
    ASSERT_EQ(w.dblckCliente->count(), 1);
    EXPECT_FALSE(w.actImprimirExecute()) << "no customer: nothing happens";
    EXPECT_TRUE(docs.isEmpty());

    w.dblckCliente->setCurrentIndex(0);
    // Selecting by code does not leave the box, so the exit handler is called by hand; it is what
    // loads the customer's baskets.
    w.dblckClienteExit();
    ASSERT_EQ(w.dblckCesta->count(), 2);
    // The second basket, 501; the dump must then leave 500 out.
    w.dblckCesta->setCurrentIndex(1);
    ASSERT_TRUE(w.actImprimirExecute());
    QString dump = report::dumpPages(docs.last());
    EXPECT_TRUE(dump.contains(u"text 501  CESTA LIMPEZA\n"_s)) << dump.toStdString();
    EXPECT_FALSE(dump.contains(u"text 500  CESTA BASICA\n"_s));

    // Entering the customer box drops the basket: every basket again.
    QFocusEvent entra(QEvent::FocusIn);
    // sendEvent delivers at once and does not take ownership, so an event on the stack is fine
    // here; postEvent would need one on the heap.
    QApplication::sendEvent(w.dblckCliente, &entra);
    EXPECT_EQ(w.dblckCesta->currentIndex(), -1);
    ASSERT_TRUE(w.actImprimirExecute());
    // docs keeps the earlier report too, so the latest is taken from the end.
    dump = report::dumpPages(docs.last());
    EXPECT_TRUE(dump.contains(u"text 500  CESTA BASICA\n"_s)) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"text 501  CESTA LIMPEZA\n"_s));
    EXPECT_TRUE(dump.contains(u"text Cliente: ALFA\n"_s));
    EXPECT_TRUE(dump.contains(u"text 10,00\n"_s)) << "the basket's value total";
    // Basket 500 has a single component worth 2 x 5 = 10, the same as its total. Printing the
    // detailed values would make the text appear twice.
    EXPECT_EQ(dump.count(u"text 10,00\n"_s), 1) << "the detailed value hidden";
    // Also covers the first attempt: printing without a customer is refused without a message.
    EXPECT_TRUE(boxes.empty());
    reports::testing::fotoPagina(docs.last(), u"TrptProdVincCli-pagina"_s);
}

TEST_F(TelaCestas, HandheldOrdersPrintAndAFailingRunIsSaidOnce)
{
    {
        const auto criada = reports::testing::CriadaPelaLinha(db, u"Pedidos PDA Por Vendedor"_s);
        EXPECT_NE(qobject_cast<TfrmPedidosPDA_Por_Vendedor *>(criada.get()), nullptr);
    }
    pedido({.codigo = 1, .data = dia(25)});
    // The report is about orders that carry a handheld's identifier, so the fixture's order is
    // given one.
    db.exec(u"UPDATE PV_PEDIDO SET ID_PDA = 'P1'"_s);
    TfrmPedidosPDA_Por_Vendedor w(db);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.cbbVendedor->currentText(), u"000-TODOS"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmPedidosPDA_Por_Vendedor"_s);
    w.wwdtpFim->setDate(QDate(2024, 3, 24));
    EXPECT_FALSE(w.actImprimirExecute());
    EXPECT_EQ(boxes.texts(), QStringList{u"A data inicial é maior que a final!"_s});
    // The same day at both ends is a valid period; the check refuses just an end before the start.
    w.wwdtpFim->setDate(QDate(2024, 3, 25));
    ASSERT_TRUE(w.actImprimirExecute()) << "equal dates";
    const QString dump = report::dumpPages(docs.last());
    EXPECT_TRUE(dump.contains(u"text ANA\n"_s)) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"text Total de Pedidos: 1\n"_s));
    reports::testing::fotoPagina(docs.last(), u"TfrmPedidosPDA_Por_Vendedor-pagina"_s);

    // A database that no longer answers the statement.
    db.exec(u"ALTER TABLE VD_VENDEDOR RENAME COLUMN NOME TO NOME_ANTIGO"_s);
    // The renamed column makes the report's statement fail inside the database, after the date
    // check has passed.
    EXPECT_FALSE(w.actImprimirExecute());
    // The first box is the earlier date refusal and the second belongs to this failure. Asserting
    // the size keeps the index 1 below within the list.
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].text, u"Não foi possível gerar o relatório! Tente novamente ou"
                                     " entre em contato com o suporte técnico."_s);
    EXPECT_EQ(boxes.shown()[1].icon, MessageIcon::Error);
    // No override cursor may remain after the failure, or the whole application would keep showing
    // it.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The failed run produced no document; the one held is from the good print.
    EXPECT_EQ(docs.size(), 1);
}
