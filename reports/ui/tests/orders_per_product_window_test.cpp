// The open-orders consult and the orders-per-product report: their menu rows, the commitment
// option by the stock parameter, the exact total, the order opened for consultation, the
// product found by code or description and the refusals of the print.
#include "commercial/sales_menu_table.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "receivables/receivables_schema.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/ry_check_combo.h"
#include "reports/tests/vendas_fixture.h"
#include "reports/ui/f_cons_ped_abe_prod.h"
#include "reports/ui/opcoes_relatorio.h"
#include "reports/ui/reports_windows.h"
#include "reports/ui/rptrel_pedidos_por_produto.h"
#include "reports/ui/tests/foto_pagina.h"
#include "reports/ui/tests/janela_pela_linha.h"
#include "sales/ui/f_cancela.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Serves two windows that read the same orders: a consult on the screen and a printed report.
// Product 7 has two orders in different situations and product 8 has none, so totals, filters and
// empty results can all be tried with this data.
struct TelaPedidosPorProduto : ::testing::Test, reports::testing::VendasFixture {
    ScriptedMessages boxes;
    QList<report::Document> docs;

    // The order window reads the invoicing, receivables and logistics tables too.
    TelaPedidosPorProduto()
        : VendasFixture({app::registerAppSchema, commercial::registerCommercialSchema,
                         stock::registerStockSchema, invoicing::registerInvoicingSchema,
                         sales::registerSalesSchema, receivables::registerReceivablesSchema,
                         logistics::registerLogisticsSchema, purchasing::registerPurchasingSchema,
                         reports::registerReportsSchema})
    {
        report::setPreviewHook([this](const report::Document &d, const QString &) { docs << d; });
        // The consult shows its commitment options when this parameter is S; a test below changes
        // it to N.
        db.exec(u"INSERT INTO CE_PARAMETRO (HAB_EMPENHO) VALUES ('S')"_s);
        produto(7, u"ARROZ TIPO 1"_s, 1);
        produto(8, u"ARROZ INTEGRAL"_s, 1);
        // The quantities have decimals on purpose: 2.5 in situation A and 1.25 in situation S add
        // up to 3.75, so rounding either one would show in the total.
        pedido({.codigo = 1, .data = dia(25), .situacao = u"A"_s, .itens = 0});
        item(1, 1, 7, 2.5, 25);
        pedido({.codigo = 2, .data = dia(25), .situacao = u"S"_s, .itens = 0});
        item(2, 1, 7, 1.25, 12.5);
    }
    // Removes the lambda that writes to docs before docs itself is destroyed.
    ~TelaPedidosPorProduto() override { report::setPreviewHook({}); }
    // Builds, shows and hands over a window of either type. The unique_ptr is the owner, so
    // deletion on close is turned off to avoid the window being destroyed twice.
    template <typename W> std::unique_ptr<W> abre()
    {
        auto w = std::make_unique<W>(db);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
};

} // namespace

TEST_F(TelaPedidosPorProduto, TheMenuRowsOpenBothWindowsAndTheyFitTheScreen)
{
    // The loop accepts either class for either caption; what it establishes is that both rows
    // create one of these windows. Each is destroyed at the end of its turn, which the null
    // references below confirm.
    for (const QString &caption : {u"Pedidos em Aberto por Produto"_s, u"Pedidos por produto"_s}) {
        const auto criada = reports::testing::CriadaPelaLinha(db, caption);
        EXPECT_NE(criada, nullptr);
        EXPECT_TRUE(qobject_cast<TF_consPedAbeProd *>(criada.get()) ||
                    qobject_cast<TrptrelPedidosPorProduto *>(criada.get()));
    }
    EXPECT_TRUE(F_consPedAbeProd.isNull());
    EXPECT_TRUE(rptrelPedidosPorProduto.isNull());
    auto c = abre<TF_consPedAbeProd>();
    EXPECT_EQ(c->windowTitle(), u":: Consulta Pedidos em Aberto por Produto ::"_s);
    EXPECT_TRUE(c->rdgEmpenho->isVisible()) << "HAB_EMPENHO is S";
    EXPECT_TRUE(c->rdbAbertoEmpenhado->isChecked());
    EXPECT_EQ(c->cbbTipoMovto->currentText().left(3), u"000"_s);
    // A product is chosen and consulted first, so the layout is measured with rows in the grid.
    c->produtoEscolhido(7);
    ASSERT_TRUE(c->btnConsultarClick());
    tarvo::testing::expectFitsClerkScreens(c.get(), u"TF_consPedAbeProd"_s);
    auto r = abre<TrptrelPedidosPorProduto>();
    EXPECT_EQ(r->cbbFilial->currentText(), u"000-TODAS"_s);
    EXPECT_EQ(r->cxckhbxTipoMovto->checkedTexts().size(), 1);
    EXPECT_EQ(r->rgSitPed->ItemIndex(), 0);
    EXPECT_EQ(r->rgTipoDataPed->ItemIndex(), 0);
    tarvo::testing::expectFitsClerkScreens(r.get(), u"TrptrelPedidosPorProduto"_s);
}

