/*
 * Checks two receivables report windows, the customer rating and the customers' credit limits,
 * from their menu rows to the printed page. The fixture sets the global user and company, abre()
 * builds either window, and a test sets filters and calls actImprimirExecute(). The preview hook
 * keeps each report twice: as text for searching and as a Document for measuring.
 */
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/text_metrics.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "receivables/receivables_menu.h"
#include "receivables/tests/relatorios_receber_fixture.h"
#include "receivables/ui/filtros_relatorio.h"
#include "receivables/ui/rptrel_credito.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include <vector>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

struct RptrelCredito : ::testing::Test, receivables::testing::ReportsFixture {
    ScriptedMessages boxes;
    QList<QString> dumps;
    std::vector<report::Document> documentos;

    RptrelCredito()
    {
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 3, 'CARLOS', 'S'), (1, 4, 'DORA', 'S')"_s);
        // A user record: his lists carry their all-items.
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, APELIDO, HABVISFIL, HABVISSUPER)"
                " VALUES (1, 1, 'ANA', 'N', 'N')"_s);
        db::TRyApplicationContextUserData user;
        user.userCode = 1;
        user.companyCode = 1;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        report::setPreviewHook(
            [this](const report::Document &d, const QString &) {
                dumps << report::dumpPages(d);
                // The document arrives by reference for the length of the call, so a copy is
                // stored for the test to measure later.
                documentos.push_back(d);
            });
    }
    ~RptrelCredito() override
    {
        // Both the hook and the context are global, so they are reset here; a hook left behind
        // would write to the destroyed dumps and documentos.
        report::setPreviewHook({});
        db::TRyApplicationContext::ResetForTesting();
    }
    template <typename W> std::unique_ptr<W> abre()
    {
        auto w = std::make_unique<W>(db);
        // Closing must not delete the window, as the returned unique_ptr does that.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
};

} // namespace

TEST_F(RptrelCredito, TheMenuRowsOpenThemAndTheyFitTheScreen)
{
    for (const auto &[caption, classe] : QList<std::pair<QString, QString>>{
             {u"Assiduidade(Rating)"_s, u"TrptrelAssiduidade"_s},
             {u"Limite de Crédito dos Clientes"_s, u"TrptrelLimiteCredito"_s}}) {
        const app::LinhaMenuModulo *linha = app::LinhaPorCaption(TabelaMenuReceber(), caption);
        // ASSERT stops here on a caption with no row, since the lines below read through linha.
        ASSERT_NE(linha, nullptr) << caption.toStdString();
        EXPECT_EQ(linha->classe, classe);
        EXPECT_EQ(linha->left, 240);
    }
    auto a = abre<TrptrelAssiduidade>();
    EXPECT_EQ(a->windowTitle(), u":: Assiduidade(Rating) ::"_s);
    tarvo::testing::expectFitsClerkScreens(a.get(), u"TrptrelAssiduidade"_s);
    auto l = abre<TrptrelLimiteCredito>();
    EXPECT_EQ(l->windowTitle(), u":: Limite de Crédito dos Clientes ::"_s);
    tarvo::testing::expectFitsClerkScreens(l.get(), u"TrptrelLimiteCredito"_s);
}

TEST_F(RptrelCredito, TheRatingPrintsPerSellerWithTheLegend)
{
    auto w = abre<TrptrelAssiduidade>();
    // Start 1 December against end 1 November is refused. Later only the end moves, to 31
    // December, and the single dump shows that the refused call previewed nothing.
    w->wwdtpIni->setDate(QDate(2026, 12, 1));
    w->wwdtpFim->setDate(QDate(2026, 11, 1));
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(boxes.texts(), QStringList{u"Data inicial maior que a final!"_s});
    w->wwdtpFim->setDate(QDate(2026, 12, 31));
    w->wwrdgClientes->findChildren<QRadioButton *>().at(2)->setChecked(true);
    w->wwrdgAgrupamento->findChildren<QRadioButton *>().at(1)->setChecked(true);
    ASSERT_TRUE(w->actImprimirExecute());
    ASSERT_EQ(dumps.size(), 1);
    // Position 1 of wwrdgAgrupamento groups by seller, so the total line appears once per seller,
    // twice here.
    EXPECT_EQ(dumps.at(0).count(u"text Total Vendedor...:"_s), 2);
    EXPECT_TRUE(dumps.at(0).contains(u"text Dias Máx. Atraso"_s));
    EXPECT_TRUE(dumps.at(0).contains(u"text 30 dias"_s));
    // Every title and figure of the page fits the column it stands in.
    ASSERT_EQ(documentos.size(), 1u);
    int titulos = 0;
    for (const report::Element &e : documentos[0].pages.at(0).elements) {
        // Skips what has no column to overflow: non-text elements, texts without a width and empty
        // texts.
        if (e.kind != report::ElementKind::Text || e.widthMm <= 0 || e.text.isEmpty())
            continue;
        // The conditional binds after the comparisons, so this adds 1 when the text is either
        // title and 0 otherwise.
        titulos += e.text == u"Inadimplentes"_s || e.text == u"Antecipação"_s ? 1 : 0;
        EXPECT_LE(report::textWidthMm(e.text, e.font), e.widthMm + 0.01)
            << e.text.toStdString() << " at " << e.xMm;
    }
    // Shows that the loop did measure column titles; with all elements skipped, the width check
    // alone would pass.
    EXPECT_EQ(titulos, 2);
}

TEST_F(RptrelCredito, ATypedCustomerLocksItsChoicesAndExhaustedCreditPrintsZero)
{
    // A limit of 200 against 300 in use would leave 200 - 300 = -100, which the page must show as
    // 0,00.
    db.exec(u"UPDATE TCLIENTES SET CLIVLRLIMCRD = 200, CLIQTDTITVCDBLQ = 0, CLIQTDTITABEBLQ = 1"
            " WHERE COD_EMP = 1 AND COD_CLI = 10"_s);
    auto w = abre<TrptrelLimiteCredito>();
    w->Ecli->setText(u"10"_s);
    // setText() moves no focus, so the leave handler that looks the customer up is called by hand.
    w->EcliExit();
    EXPECT_EQ(w->Enome->text(), u"ALFA"_s);
    EXPECT_FALSE(w->cbbVendedor->isEnabled());
    EXPECT_FALSE(w->wwrdgCliente->isEnabled());
    EXPECT_FALSE(w->wwrdgRegCredito->isEnabled());
    // The unchecked period is still checked for order.
    w->wwdtpIni->setDate(QDate(2027, 1, 1));
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(boxes.texts(), QStringList{u"Data inicial maior que a final!"_s});
    w->wwdtpIni->setDate(QDate(2026, 12, 10));
    ASSERT_TRUE(w->actImprimirExecute());
    ASSERT_EQ(dumps.size(), 1);
    const QString &d = dumps.at(0);
    EXPECT_TRUE(d.contains(u"text 10 - ALFA"_s));
    EXPECT_TRUE(d.contains(u"text D I S P O N Í V E L"_s));
    EXPECT_FALSE(d.contains(u"-100"_s));
    EXPECT_TRUE(d.contains(u"text 0,00"_s));
}
