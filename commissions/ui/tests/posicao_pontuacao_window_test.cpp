/*
 * Checks the product points report in its two forms, the printed page and the chart. The fixture
 * stores one scored product and one order of the fixed day, and hooks the report preview so that
 * documents land in a list the test can read. The test then has a reversed period refused, prints,
 * switches to the chart and opens it twice to see that the same window is reused.
 */
#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "commissions/ui/frm_rel_pontuacao_produtos.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "reports/ui/frm_template_grafico.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDateEdit>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::commissions::ui;
using namespace Qt::StringLiterals;

namespace {

struct Fixture : ::testing::Test {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    sales::registerSalesSchema, stock::registerStockSchema,
                                    commissions::registerCommissionsSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;
    std::vector<report::Document> impressos;

    Fixture()
    {
        // Fixes today, which the window's start date relies on: moving only the final date to the
        // 14th is enough to reverse the period.
        db.setFixedClock(QDateTime(QDate(2027, 1, 15), QTime(10, 0)));
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        db::TRyApplicationContext::SetUserData(user);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, FATOR, PE_QTD) VALUES"
                " (1, 100, 'ARROZ', 5, 10)"_s);
        // One point per unit, two per factor and three per PE_QTD. With 20 units sold and a factor
        // of 5, the factor points are 20 / 5 x 2 = 8, the 8,00 looked for on the page.
        db.exec(u"INSERT INTO VD_PONTUACAOPRODUTOS (COD_PROD, PONTOS_UNID, PONTOS_FATOR,"
                " PONTOS_PE) VALUES (100, 1, 2, 3)"_s);
        // A null time means midnight, so the order sits at the very start of the only day in the
        // period.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, DATA,"
                " SITUACAO) VALUES (1, 1, 1, 10, 1, ?, 'F')"_s,
                {QDateTime(QDate(2027, 1, 15), QTime())});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL)"
                " VALUES (1, 1, 1, '100', 20, 100)"_s);
        // The hook is global and captures this fixture, so the destructor has to remove it; a
        // later preview would otherwise write into a destroyed list.
        report::setPreviewHook(
            [this](const report::Document &d, const QString &) { impressos.push_back(d); });
    }
    ~Fixture() override { report::setPreviewHook({}); }
};

} // namespace

TEST_F(Fixture, PrintsThePointsAndOpensTheChartOnce)
{
    auto w = std::make_unique<TfrmrelPontuacaoProdutos>(db, nullptr);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: Posição por Produto/Vendedor  ::"_s);
    w->dtpFinal->setDate(QDate(2027, 1, 14));
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(boxes.texts(), QStringList{u"A data inicial não pode ser maior que a final!"_s});
    boxes.clear();
    w->dtpFinal->setDate(QDate(2027, 1, 15));
    ASSERT_TRUE(w->actImprimirExecute());
    // Exactly one document also proves that the refused attempt printed nothing, and it guards
    // back() against an empty list.
    ASSERT_EQ(impressos.size(), 1u);
    const QString dump = report::dumpPages(impressos.back());
    EXPECT_TRUE(dump.contains(u"text ARROZ"_s));
    EXPECT_TRUE(dump.contains(u"1 141.0 40.0 text 8,00"_s)) << dump.toStdString();
    // A click goes through the button's signals as a user's would; from here on the same action
    // opens the chart instead of the page.
    w->rgTipoExibicao->button(1)->click();
    ASSERT_TRUE(w->actImprimirExecute());
    reports::TfrmTemplateGrafico *grafico = w->grafico();
    ASSERT_NE(grafico, nullptr);
    EXPECT_EQ(grafico->Valores(), QStringList{u"20"_s});
    ASSERT_TRUE(w->actImprimirExecute());
    // Comparing the pointers shows that a second run keeps the open chart and does not add
    // another.
    EXPECT_EQ(w->grafico(), grafico);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"posicao-pontuacao"_s);
    // The test deletes the chart itself, while the window that opened it is still alive.
    delete grafico;
}
