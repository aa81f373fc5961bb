/*
 * Exercises the summarised commission reports V and VI, which share one window class chosen by a
 * flag. The fixture seeds three paid orders over two sellers and two branches and collects the
 * printed documents through the preview hook. Report V is compared whole with a stored text and
 * painted as an image. Report VI is checked for its branch filter, both when nothing is ticked and
 * when one branch is.
 */
#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "commissions/ui/frm_comissoes_resumo.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "receivables/receivables_schema.h"
#include "reports/reports_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QListWidget>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::commissions::ui;
using namespace Qt::StringLiterals;

namespace {

struct Fixture : ::testing::Test {
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema,
         receivables::registerReceivablesSchema, sales::registerSalesSchema,
         stock::registerStockSchema, commissions::registerCommissionsSchema,
         reports::registerReportsSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;
    std::vector<report::Document> impressos;

    Fixture()
    {
        db.setFixedClock(QDateTime(QDate(2027, 1, 15), QTime(10, 0)));
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        db::TRyApplicationContext::SetUserData(user);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, ATIVO, HABVISFIL,"
                " HABVISSUPER) VALUES (1, 1, 'Administrador', 'ADMIN', 'S', 'N', 'N')"_s);
        // The branch codes skip 2, so a code can be told apart from a position in the list: branch
        // 3 stands in row 2.
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, NOME_FANTASIA) VALUES"
                " (1, 1, 'Matriz', 'Matriz'), (1, 3, 'Filial 3', 'Filial 3')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 1, 'ANA VENDAS', 'S'), (1, 2, 'BRUNO', 'S')"_s);
        int pedido = 0;
        // Seller 1 sells 100 at 2% in branch 1 (2,00) and 200 at 3% in branch 3 (6,00), 8,00
        // together; seller 2 sells 80 at 2% (1,60). Two rates for one seller are what the grouping
        // test needs.
        for (auto [filial, vendedor, total, perc] :
             {std::tuple{1, 1, 100.0, 2.0}, std::tuple{3, 1, 200.0, 3.0},
              std::tuple{1, 2, 80.0, 2.0}}) {
            ++pedido;
            // The order's own VR_COMISSAO is 0; the rate is given only on its item below.
            db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, DATA,"
                    " SITUACAO, DT_PG, VR_PEDIDO, VR_COMISSAO) VALUES (1, ?, ?, 10, ?, ?, 'F', ?,"
                    " ?, 0)"_s,
                    {pedido, filial, vendedor, QDateTime(QDate(2027, 1, 10), QTime()),
                     QDateTime(QDate(2027, 1, 12), QTime()), total});
            db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL,"
                    " COMISSAO) VALUES (1, ?, 1, '100', 1, ?, ?)"_s,
                    {pedido, total, perc});
        }
        report::setPreviewHook(
            [this](const report::Document &d, const QString &) { impressos.push_back(d); });
    }
    // The global hook holds a pointer to this fixture and has to be dropped with it.
    ~Fixture() override { report::setPreviewHook({}); }
    // False opens report V, true report VI. The start date is moved back because the orders were
    // dated and paid on 10 and 12 January, before the fixed today of the 15th.
    std::unique_ptr<TfrmComissoesResumo> abre(bool vi)
    {
        auto w = std::make_unique<TfrmComissoesResumo>(db, vi, nullptr);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        w->dtpInicial->setDate(QDate(2027, 1, 1));
        return w;
    }
};

} // namespace

TEST_F(Fixture, VPrintsASellerAtTwoPercentagesInOneGroupWithItsSums)
{
    auto w = abre(false);
    EXPECT_EQ(w->windowTitle(), u":: Comissões V (Liquidação) ::"_s);
    ASSERT_TRUE(w->actImprimirExecute());
    ASSERT_EQ(impressos.size(), 1u);
    const QString dump = report::dumpPages(impressos.back());
    EXPECT_TRUE(dump.contains(u"Vr. Total de Comissão:"_s));
    tarvo::testing::expectMatchesGolden(
        dump, QStringLiteral(TARVO_TEST_DATA) + u"/comissao_v_todos.txt"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"comissao-v"_s);
    // 840 by 1188 pixels is an A4 page of 210 by 297 mm at 4 pixels per mm, the scale passed to
    // paintPage.
    QImage pagina(840, 1188, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the background has to be filled before painting.
    pagina.fill(Qt::white);
    QPainter pintor(&pagina);
    report::paintPage(pintor, impressos.back().pages.front(), 4);
    // Painting has to be finished before the image is handed on.
    pintor.end();
    tarvo::testing::salvaFoto(pagina, u"comissao-v-pagina"_s);
}

TEST_F(Fixture, VIBindsTheTickedBranchesAndRefusesNone)
{
    auto w = abre(true);
    // Stops the test here if a row is missing, since item(2) would be null further down.
    ASSERT_EQ(w->lstFiliais->count(), 3); // "000-TODAS", 1 and 3
    // Clears row 0, "000-TODAS", as well, so that no tick at all is left.
    for (int i = 0; i < w->lstFiliais->count(); ++i)
        w->lstFiliais->item(i)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(boxes.texts(), QStringList{u"Informe ao menos uma filial!"_s});
    boxes.clear();
    w->lstFiliais->item(2)->setCheckState(Qt::Checked);
    // The result holds branch codes, not row numbers.
    EXPECT_EQ(w->filiaisMarcadas(), QList<int>{3});
    ASSERT_TRUE(w->actImprimirExecute());
    const QString dump = report::dumpPages(impressos.back());
    // The 200 order is the only one of branch 3. BRUNO sold only in branch 1, so his name would
    // show that the filter was ignored.
    EXPECT_TRUE(dump.contains(u"200,00"_s));
    EXPECT_FALSE(dump.contains(u"BRUNO"_s));
    tarvo::testing::expectFitsClerkScreens(w.get(), u"comissao-vi"_s);
}
