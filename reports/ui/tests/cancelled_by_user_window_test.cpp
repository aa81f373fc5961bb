// The cancelled-orders-by-user window: its menu row and defaults, the users' search and its
// reset, and both layouts with the general total for all users only.
#include "commercial/sales_menu_table.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/form_registry.h"
#include "reports/tests/vendas_fixture.h"
#include "reports/ui/frm_rptrel_pd_canc_por_usuario.h"
#include "reports/ui/reports_windows.h"

#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Opens the window over three cancelled orders and reads back what it prints as text. The
// constructor seeds the orders and installs a preview hook that gathers each printed document in
// docs; abre shows a window and imprime prints it and returns the first document's dump. The tests
// drive the real widgets, searching the users first where they need a name to pick. The hook
// captures this, so the destructor clears it before docs goes away.
struct TelaCanceladosPorUsuario : ::testing::Test, reports::testing::VendasFixture {
    ScriptedMessages boxes;
    QList<report::Document> docs;

    TelaCanceladosPorUsuario()
    {
        report::setPreviewHook([this](const report::Document &d, const QString &) { docs << d; });
        // The orders are dated the 20th but cancelled on 25/03, and the windows here open on 25/03
        // to 25/03. A total of 3 therefore shows that the period filters by the cancellation date.
        for (int c : {1, 2, 3})
            pedido({.codigo = c, .data = dia(20), .situacao = u"C"_s});
        // No WHERE, so each stored order is stamped: order 2 goes to ANA, orders 1 and 3 to JOAO.
        // The totals of 1, 2 and 3 below come from this split.
        db.exec(u"UPDATE PV_PEDIDO SET USUARIO_CANCEL = CASE COD_PED WHEN 2 THEN 'ANA'"
                " ELSE 'JOAO' END, DATA_HORA_CANCEL = ?, MOTIVO_CANCEL = 'DESISTIU'"_s,
                {dia(25, 3, QTime(11, 0))});
    }
    ~TelaCanceladosPorUsuario() override { report::setPreviewHook({}); }
    std::unique_ptr<TfrmrptrelPDCancPorUsuario> abre()
    {
        auto w = std::make_unique<TfrmrptrelPDCancPorUsuario>(db);
        // The unique_ptr owns the window; if closing deleted it as well, it would be freed twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    QString imprime(TfrmrptrelPDCancPorUsuario &w)
    {
        // Dropping earlier prints makes docs[0] the document of this call, also for tests that
        // read docs afterwards.
        docs.clear();
        // EXPECT rather than ASSERT, because a fatal gtest assertion cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(w.actImprimirExecute());
        EXPECT_EQ(w.stbPainel0->text(), u"Impressão Concluída!"_s);
        return docs.isEmpty() ? QString() : report::dumpPages(docs[0]);
    }
};

} // namespace

TEST_F(TelaCanceladosPorUsuario, TheMenuRowOpensItWithItsDefaultsAndItFitsTheScreen)
{
    const commercial::LinhaMenuVendas *linha =
        commercial::LinhaMenuVendasPorCaption(u"Pedidos Cancelados P/ Usuário"_s);
    ASSERT_NE(linha, nullptr);
    db::TRyApplicationContext::SetConnections(&db);
    // Emptying the registry first proves that registerReportsWindows supplies the class; emptying
    // it again after the creation leaves nothing for the next test.
    forgetFormClasses();
    registerReportsWindows();
    std::unique_ptr<QWidget> criada(CriaFormPorNome(linha->classe));
    EXPECT_NE(qobject_cast<TfrmrptrelPDCancPorUsuario *>(criada.get()), nullptr);
    forgetFormClasses();
    auto w = abre();
    EXPECT_EQ(w->windowTitle(), u" :: Pedidos Cancelados P/ Usuário"_s);
    EXPECT_EQ(w->cbbFilial->currentText(), u"000-TODAS"_s);
    EXPECT_EQ(w->cbbUsuarioCanc->count(), 0);
    EXPECT_FALSE(w->cbbUsuarioCanc->isEnabled());
    EXPECT_TRUE(w->rdbUsuarioCanc->isChecked());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmrptrelPDCancPorUsuario"_s);
}

