// The cancelled orders window over a small company: its menu row and defaults, the period
// refusal, and the print listing a whole-cancelled order once per cancelled item, an order
// without cancelled items once, "000-TODAS" as TODAS and the totals of each order once.
#include "commercial/sales_menu_table.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/ry_check_combo.h"
#include "reports/tests/vendas_fixture.h"
#include "reports/ui/frm_rel_ped_can.h"
#include "reports/ui/reports_windows.h"

#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QPainter>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Prints cancelled orders from a small seeded company and compares the text of the pages. The
// constructor builds three orders that differ in how they were cancelled and hooks the preview, so
// a print lands in docs instead of on screen. Each test opens its window through abre, which
// widens the period to take in the seeded days, then changes a filter and prints. The hook holds
// this and has to be cleared in the destructor.
struct TelaPedidosCancelados : ::testing::Test, reports::testing::VendasFixture {
    ScriptedMessages boxes;
    QList<report::Document> docs;

    TelaPedidosCancelados()
    {
        report::setPreviewHook([this](const report::Document &d, const QString &) { docs << d; });
        produto(1, u"ARROZ"_s, 1);
        // 1: cancelled as a whole with two cancelled items; 2: cancelled, no cancelled item.
        pedido({.codigo = 1, .data = dia(4), .valor = 100, .situacao = u"C"_s, .itens = 3});
        // Items 1 and 3 of three are cancelled, so the product name and FALTA should each print
        // twice; item 2 must not add a third line.
        db.exec(u"UPDATE PV_PED_ITEM SET CANCELADO = 'S', MOTIVO_DIVERGENCIA = 'FALTA'"
                " WHERE COD_PED = 1 AND ITEM IN (1, 3)"_s);
        pedido({.codigo = 2, .data = dia(5), .valor = 50.25, .vendedor = 12,
                .situacao = u"C"_s});
        // The discount of 1000 is far larger than the order itself, so net and gross totals cannot
        // be confused.
        db.exec(u"UPDATE PV_PEDIDO SET MOTIVO_CANCEL = 'DESISTIU', VR_DESC = 1000"
                " WHERE COD_PED = 2"_s);
        // Never cancelled: its value of 7 would show up in the totals if the filter let it
        // through.
        pedido({.codigo = 3, .data = dia(5), .valor = 7});
    }
    ~TelaPedidosCancelados() override { report::setPreviewHook({}); }
    std::unique_ptr<TfrmRelPedCan> abre()
    {
        auto w = std::make_unique<TfrmRelPedCan>(db);
        // The caller's unique_ptr deletes the window, so closing it must not.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        // The orders are from the 4th and 5th; starting on the 1st brings them into the period
        // whatever start the window proposes.
        w->wwdtpIni->setDate(QDate(2024, 3, 1));
        return w;
    }
};

} // namespace

TEST_F(TelaPedidosCancelados, TheMenuRowOpensItWithItsDefaultsAndItFitsTheScreen)
{
    const commercial::LinhaMenuVendas *linha =
        commercial::LinhaMenuVendasPorCaption(u"Pedidos Cancelados"_s);
    ASSERT_NE(linha, nullptr);
    db::TRyApplicationContext::SetConnections(&db);
    // Cleared before registering, so a class left by another test cannot make the creation
    // succeed, and cleared again once the window exists.
    forgetFormClasses();
    registerReportsWindows();
    std::unique_ptr<QWidget> criada(CriaFormPorNome(linha->classe));
    // qobject_cast gives null both for a wrong class and for a window that was not created, so one
    // check covers the two.
    EXPECT_NE(qobject_cast<TfrmRelPedCan *>(criada.get()), nullptr);
    forgetFormClasses();
    auto w = abre();
    EXPECT_EQ(w->windowTitle(), u":: Pedidos Cancelados ::"_s);
    EXPECT_EQ(w->cbbFilial->currentText(), u"000-TODAS"_s);
    EXPECT_EQ(w->cxckhbxVendedor->text(), u"000-TODOS"_s);
    EXPECT_TRUE(w->rbPedido->isChecked());
    EXPECT_EQ(w->wwdtpFim->date(), QDate(2024, 3, 25)) << "today";
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmRelPedCan"_s);
}

TEST_F(TelaPedidosCancelados, InvertedDatesAreRefused)
{
    auto w = abre();
    // The final date stays at 25/03, so the period is inverted by one day.
    w->wwdtpIni->setDate(QDate(2024, 3, 26));
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(boxes.texts(), QStringList{u"A data inicial é maior que a data final"_s});
    // The refusal has to come before the report is built: one message and no document.
    EXPECT_TRUE(docs.isEmpty());
}

TEST_F(TelaPedidosCancelados, ItemsOnceEachWholeOrderOnceAllBranchesAsTodas)
{
    auto w = abre();
    ASSERT_TRUE(w->actImprimirExecute());
    // Stops the test here if nothing was printed, since docs[0] is read next.
    ASSERT_EQ(docs.size(), 1);
    const QString dump = report::dumpPages(docs[0]);
    EXPECT_TRUE(dump.contains(u"text Filial: TODAS\n"_s)) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"text Vendedor: 000-TODOS\n"_s));
    EXPECT_TRUE(dump.contains(u"text Período: 01/03/2024 a 25/03/2024\n"_s));
    EXPECT_EQ(dump.count(u"text ARROZ\n"_s), 2) << "order 1 once per cancelled item";
    EXPECT_EQ(dump.count(u"text FALTA\n"_s), 2);
    EXPECT_EQ(dump.count(u"text DESISTIU\n"_s), 1) << "order 2 once";
    EXPECT_FALSE(dump.contains(u"text 3\n"_s)) << "a finalised order without cancelled items";
    // 100 + 50,25 = 150,25. Adding order 1 once per cancelled item would give 250,25.
    EXPECT_TRUE(dump.contains(u"text 150,25\n"_s)) << "net: order 1 once";
    // 150,25 plus order 2's discount of 1000.
    EXPECT_TRUE(dump.contains(u"text 1.150,25\n"_s)) << "gross adds the discount";
    const double px = 4.0;
    QImage img(int(297 * px), int(210 * px), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    report::paintPage(painter, docs[0].pages.front(), px);
    // The painter has to let go of the image before it is saved.
    painter.end();
    tarvo::testing::salvaFoto(img, u"TfrmRelPedCan-pagina"_s);
}

TEST_F(TelaPedidosCancelados, OneBranchPrintsItsNameAndKeepsItsOrders)
{
    // Moves order 2 to branch 2 and leaves order 1 behind, so the branch filter has one order to
    // keep and one to drop.
    db.exec(u"UPDATE PV_PEDIDO SET COD_DIV = 2 WHERE COD_PED = 2"_s);
    auto w = abre();
    // Entries carry a code before the name, as in 000-TODAS, hence the match on the ending. The
    // printed heading shows the name without that code.
    w->cbbFilial->setCurrentIndex(w->cbbFilial->findText(u"FILIAL SUL"_s, Qt::MatchEndsWith));
    ASSERT_TRUE(w->actImprimirExecute());
    ASSERT_EQ(docs.size(), 1);
    const QString dump = report::dumpPages(docs[0]);
    EXPECT_TRUE(dump.contains(u"text Filial: FILIAL SUL\n"_s)) << dump.toStdString();
    EXPECT_EQ(dump.count(u"text ARROZ\n"_s), 0);
    EXPECT_EQ(dump.count(u"text DESISTIU\n"_s), 1);
}
