// The consigned orders window: its menu row and defaults, the customer code that takes digits
// only, the consignment boxes, the refusal without rows and the printed pages.
#include "commercial/sales_menu_table.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/form_registry.h"
#include "reports/tests/vendas_fixture.h"
#include "reports/ui/frm_rel_consignacao_pedidos.h"
#include "reports/ui/opcoes_relatorio.h"
#include "reports/ui/reports_windows.h"
#include "reports/ui/tests/foto_pagina.h"
#include "reports/ui/tests/janela_pela_linha.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Exercises one consignment order through the window's filters and its print. The constructor
// seeds a consignment movement type, an order that uses it and its item, and sends prints to docs
// through the preview hook. The single test runs in sequence on one window: defaults, return
// boxes, customer code, a refused print and an accepted one, so each step must leave the filters
// wide enough for the next. The destructor clears the hook, which captures this.
struct TelaConsignados : ::testing::Test, reports::testing::VendasFixture {
    ScriptedMessages boxes;
    QList<report::Document> docs;

    TelaConsignados()
    {
        report::setPreviewHook([this](const report::Document &d, const QString &) { docs << d; });
        produto(1, u"AGUA"_s, 1);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, DESCRICAO, TIPO, ATIVO,"
                " CONSIGNACAO) VALUES (1, 9, 'CONSIG', 'CONSIGNACAO', 'S', 'S', 'S')"_s);
        // Created with no items, so the line added next is its only one. Order date (25th) and
        // delivery date (26th) differ on purpose for the date filter.
        pedido({.codigo = 1, .data = dia(25), .valor = 20, .tipoMovto = 9, .situacao = u"A"_s,
                .itens = 0, .entrega = dia(26)});
        item(1, 1, 1, 2, 20);
    }
    ~TelaConsignados() override { report::setPreviewHook({}); }
};

} // namespace

TEST_F(TelaConsignados, TheMenuRowOpensItAndItPrintsOrRefuses)
{
    {
        // The inner block destroys this window before the test builds its own.
        const auto criada = reports::testing::CriadaPelaLinha(db, u"Relatórios - Consignado"_s);
        EXPECT_NE(qobject_cast<TfrmRelConsignacaoPedidos *>(criada.get()), nullptr);
    }
    TfrmRelConsignacaoPedidos w(db);
    // The window lives on the stack, so Qt must never delete it on close.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Relatório Pedidos Consignados ::"_s);
    EXPECT_EQ(w.DBLkpFil->currentText().left(3), u"001"_s);
    EXPECT_EQ(w.edtCodCliente->text(), u"0"_s);
    EXPECT_EQ(w.edtNomeCli->text(), u"Todos os Clientes"_s);
    EXPECT_EQ(w.rdgTipoData->ItemIndex(), 1);
    // Both boxes start ticked, which means no filter and gives an empty string.
    EXPECT_EQ(w.Devolvido(), QString());
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmRelConsignacaoPedidos"_s);

    w.chkDevolvido->setChecked(false);
    EXPECT_EQ(w.Devolvido(), u"N"_s);
    w.chkNaoDevolvido->setChecked(false);
    EXPECT_EQ(w.Devolvido(), QString()) << "neither is both";
    w.chkDevolvido->setChecked(true);
    EXPECT_EQ(w.Devolvido(), u"S"_s);
    // Ticks both again so that the prints below are not filtered by return.
    w.chkNaoDevolvido->setChecked(true);

    w.edtCodCliente->clear();
    // Typed as key events because setText would bypass an input validator; the x is dropped and 10
    // remains. The clear before it removes the 0 that would otherwise lead the text.
    QTest::keyClicks(w.edtCodCliente, u"1x0"_s);
    EXPECT_EQ(w.edtCodCliente->text(), u"10"_s);
    // Called directly, as the test moves no focus; this is the step that looks up the name.
    w.edtCodClienteExit();
    EXPECT_EQ(w.edtNomeCli->text(), u"ALFA"_s);
    w.edtCodCliente->clear();
    // An empty code falls back to 0, the code for all customers.
    w.edtCodClienteExit();
    EXPECT_EQ(w.edtCodCliente->text(), u"0"_s);
    EXPECT_EQ(w.edtNomeCli->text(), u"Todos os Clientes"_s);

    EXPECT_FALSE(w.actImprimirExecute()) << "today has no consigned order";
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, u"Não existem informações para serem impressas"_s);
    // Only the dates change between the refusal and the print, so the period alone kept the order
    // out.
    w.wdbdtDataDe->setDate(QDate(2024, 3, 1));
    w.wdbdtDataAte->setDate(QDate(2024, 3, 31));
    // Goes through the action instead of the method, which also proves that the two are connected.
    w.actImprimir->trigger();
    ASSERT_EQ(docs.size(), 1);
    const QString dump = report::dumpPages(docs[0]);
    EXPECT_TRUE(dump.contains(u"text Página: 1 de 1\n"_s)) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"text :: Produtos Consignados ::\n"_s));
    reports::testing::fotoPagina(docs[0], u"TfrmRelConsignacaoPedidos-pagina"_s);
}
