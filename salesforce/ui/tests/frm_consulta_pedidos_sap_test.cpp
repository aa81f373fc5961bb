// The SAP order query window: one filter group at a time, the order numbers' checks, the
// integration state passed as chosen, another header row showing its own items, and the
// window on a clerk's screen no smaller than its minimum.

#include "salesforce/ui/frm_consulta_pedidos_sap.h"

#include "framework/testing/layout_check.h"
#include "salesforce_ui_fixture.h"
#include "stock/stock_schema.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::salesforce;
using namespace Qt::StringLiterals;

namespace {

// Orders 10 and 11 of company 1 with product 7, order 10 integrated; seller 2 active.
struct Janela {
    // Declared first among the members, so the database is destroyed last, after the message
    // recorder and the window that use it.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    registerSalesforceSchema}};
    tarvo::testing::ScriptedMessages caixas;
    std::unique_ptr<TfrmConsultaPedidosSAP> w;

    // The window is built without arguments, so the connection and company 1 have to be in the
    // application context before it is created. The clock is set and the rows are inserted before
    // that too.
    Janela()
    {
        db::Database &db = t.db();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.setFixedClock(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 2, 'JOÃO', 'S'), (1, 3, 'INATIVO', 'N')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, COD_DIV_INTEGRACAO)"
                " VALUES (1, 1, 'MATRIZ', 'CD01')"_s);
        // Both orders are stamped 10:00, an hour later than the clock's 09:00 but on the same day.
        // The search by seller, run with the dates the window opens with, is expected to list
        // both.
        for (int ped : {10, 11})
            db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_VEND, COD_CLI, COD_DIV, DATA)"
                    " VALUES (1, ?, 2, 5, 1, ?)"_s,
                    {ped, QDateTime(QDate(2026, 3, 10), QTime(10, 0))});
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES (1, 7, 'ARROZ'),"
                " (1, 8, 'FEIJAO')"_s);
        // Order 10 gets one item and order 11 gets two, so the item count alone tells which header
        // row is being shown.
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT)"
                " VALUES (1, 10, 1, '7', 2, 10.5), (1, 11, 1, '8', 1, 3), (1, 11, 2, '7', 4, 9)"_s);
        // Only order 10 has a SAP number; its header row is expected to show "S" in column 1.
        db.exec(u"INSERT INTO PV_PED_ITEM_SAP (COD_EMP, COD_PED, COD_PROD, COD_PED_SAP) VALUES"
                " (1, 10, '7', '4500001'), (1, 11, '8', NULL), (1, 11, '7', NULL)"_s);
        w = std::make_unique<TfrmConsultaPedidosSAP>();
        w->show();
    }
    // The window goes before the context is cleared, and both go before the database member is
    // destroyed, so the window never outlives the connection it was given.
    ~Janela()
    {
        w.reset();
        db::TRyApplicationContext::ResetForTesting();
    }
    // Searches by order number the way a clerk would. The first number is typed because typing
    // copies it into the last field; the last is set afterwards or the copy would replace it. For
    // "11" and "10", typing leaves 11 in both, then setText makes the last one 10.
    void pedidos(const QString &ini, const QString &fim)
    {
        w->escolheTipo(TipoPesquisaSap::NumPedido);
        // keyClicks adds to whatever the field already holds, so a second call in the same test
        // needs it emptied first.
        w->edtNumPedIni->clear();
        QTest::keyClicks(w->edtNumPedIni, ini);
        w->edtNumPedFim->setText(fim);
        w->btnPesquisar->click();
    }
};

