// The invoiced orders window over a small company: its menu row and defaults, the period
// refusal, and the print whose total takes each order once and whose "all" seller reads TODOS.
#include "commercial/sales_menu_table.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/form_registry.h"
#include "reports/tests/vendas_fixture.h"
#include "reports/ui/frm_rel_ped_fat.h"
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

// Order 1 has two items, order 2 belongs to seller 12 and order 3 is open, so the report should
// hold the first two: 100 + 50,25 = 150,25.
struct TelaPedidosFaturados : ::testing::Test, reports::testing::VendasFixture {
    ScriptedMessages boxes;
    QList<report::Document> docs;

    TelaPedidosFaturados()
    {
        // Each previewed report is added to docs through a global hook, which must not outlive
        // this fixture.
        report::setPreviewHook([this](const report::Document &d, const QString &) { docs << d; });
        produto(1, u"ARROZ"_s, 1);
        pedido({.codigo = 1, .data = dia(4), .valor = 100, .itens = 2});
        pedido({.codigo = 2, .data = dia(5), .valor = 50.25, .vendedor = 12});
        pedido({.codigo = 3, .data = dia(5), .valor = 7, .situacao = u"A"_s});
    }
    ~TelaPedidosFaturados() override { report::setPreviewHook({}); }
    // Opens the window with the start moved to 1 March, because the orders are from the 4th and
    // 5th. The end date stays as the window sets it, the 25th.
    std::unique_ptr<TfrmRelPedFat> abre()
    {
        auto w = std::make_unique<TfrmRelPedFat>(db);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        // Set after show so that opening the window cannot overwrite it.
        w->wwdtpIni->setDate(QDate(2024, 3, 1));
        return w;
    }
};

} // namespace

TEST_F(TelaPedidosFaturados, TheMenuRowOpensItWithItsDefaultsAndItFitsTheScreen)
{
    const commercial::LinhaMenuVendas *linha =
        commercial::LinhaMenuVendasPorCaption(u"Pedidos Faturados"_s);
    ASSERT_NE(linha, nullptr);
    db::TRyApplicationContext::SetConnections(&db);
    // The registry is emptied before and after, so the class found is the one registered here and
    // nothing is left behind for other tests.
    forgetFormClasses();
    registerReportsWindows();
    std::unique_ptr<QWidget> criada(CriaFormPorNome(linha->classe));
    EXPECT_NE(qobject_cast<TfrmRelPedFat *>(criada.get()), nullptr);
    forgetFormClasses();
    auto w = abre();
    EXPECT_EQ(w->windowTitle(), u" :: Pedidos Faturados ::"_s);
    // section drops the part before the first dash, so the check holds whatever way the branch
    // code is padded.
    EXPECT_EQ(w->dblckFilial->currentText().section(u'-', 1), u"MATRIZ"_s) << "first branch";
    EXPECT_EQ(w->cmbVend->currentText(), u"000-TODOS"_s);
    EXPECT_EQ(w->cbbTipoMovto->currentText().left(3), u"000"_s);
    EXPECT_TRUE(w->rbPedido->isChecked());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmRelPedFat"_s);
}

TEST_F(TelaPedidosFaturados, InvertedDatesAreRefused)
{
    auto w = abre();
    // One day past the end date of the 25th.
    w->wwdtpIni->setDate(QDate(2024, 3, 26));
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(boxes.texts(), QStringList{u"Data inicial maior que a final!"_s});
    EXPECT_TRUE(docs.isEmpty());
}

TEST_F(TelaPedidosFaturados, AllSellersPrintTodosAndEachOrderOnceInTheTotal)
{
    auto w = abre();
    ASSERT_TRUE(w->actImprimirExecute());
    ASSERT_EQ(docs.size(), 1);
    const QString dump = report::dumpPages(docs[0]);
    EXPECT_TRUE(dump.contains(u"text Vendedor: TODOS\n"_s)) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"text Período : 01/03/2024 a 25/03/2024\n"_s));
    // Order 1 prints ARROZ for both items and order 2 once. A fourth line would mean that the open
    // order got in.
    EXPECT_EQ(dump.count(u"text ARROZ\n"_s), 3) << "two items and one";
    // Adding the order's value per item line would give 100 + 100 + 50,25 = 250,25.
    EXPECT_TRUE(dump.contains(u"text 150,25\n"_s)) << "the total takes order 1 once";
    // 157,25 is what the total would be with the open order's 7.
    EXPECT_FALSE(dump.contains(u"text 157,25\n"_s));
    const double px = 4.0;
    QImage img(int(297 * px), int(210 * px), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    report::paintPage(painter, docs[0].pages.front(), px);
    painter.end();
    tarvo::testing::salvaFoto(img, u"TfrmRelPedFat-pagina"_s);
}

TEST_F(TelaPedidosFaturados, ABlankBranchOrSellerIsRefused)
{
    // Removed before the window opens, so its branch box has nothing to select.
    db.exec(u"DELETE FROM TDIVISAO"_s);
    {
        // The inner block destroys this window before the branch is put back and the second one
        // opens.
        auto w = abre();
        EXPECT_FALSE(w->actImprimirExecute());
        EXPECT_EQ(boxes.texts(), QStringList{u"Favor informar a filial!"_s});
    }
    // Without this the next comparison would still find the branch message in the list.
    boxes.clear();
    db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')"_s);
    auto w = abre();
    // The branch is valid again, so the emptied seller box is the one thing left to refuse.
    w->cmbVend->clear();
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(boxes.texts(), QStringList{u"Favor informar o vendedor!"_s});
    EXPECT_TRUE(docs.isEmpty());
}