TEST_F(TelaCanceladosPorUsuario, OneUserHidesTheGeneralTotalAndTodosShowsItAgain)
{
    auto w = abre();
    // Before the users are searched the empty text takes every user.
    QString dump = imprime(*w);
    // The closing newline is part of the match, so a total of 3 cannot be mistaken for 30.
    EXPECT_TRUE(dump.contains(u"text Total Geral: 3\n"_s)) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"text Filial : 000-TODAS\n"_s));
    EXPECT_TRUE(dump.contains(u"text Período de: 25/03/2024 à 25/03/2024\n"_s));
    w->bbProcUsuarioClick();
    ASSERT_TRUE(w->cbbUsuarioCanc->isEnabled());
    QStringList usuarios;
    for (int i = 0; i < w->cbbUsuarioCanc->count(); ++i)
        usuarios << w->cbbUsuarioCanc->itemText(i);
    EXPECT_EQ(usuarios, (QStringList{u"TODOS"_s, u"ANA"_s, u"JOAO"_s}));
    w->cbbUsuarioCanc->setCurrentText(u"JOAO"_s);
    dump = imprime(*w);
    // Searched without a number or prefix, so a general total of whatever value would fail here.
    EXPECT_FALSE(dump.contains(u"Total Geral"_s)) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"text Total: 2\n"_s));
    EXPECT_EQ(dump.count(u"text DESISTIU\n"_s), 2);
    w->cbbUsuarioCanc->setCurrentText(u"TODOS"_s);
    dump = imprime(*w);
    EXPECT_TRUE(dump.contains(u"text Total Geral: 3\n"_s));
    EXPECT_TRUE(dump.contains(u"text Usuário: ANA\n"_s));
    EXPECT_TRUE(dump.contains(u"text Total: 1\n"_s)) << "ANA's group";
    // Four pixels per millimetre of a landscape A4 page give an image of 1188 by 840.
    const double px = 4.0;
    QImage img(int(297 * px), int(210 * px), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    report::paintPage(painter, docs[0].pages.front(), px);
    painter.end();
    tarvo::testing::salvaFoto(img, u"TfrmrptrelPDCancPorUsuario-pagina"_s);
}

TEST_F(TelaCanceladosPorUsuario, ByDateOneLinePerOrderWithItsUser)
{
    auto w = abre();
    w->rdbDtCanc->setChecked(true);
    w->bbProcUsuarioClick();
    QString dump = imprime(*w);
    EXPECT_TRUE(dump.contains(u"text Usuário: TODOS\n"_s)) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"text Total: 3\n"_s));
    // This layout names the user on each order's line, so JOAO appears twice instead of once as a
    // group heading.
    EXPECT_EQ(dump.count(u"text JOAO\n"_s), 2);
    w->cbbUsuarioCanc->setCurrentText(u"ANA"_s);
    dump = imprime(*w);
    EXPECT_FALSE(dump.contains(u"text Usuário: "_s)) << "hidden for one user";
    EXPECT_TRUE(dump.contains(u"text Total: 1\n"_s));
}

TEST_F(TelaCanceladosPorUsuario, AChangedBranchOrDateResetsTheUsersAndInvertedDatesSearchNothing)
{
    auto w = abre();
    w->bbProcUsuarioClick();
    ASSERT_EQ(w->cbbUsuarioCanc->count(), 3);
    // Index 0 is 000-TODAS, so index 1 is a single branch. The change alone resets the list, with
    // no new search.
    w->cbbFilial->setCurrentIndex(1);
    EXPECT_EQ(w->cbbUsuarioCanc->count(), 1);
    EXPECT_EQ(w->cbbUsuarioCanc->currentText(), u"TODOS"_s);
    EXPECT_FALSE(w->cbbUsuarioCanc->isEnabled());
    // One day past the final date of 25/03, which this test leaves at its default.
    w->wwdtpIni->setDate(QDate(2024, 3, 26));
    w->bbProcUsuarioClick();
    EXPECT_FALSE(w->cbbUsuarioCanc->isEnabled()) << "inverted dates: nothing searched";
    EXPECT_EQ(w->cbbUsuarioCanc->count(), 1);
    // Sent unchecked: no message and an empty list.
    const QString dump = imprime(*w);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(dump.count(u"text DESISTIU\n"_s), 0);
}