TEST(TfrmConsultaPedidosSAP, OneFilterGroupAtATimeAndTheWindowOnAClerksScreen)
{
    Janela j;
    EXPECT_EQ(j.w->windowTitle(), u":: Consulta Pedidos - Integração SAP ::"_s);
    EXPECT_EQ(j.w->tipoPesquisa(), TipoPesquisaSap::Vendedor);
    EXPECT_EQ(j.w->lckNomeVend[0]->count(), 1); // the active seller only
    EXPECT_EQ(j.w->dtpIni[0]->date(), QDate(2026, 3, 10));
    EXPECT_GE(j.w->minimumWidth(), 993);
    EXPECT_GE(j.w->minimumHeight(), 576);
    j.w->btnPesquisar->click();
    EXPECT_EQ(j.caixas.texts(), QStringList{u"Informe o vendedor!"_s});
    j.w->lckNomeVend[0]->setCurrentIndex(0);
    // setCurrentIndex does not emit activated(), which Qt keeps for a user's choice, so the signal
    // is sent by hand to bring the code combo to seller 2.
    Q_EMIT j.w->lckNomeVend[0]->activated(0);
    EXPECT_EQ(j.w->lckCodVend[0]->currentText(), u"2"_s);
    j.w->btnPesquisar->click();
    EXPECT_EQ(j.w->grdCabecalho->model()->rowCount(), 2);
    tarvo::testing::expectFitsClerkScreens(j.w.get(), u"frm_consulta_pedidos_sap"_s);

    // The button ids are the values of TipoPesquisaSap, and the pages of stkFiltros stand in the
    // same order. The loop relies on this to expect exactly one visible page.
    j.w->rgpTipoPesquisa->button(int(TipoPesquisaSap::NumPedido))->click();
    for (int p = 0; p < j.w->stkFiltros->count(); ++p)
        EXPECT_EQ(j.w->stkFiltros->widget(p)->isVisible(), p == int(TipoPesquisaSap::NumPedido));
    j.w->rgpPedidos->button(1)->click();
    // The letter is dropped while typing, so "1x0" leaves "10".
    QTest::keyClicks(j.w->edtNumPedIni, u"1x0"_s);
    const FiltroPedidosSap f = j.w->filtro();
    EXPECT_EQ(f.numPedIni, u"10"_s);
    EXPECT_EQ(f.numPedFim, u"10"_s); // typed into the first, copied to the last
    EXPECT_EQ(f.integrados, 1);
    // Seller 2 is still chosen from the earlier search, yet the query by order number must carry
    // no seller argument.
    EXPECT_EQ(MontaConsultaPedidosSap(1, f).args.PCOD_VEND, std::nullopt);
}

TEST(TfrmConsultaPedidosSAP, OrderNumbersElevenToTenAreRefusedTenToTenListed)
{
    Janela j;
    j.pedidos(u"11"_s, u"10"_s);
    EXPECT_EQ(j.caixas.texts(), QStringList{u"Número do pedido inicial maior que o final!"_s});
    EXPECT_EQ(j.w->grdCabecalho->model()->rowCount(), 0);
    j.pedidos(u"10"_s, u"10"_s);
    // The recorded messages add up over the test: the count stays at 1 because the second search
    // raised none.
    EXPECT_EQ(j.caixas.count(), 1);
    ASSERT_EQ(j.w->grdCabecalho->model()->rowCount(), 1);
    EXPECT_EQ(j.w->grdCabecalho->model()->index(0, 2).data().toString(), u"10"_s);
    EXPECT_EQ(j.w->grdCabecalho->model()->index(0, 1).data().toString(), u"S"_s);
    ASSERT_EQ(j.w->grdItens->model()->rowCount(), 1);
    EXPECT_EQ(j.w->grdItens->model()->index(0, 3).data().toString(), u"10,50"_s);
}

TEST(TfrmConsultaPedidosSAP, AnotherHeaderRowShowsItsOwnItems)
{
    Janela j;
    j.pedidos(u"10"_s, u"11"_s);
    ASSERT_EQ(j.w->grdCabecalho->model()->rowCount(), 2);
    // The first header row's items are listed straight after the search, before any row is
    // selected by the test.
    EXPECT_EQ(j.w->grdItens->model()->rowCount(), 1);
    j.w->grdCabecalho->selectRow(1);
    ASSERT_EQ(j.w->grdItens->model()->rowCount(), 2);
    EXPECT_EQ(j.w->grdItens->model()->index(0, 1).data().toString(), u"8"_s);
    // The comma is the decimal separator: this is the quantity 4 of order 11's second item with
    // three decimals, not four thousand.
    EXPECT_EQ(j.w->grdItens->model()->index(1, 2).data().toString(), u"4,000"_s);
    tarvo::testing::expectFitsClerkScreens(j.w.get(), u"frm_consulta_pedidos_sap_itens"_s);
}

} // namespace
