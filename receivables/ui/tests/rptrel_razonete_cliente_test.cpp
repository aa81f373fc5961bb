/*
 * Tests the customer ledger report, chiefly the total at each page's foot. abre() opens the window
 * with a period of November and December 2026, a test changes what it needs and calls
 * actImprimirExecute(), and the preview hook stores the pages as text. totais() then takes the
 * footer figures out of that text, paired with their page numbers.
 */
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "receivables/receivables_menu.h"
#include "receivables/tests/relatorios_receber_fixture.h"
#include "receivables/ui/rptrel_razonete_cliente.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QStatusBar>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

struct RptrelRazonete : ::testing::Test, receivables::testing::ReportsFixture {
    ScriptedMessages boxes;
    QList<QString> dumps;

    RptrelRazonete()
    {
        db::TRyApplicationContextUserData user;
        user.userCode = 1;
        user.companyCode = 1;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        company.corporateName = u"EMPRESA DEMO"_s;
        db::TRyApplicationContext::SetCompanyData(company);
        report::setPreviewHook(
            [this](const report::Document &d, const QString &) { dumps << report::dumpPages(d); });
    }
    ~RptrelRazonete() override
    {
        // Cleared first because the hook writes into this fixture's dumps.
        report::setPreviewHook({});
        db::TRyApplicationContext::ResetForTesting();
    }
    std::unique_ptr<TrptrelRazoneteCliente> abre()
    {
        auto w = std::make_unique<TrptrelRazoneteCliente>(db);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        w->wwdtpIni->setDate(QDate(2026, 11, 1));
        w->wwdtpFim->setDate(QDate(2026, 12, 31));
        return w;
    }
    // "page TOTAL" for each page footer's figure.
    static QStringList totais(const QString &dump)
    {
        QStringList out;
        QString page;
        bool next = false;
        for (const QString &line : dump.split(u'\n')) {
            // This check comes before the one for the title, so the title line itself is not taken
            // as its own figure. Lines without " text " in between are passed over, with next
            // still set.
            if (next && line.contains(u" text "_s)) {
                // For a line beginning "1 " and ending " text 380,50", the first section gives the
                // page "1" and the second "380,50", joined as "1 380,50".
                out << line.section(u' ', 0, 0) + u" "_s + line.section(u" text "_s, 1);
                next = false;
            }
            if (line.endsWith(u"text TOTAL :"_s))
                next = true;
        }
        return out;
    }
};

} // namespace

TEST_F(RptrelRazonete, TheMenuRowOpensItAndItFitsTheScreen)
{
    const app::LinhaMenuModulo *linha =
        app::LinhaPorCaption(TabelaMenuReceber(), u"Razonete Cliente"_s);
    ASSERT_NE(linha, nullptr);
    EXPECT_EQ(linha->classe, u"TrptrelRazoneteCliente"_s);
    auto w = abre();
    EXPECT_EQ(w->windowTitle(), u":: Razonete Clientes ::"_s);
    // abre() does not set the base date, so this is the window's own starting value.
    EXPECT_EQ(w->wwdtpckDtBase->date(), QDate(2026, 12, 10));
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TrptrelRazoneteCliente"_s);
}

TEST_F(RptrelRazonete, AReversedPeriodIsRefused)
{
    auto w = abre();
    // 1 October lies before the 1 November start given by abre().
    w->wwdtpFim->setDate(QDate(2026, 10, 1));
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(boxes.texts(), QStringList{u"Data final menor que inicial"_s});
    EXPECT_TRUE(dumps.isEmpty());
}

TEST_F(RptrelRazonete, PrintsEachCustomerWithItsBalancesAndThePageTotal)
{
    auto w = abre();
    ASSERT_TRUE(w->actImprimirExecute());
    ASSERT_EQ(dumps.size(), 1);
    const QString &d = dumps.at(0);
    EXPECT_TRUE(d.contains(u"text :: Razonete Clientes ::"_s));
    EXPECT_TRUE(d.contains(u"text Nome Fantasia"_s));
    EXPECT_TRUE(d.contains(u"text ALFA"_s));
    EXPECT_TRUE(d.contains(u"text BETA"_s));
    // Closing balances 300,00 and 80,50 on the one page.
    EXPECT_EQ(totais(d), QStringList{u"1 380,50"_s});
    EXPECT_EQ(w->stbPainel0->text(), u"Geração Concluida!"_s);
}

TEST_F(RptrelRazonete, AGroupSpanningTwoPagesAddsToTheSecondPageOnly)
{
    // Customer 11 gets enough instalments to run from page 1 into page 2.
    for (int p = 2; p <= 60; ++p)
        parcela(1, 101, 11, p, 1.00, QDate(2026, 12, 5));
    auto w = abre();
    ASSERT_TRUE(w->actImprimirExecute());
    ASSERT_EQ(dumps.size(), 1);
    // The loop adds 59 instalments of 1,00, so customer 11 closes at 80,50 + 59,00 = 139,50. The
    // whole sum stands on page 2, where its group ends, and page 1 keeps only customer 10's
    // 300,00.
    EXPECT_EQ(totais(dumps.at(0)), (QStringList{u"1 300,00"_s, u"2 139,50"_s}));
}

TEST_F(RptrelRazonete, NoMovementPrintsNoGroup)
{
    auto w = abre();
    w->wwdtpIni->setDate(QDate(2025, 1, 1));
    w->wwdtpFim->setDate(QDate(2025, 1, 31));
    // A period without movement is no error: the call succeeds and still previews one report.
    ASSERT_TRUE(w->actImprimirExecute());
    ASSERT_EQ(dumps.size(), 1);
    EXPECT_FALSE(dumps.at(0).contains(u"text ALFA"_s));
    // The footer prints 0,00 rather than being left out.
    EXPECT_EQ(totais(dumps.at(0)), QStringList{u"1 0,00"_s});
}
