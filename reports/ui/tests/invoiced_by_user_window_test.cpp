// The invoiced-orders-by-user window: its menu row and defaults, "Ambos" as the printed
// option, the users' totals for all users only and the totals of all at the end.
#include "commercial/sales_menu_table.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/form_registry.h"
#include "reports/tests/vendas_fixture.h"
#include "reports/ui/frm_pd_fat_por_usuario.h"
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

// Three orders of the 25th for two users: ANA has one of 100, paid, and JOAO has 50,25 and 7,
// neither paid. That makes 57,25 for JOAO and 157,25 for both.
struct TelaFaturadosPorUsuario : ::testing::Test, reports::testing::VendasFixture {
    ScriptedMessages boxes;
    QList<report::Document> docs;

    TelaFaturadosPorUsuario()
    {
        // The hook is global and holds a pointer to this fixture, hence its removal in the
        // destructor.
        report::setPreviewHook([this](const report::Document &d, const QString &) { docs << d; });
        pedido({.codigo = 1, .data = dia(25), .valor = 100, .pago = dia(25)});
        pedido({.codigo = 2, .data = dia(25), .valor = 50.25});
        pedido({.codigo = 3, .data = dia(25), .valor = 7});
        // The user is written afterwards by order code: order 1 goes to ANA, the rest to JOAO.
        db.exec(u"UPDATE PV_PEDIDO SET USUARIO = CASE COD_PED WHEN 1 THEN 'ANA'"
                " ELSE 'JOAO' END"_s);
    }
    ~TelaFaturadosPorUsuario() override { report::setPreviewHook({}); }
    std::unique_ptr<TfrmPDFatPorUsuario> abre()
    {
        auto w = std::make_unique<TfrmPDFatPorUsuario>(db);
        // The unique_ptr is the owner, so closing the window must not delete it as well.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    // Prints and returns the dump of that run alone: docs is emptied first, so index 0 is the new
    // report. When nothing was printed it returns an empty string, and the text checks fail
    // instead of reading past the list. It uses EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    QString imprime(TfrmPDFatPorUsuario &w)
    {
        docs.clear();
        EXPECT_TRUE(w.actImprimirExecute());
        EXPECT_EQ(w.stbPainel0->text(), u"Impressão Concluída!"_s);
        return docs.isEmpty() ? QString() : report::dumpPages(docs[0]);
    }
};

} // namespace

TEST_F(TelaFaturadosPorUsuario, TheMenuRowOpensItWithItsDefaultsAndItFitsTheScreen)
{
    const commercial::LinhaMenuVendas *linha =
        commercial::LinhaMenuVendasPorCaption(u"Pedidos Faturados P/ Usuário"_s);
    ASSERT_NE(linha, nullptr);
    // The window is created by class name alone and takes its database from this context.
    db::TRyApplicationContext::SetConnections(&db);
    forgetFormClasses();
    registerReportsWindows();
    std::unique_ptr<QWidget> criada(CriaFormPorNome(linha->classe));
    EXPECT_NE(qobject_cast<TfrmPDFatPorUsuario *>(criada.get()), nullptr);
    forgetFormClasses();
    auto w = abre();
    EXPECT_EQ(w->windowTitle(), u" :: Pedidos Faturados P/ Usuários ::"_s);
    EXPECT_EQ(w->cbbFilial->currentText(), u"000-TODAS"_s);
    EXPECT_EQ(w->cbbUsuarioFat->count(), 1);
    EXPECT_EQ(w->cbbUsuarioFat->currentText(), u"TODOS"_s);
    EXPECT_FALSE(w->cbbUsuarioFat->isEnabled());
    EXPECT_TRUE(w->rdbAmbos->isChecked());
    EXPECT_TRUE(w->rdgSituacao.front()->isChecked());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmPDFatPorUsuario"_s);
}

TEST_F(TelaFaturadosPorUsuario, AmbosPrintsBothWithTotalsPerUserAndOfAll)
{
    auto w = abre();
    QString dump = imprime(*w);
    EXPECT_TRUE(dump.contains(u"text Opção  : Ambos\n"_s)) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"text Usuário: ANA\n"_s));
    EXPECT_TRUE(dump.contains(u"text Total: 2\n"_s)) << "JOAO's group";
    // The leading "text " matters: a search for 57,25 alone would also match inside the overall
    // 157,25.
    EXPECT_TRUE(dump.contains(u"text 57,25\n"_s));
    EXPECT_TRUE(dump.contains(u"text Total: 3\n"_s));
    EXPECT_TRUE(dump.contains(u"text 157,25\n"_s));
    // The picture is taken now because the next call to imprime empties docs.
    const double px = 4.0;
    QImage img(int(297 * px), int(210 * px), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    report::paintPage(painter, docs[0].pages.front(), px);
    painter.end();
    tarvo::testing::salvaFoto(img, u"TfrmPDFatPorUsuario-pagina"_s);

    w->rdbPagos->setChecked(true);
    // Stands for the click on the lookup button, which fills and enables the user box; ANA cannot
    // be selected before it.
    w->bbProcUsuarioClick();
    ASSERT_TRUE(w->cbbUsuarioFat->isEnabled());
    w->cbbUsuarioFat->setCurrentText(u"ANA"_s);
    dump = imprime(*w);
    EXPECT_TRUE(dump.contains(u"text Opção  : Pagos\n"_s)) << dump.toStdString();
    // The search stops before the number, so it counts total lines of any value. One match means
    // just the closing total was printed.
    EXPECT_EQ(dump.count(u"text Total: "_s), 1) << "no user's totals for one user";
    EXPECT_TRUE(dump.contains(u"text Total: 1\n"_s));
}
