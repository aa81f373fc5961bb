/*
 * Tests three receivables reports: the debtors' ABC curve, the open loads and the titles by
 * payment. The fixture adds sellers and one load of each kind to the shared data, then sets the
 * global user and company; abre() opens whichever window a test names. A test sets dates and
 * choices, calls actImprimirExecute() and reads the outcome from its return value, from boxes for
 * refusals and from dumps for printed pages.
 */
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/ry_check_combo.h"
#include "receivables/receivables_menu.h"
#include "receivables/tests/relatorios_receber_fixture.h"
#include "receivables/ui/filtros_relatorio.h"
#include "receivables/ui/rptrel_debitos.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QRadioButton>
#include <QStatusBar>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

struct RptrelDebitos : ::testing::Test, receivables::testing::ReportsFixture {
    ScriptedMessages boxes;
    QList<QString> dumps;

    RptrelDebitos()
    {
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 3, 'CARLOS', 'S'), (1, 4, 'DORA', 'S')"_s);
        // Load 80 is stored in LG_ROMANEIO without a seller; load 70 below is in CR_ROMANEIO under
        // seller 3, so the name CARLOS on a page tells the two kinds apart.
        db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA, SITUACAO) VALUES (1, 80, ?, '1')"_s,
                {QDateTime(QDate(2026, 12, 1), QTime())});
        db.exec(u"INSERT INTO CR_ROMANEIO (COD_EMP, ROMID, DATA, SITUACAO, COD_VEND) VALUES"
                " (1, 70, ?, '0', 3)"_s,
                {QDateTime(QDate(2026, 12, 2), QTime())});
        db::TRyApplicationContextUserData user;
        user.userCode = 1;
        user.companyCode = 1;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        // Appends one text per previewed document, so the size of dumps counts the reports that
        // got as far as the preview.
        report::setPreviewHook(
            [this](const report::Document &d, const QString &) { dumps << report::dumpPages(d); });
    }
    ~RptrelDebitos() override
    {
        // The lambda keeps a pointer to this fixture, so it must be removed while dumps still
        // exists.
        report::setPreviewHook({});
        db::TRyApplicationContext::ResetForTesting();
    }
    template <typename W> std::unique_ptr<W> abre()
    {
        auto w = std::make_unique<W>(db);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
};

} // namespace

TEST_F(RptrelDebitos, TheMenuRowsOpenThemAndTheyFitTheScreen)
{
    struct Case {
        QString caption;
        QString classe;
        app::LinhaMenuModulo::Instancia instancia;
    };
    const QList<Case> cases = {
        {u"Curva ABC dos Devedores"_s, u"TfrmCurvaABCDevedores"_s,
         app::LinhaMenuModulo::Instancia::Nova},
        {u"Romaneios em Aberto"_s, u"TfrmrptrelRomEmAberto"_s,
         app::LinhaMenuModulo::Instancia::Nova},
        {u"Por pagamento"_s, u"TrptrelTitPorPagto"_s, app::LinhaMenuModulo::Instancia::Unica},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        const app::LinhaMenuModulo *linha = app::LinhaPorCaption(TabelaMenuReceber(), c.caption);
        ASSERT_NE(linha, nullptr);
        EXPECT_EQ(linha->classe, c.classe);
        EXPECT_EQ(linha->instancia, c.instancia);
        EXPECT_EQ(linha->left, 240);
    }
    auto curva = abre<TfrmCurvaABCDevedores>();
    EXPECT_EQ(curva->windowTitle(), u":: Curva ABC dos Devedores ::"_s);
    tarvo::testing::expectFitsClerkScreens(curva.get(), u"TfrmCurvaABCDevedores"_s);
    auto rom = abre<TfrmrptrelRomEmAberto>();
    // Nothing has been clicked yet, so this pins the choice the window opens with.
    EXPECT_TRUE(rom->rdbAmbos->isChecked());
    tarvo::testing::expectFitsClerkScreens(rom.get(), u"TfrmrptrelRomEmAberto"_s);
    auto pagto = abre<TrptrelTitPorPagto>();
    EXPECT_EQ(pagto->windowTitle(), u":: Títulos por Pagamento :: "_s);
    tarvo::testing::expectFitsClerkScreens(pagto.get(), u"TrptrelTitPorPagto"_s);
}