TEST_F(TelaPedidosPorProduto, TheConsultTotalsExactlyAndOpensTheOrderForConsultation)
{
    auto c = abre<TF_consPedAbeProd>();
    // Without a product the consult is refused and the total stays at zero.
    EXPECT_FALSE(c->btnConsultarClick());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, u"Produto deve ser selecionado !"_s);
    EXPECT_EQ(c->lblTot->text(), u"0,0000"_s);
    // Product 8 exists but has no orders. That is a successful consult with an empty grid, not a
    // refusal, so the call returns true.
    c->produtoEscolhido(8);
    ASSERT_TRUE(c->btnConsultarClick());
    EXPECT_EQ(c->DBGrid1->model()->rowCount(), 0);
    EXPECT_EQ(c->lblTot->text(), u"0,0000"_s) << "no open orders";
    // With no row to open, the double click returns null instead of a window.
    EXPECT_EQ(c->DBGrid1DblClick(), nullptr);
    c->produtoEscolhido(7);
    ASSERT_TRUE(c->btnConsultarClick());
    // Both orders are counted while the option covers open and committed: 2.5 + 1.25 = 3.75, shown
    // with four decimals.
    EXPECT_EQ(c->lblTot->text(), u"3,7500"_s);
    EXPECT_EQ(c->DBGrid1->model()->index(0, 0).data().toString(), u"25/03/2024"_s);
    EXPECT_TRUE(c->stbPainel0->text().isEmpty());
    // The committed option leaves out the order in situation A, so the total falls to the 1.25 of
    // order 2.
    c->rdbEmpenhado->setChecked(true);
    ASSERT_TRUE(c->btnConsultarClick());
    EXPECT_EQ(c->lblTot->text(), u"1,2500"_s) << "the committed order only";
    // The handler is called directly, without a mouse, so the current row has to be set by hand.
    c->DBGrid1->setCurrentIndex(c->DBGrid1->model()->index(0, 0));
    // The order window is returned to the caller and owned here; as in abre, closing must not
    // delete it.
    std::unique_ptr<sales::TF_cancela> pedido(c->DBGrid1DblClick());
    ASSERT_NE(pedido, nullptr);
    pedido->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(pedido->Eped->text(), u"2"_s);
    // A read-only number and a hidden button are the signs that the order was opened for
    // consultation and not for editing.
    EXPECT_TRUE(pedido->Eped->isReadOnly());
    EXPECT_FALSE(pedido->bbE_prod->isVisible());
    EXPECT_EQ(c->dbeDescricao->text(), u"ARROZ TIPO 1"_s);

    db.exec(u"UPDATE CE_PARAMETRO SET HAB_EMPENHO = 'N'"_s);
    // The changed parameter is checked on a new window, since c was opened while the value was
    // still S.
    auto outra = abre<TF_consPedAbeProd>();
    EXPECT_FALSE(outra->rdgEmpenho->isVisible());
}