TEST_F(RptrelDebitos, TheCurvePrintsTheRoutinesLines)
{
    auto w = abre<TfrmCurvaABCDevedores>();
    w->wwdtpIni->setDate(QDate(2026, 12, 2));
    ASSERT_TRUE(w->actImprimirExecute());
    ASSERT_EQ(dumps.size(), 1);
    EXPECT_TRUE(dumps.at(0).contains(u"text Curva ABC dos Devedores"_s));
    EXPECT_TRUE(dumps.at(0).contains(u"text ALFA"_s));
    // The constructor inserts no amounts, so 399,00 rests on what ReportsFixture sets up. A change
    // to that data can change the expected figure.
    EXPECT_TRUE(dumps.at(0).contains(u"text 399,00"_s));
}

TEST_F(RptrelDebitos, OpenLoadsCheckThePeriodAndPrintTheKindsColumn)
{
    auto w = abre<TfrmrptrelRomEmAberto>();
    w->wwdtpIni->setDate(QDate(2026, 12, 5));
    w->wwdtpFim->setDate(QDate(2026, 12, 1));
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(boxes.texts(), QStringList{u"A data inicial é maior que a final!"_s});
    // The new period, 1 to 31 December, covers both loads, dated the 1st and the 2nd, so the kind
    // chosen next and not the dates decides what prints.
    w->wwdtpIni->setDate(QDate(2026, 12, 1));
    w->wwdtpFim->setDate(QDate(2026, 12, 31));
    w->rdbCobranca->setChecked(true);
    ASSERT_TRUE(w->actImprimirExecute());
    ASSERT_EQ(dumps.size(), 1);
    EXPECT_TRUE(dumps.at(0).contains(u"text Vendedor"_s));
    // CARLOS is seller 3 of load 70, so the load from CR_ROMANEIO was printed.
    EXPECT_TRUE(dumps.at(0).contains(u"text CARLOS"_s));
    EXPECT_FALSE(dumps.at(0).contains(u"text Total Geral:"_s));
    EXPECT_EQ(w->stbPainel0->text(), u"Impressão Concluída!"_s);
}

TEST_F(RptrelDebitos, TitlesByPaymentNeedASellerAndPrintEitherLayout)
{
    auto w = abre<TrptrelTitPorPagto>();
    w->wwdtpIni->setDate(QDate(2026, 12, 1));
    w->wwdtpFim->setDate(QDate(2026, 12, 31));
    // Clears whatever the window ticked on opening, so that the call meets an empty seller list.
    w->cxckhbxVendedor->unselectAll();
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(boxes.texts(), QStringList{u"Por favor, informe ao menos um vendedor."_s});
    w->cxckhbxVendedor->setChecked(0, true);
    ASSERT_TRUE(w->actImprimirExecute());
    // The first print used the layout chosen on opening, Analítico; position 1 switches to
    // Sintético.
    w->wwrdgTipoImp->findChildren<QRadioButton *>().at(1)->setChecked(true);
    ASSERT_TRUE(w->actImprimirExecute());
    // Three calls but two dumps: the refused one previewed nothing.
    ASSERT_EQ(dumps.size(), 2);
    EXPECT_TRUE(dumps.at(0).contains(u"text Títulos por Pagamento - Analítico"_s));
    EXPECT_TRUE(dumps.at(1).contains(u"text Títulos por Pagamento - Sintético"_s));
    // Both layouts must show the same amount, as the choice changes the detail and not the
    // figures.
    for (const QString &d : dumps)
        EXPECT_TRUE(d.contains(u"text 99,00"_s));
}