TEST_F(TelaPedidosPorProduto, TheReportFindsTheProductAndPrintsOrRefuses)
{
    auto r = abre<TrptrelPedidosPorProduto>();
    // Both products begin with ARROZ. Leaving the description field takes product 7 and replaces
    // the typed fragment with the full description.
    r->edtDescProd->setText(u"ARROZ"_s);
    r->edtDescProdExit();
    EXPECT_EQ(r->edtCodProd->text(), u"7"_s) << "the first of the two that match";
    EXPECT_EQ(r->edtDescProd->text(), u"ARROZ TIPO 1"_s);
    // An unknown code also clears the description, so ARROZ TIPO 1 does not remain beside the code
    // 99.
    r->edtCodProd->setText(u"99"_s);
    r->edtCodProdExit();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, u"Produto não encontrado."_s);
    EXPECT_TRUE(r->edtDescProd->text().isEmpty());
    r->edtCodProd->setText(u"8"_s);
    r->edtCodProdExit();
    EXPECT_EQ(r->edtDescProd->text(), u"ARROZ INTEGRAL"_s);

    r->wwdtpIni->setDate(QDate(2024, 3, 1));
    r->wwdtpFim->setDate(QDate(2024, 3, 31));
    EXPECT_FALSE(r->actImprimirExecute()) << "product 8 has no orders";
    // With no product the filter is off, and the inverted dates alone make the result empty. They
    // have no message of their own: the text is the same as for product 8.
    r->edtCodProd->clear();
    r->edtDescProd->clear();
    r->wwdtpIni->setDate(QDate(2024, 4, 1));
    EXPECT_FALSE(r->actImprimirExecute()) << "inverted dates";
    // The dates are still inverted at this point, yet the message is about the movement type, so
    // that check comes before the search for data.
    for (int i = 0; i < r->cxckhbxTipoMovto->itemCount(); ++i)
        r->cxckhbxTipoMovto->setChecked(i, false);
    EXPECT_FALSE(r->actImprimirExecute());
    // Four messages in all: the unknown product from earlier and the three refused prints.
    ASSERT_EQ(boxes.shown().size(), 4);
    EXPECT_EQ(boxes.shown()[1].text, u"Não há dados para esse produto!"_s);
    EXPECT_EQ(boxes.shown()[2].text, u"Não há dados para esse produto!"_s);
    EXPECT_EQ(boxes.shown()[3].text, u"Por favor, informe o Tipo de Movimento!"_s);
    // The button restores the starting selection of one ticked entry, without which the print
    // would be refused again.
    r->cxbtnLimpaTipoMovto->click();
    EXPECT_EQ(r->cxckhbxTipoMovto->checkedTexts().size(), 1);
    r->wwdtpIni->setDate(QDate(2024, 3, 1));
    ASSERT_TRUE(r->actImprimirExecute());
    ASSERT_EQ(docs.size(), 1);
    const QString dump = report::dumpPages(docs[0]);
    EXPECT_TRUE(dump.contains(u"text Período: 01/03/2024 à 31/03/2024\n"_s)) << dump.toStdString();
    // No product was typed, so this heading comes from the data: product 7 is the one with orders.
    // Its total, 2.5 + 1.25, is printed with three decimals.
    EXPECT_TRUE(dump.contains(u"text Produto: 7 - ARROZ TIPO 1\n"_s));
    EXPECT_TRUE(dump.contains(u"text 3,750\n"_s));
    reports::testing::fotoPagina(docs[0], u"TrptrelPedidosPorProduto-pagina"_s);
}

TEST_F(TelaPedidosPorProduto, TheReportsHelpHasABlankAfterTheDash)
{
    QString titulo, chave;
    // The runner stands in for showing the help dialog, which would otherwise wait for a user. It
    // copies the title and key while the dialog exists.
    TfrmTemplateAjuda::setModalRunner([&](TfrmTemplateAjuda &a) {
        titulo = a.windowTitle();
        chave = a.helpKey();
    });
    auto r = abre<TrptrelPedidosPorProduto>();
    r->actAjuda->trigger();
    // The runner holds references to titulo and chave, so it is removed before they go out of
    // scope.
    TfrmTemplateAjuda::setModalRunner({});
    // The two blanks after the dash and the two before the colons are part of the expected title.
    EXPECT_EQ(titulo, u":: Ajuda -  Pedidos por Produto  ::"_s);
    EXPECT_EQ(chave, u"TrptrelPedidosPorProduto"_s);
}
