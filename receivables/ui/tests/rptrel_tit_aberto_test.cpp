/*
 * Tests the open-titles report: its filters, the locks a chosen customer puts on them, and the
 * columns and totals it prints. The constructor seeds sellers and cities and sets the global user
 * and company; abre() opens the window with a fixed period. Tests then adjust filters, call
 * actImprimirExecute() and search the page text stored by the preview hook. The last test
 * registers its own customer search dialog to drive the search button.
 */
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/ry_check_combo.h"
#include "receivables/receivables_menu.h"
#include "receivables/tests/relatorios_receber_fixture.h"
#include "receivables/titulos_abertos.h"
#include "receivables/ui/rptrel_tit_aberto.h"

#include <QAction>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

struct RptrelTitAberto : ::testing::Test, receivables::testing::ReportsFixture {
    ScriptedMessages boxes;
    QList<QString> dumps;

    RptrelTitAberto()
    {
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 3, 'CARLOS', 'S'), (1, 4, 'DORA', 'S')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 5, 'CAMPINAS', 'SP'), (1, 6, 'SANTOS', 'SP')"_s);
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
    ~RptrelTitAberto() override
    {
        // The hook is global and points at this object, so leaving it set would let a later
        // preview write into a destroyed list.
        report::setPreviewHook({});
        db::TRyApplicationContext::ResetForTesting();
    }

    std::unique_ptr<TUR_rptrelTitAberto> abre()
    {
        auto w = std::make_unique<TUR_rptrelTitAberto>(db);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        w->wwdtpIni->setDate(QDate(2026, 11, 1));
        w->wwdtpFim->setDate(QDate(2027, 1, 31));
        return w;
    }
    static void escolhe(QGroupBox *group, int index)
    {
        // setChecked() emits toggled() but not clicked(), so a handler bound to clicked() would
        // not run here.
        group->findChildren<QRadioButton *>().at(index)->setChecked(true);
    }
};

} // namespace

TEST_F(RptrelTitAberto, TheMenuRowOpensItAndItFitsTheScreen)
{
    const app::LinhaMenuModulo *linha =
        app::LinhaPorCaption(TabelaMenuReceber(), u"Titulos em aberto - C.R"_s);
    ASSERT_NE(linha, nullptr);
    EXPECT_EQ(linha->classe, u"TUR_rptrelTitAberto"_s);
    EXPECT_EQ(linha->instancia, app::LinhaMenuModulo::Instancia::Nova);
    EXPECT_EQ(linha->left, 240);
    auto w = abre();
    EXPECT_EQ(w->windowTitle(), u":: Títulos em Aberto ::"_s);
    // Position 0 is ticked by the window itself, so a report can run without touching either list.
    EXPECT_TRUE(w->cxckhbxVendedor->isChecked(0));
    EXPECT_TRUE(w->cxckhbxCidade->isChecked(0));
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TUR_rptrelTitAberto"_s);
}

TEST_F(RptrelTitAberto, RefusesMissingListsAndAReversedPeriod)
{
    struct Case {
        int what;
        QString message;
    };
    const QList<Case> cases = {
        {0, u"Por favor, informe ao menos um vendedor."_s},
        {1, u"Por favor, informe ao menos uma cidade."_s},
        {2, u"A data inicial é maior que a final!"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        boxes.clear();
        // Each case opens a new window, so just one filter is wrong at a time. In the last, the
        // end of 1 October falls before the 1 November start.
        auto w = abre();
        if (c.what == 0)
            w->cxckhbxVendedor->unselectAll();
        else if (c.what == 1)
            w->cxckhbxCidade->unselectAll();
        else
            w->wwdtpFim->setDate(QDate(2026, 10, 1));
        EXPECT_FALSE(w->actImprimirExecute());
        EXPECT_EQ(boxes.texts(), QStringList{c.message});
    }
    // dumps is not cleared between cases, so this covers all three refusals.
    EXPECT_TRUE(dumps.isEmpty());
}

TEST_F(RptrelTitAberto, ATypedCustomerLocksTheSellersAndTheCustomerChoices)
{
    auto w = abre();
    w->Ecli->setText(u"10"_s);
    w->EcliExit();
    EXPECT_EQ(w->Enome->text(), u"ALFA"_s);
    EXPECT_FALSE(w->cxckhbxVendedor->isEnabled());
    EXPECT_FALSE(w->wwrdgCliente->isEnabled());
    EXPECT_FALSE(w->wwrdgRegCredito->isEnabled());
    EXPECT_TRUE(w->actImprimirExecute());
    ASSERT_EQ(dumps.size(), 1);
    EXPECT_TRUE(dumps.at(0).contains(u"text ALFA"_s));
    EXPECT_FALSE(dumps.at(0).contains(u"text BETA"_s));
    w->Ecli->clear();
    w->EcliExit();
    EXPECT_TRUE(w->cxckhbxVendedor->isEnabled());
    EXPECT_TRUE(w->wwrdgCliente->isEnabled());
}

TEST_F(RptrelTitAberto, RoutesYesAddsTheTwoColumnsAndKeepsTheTotals)
{
    auto w = abre();
    // The first run keeps the choice the window opened with, and serves as the comparison for the
    // second.
    ASSERT_TRUE(w->actImprimirExecute());
    escolhe(w->wwrdgImpRomaneios, 1);
    ASSERT_TRUE(w->actImprimirExecute());
    ASSERT_EQ(dumps.size(), 2);
    EXPECT_FALSE(dumps.at(0).contains(u"Rom.Carga"_s));
    EXPECT_TRUE(dumps.at(1).contains(u"text Rom.Carga"_s));
    EXPECT_TRUE(dumps.at(1).contains(u"text Rom.Cob."_s));
    for (const QString &d : dumps) {
        EXPECT_TRUE(d.contains(u"text Valor Total dos Registros:"_s));
        // 380,50 is 300,00 of customer 10 plus 80,50 of customer 11; the extra columns must not
        // alter it.
        EXPECT_TRUE(d.contains(u"text 380,50"_s));
        EXPECT_EQ(d.count(u"text Total do Cliente:"_s), 2);
    }
}

TEST_F(RptrelTitAberto, AnInactiveCustomersHistoryReplacesItsColumnsAndTotal)
{
    auto w = abre();
    w->rbtTitAbeCliInativo->setChecked(true);
    ASSERT_TRUE(w->actImprimirExecute());
    ASSERT_EQ(dumps.size(), 1);
    const QString &dump = dumps.at(0);
    EXPECT_TRUE(dump.contains(u"text PROTESTO EM 2025"_s));
    EXPECT_TRUE(dump.contains(u"text Histórico"_s));
    // Customer 10 keeps its columns and total; customer 11 prints its history only.
    EXPECT_EQ(dump.count(u"text Total do Cliente:"_s), 1);
    // The \n ties the match to the end of a line, so a longer text such as "Títulos em Aberto" is
    // not counted.
    EXPECT_EQ(dump.count(u"text Título\n"_s), 1);
    // A grand total of 380,50 would not match, because "text " has to stand directly before 80,50.
    EXPECT_EQ(dump.count(u"text 80,50"_s), 0);
}

TEST_F(RptrelTitAberto, AnEmptyResultPrintsZeroCounts)
{
    auto w = abre();
    w->wwdtpIni->setDate(QDate(2020, 1, 1));
    w->wwdtpFim->setDate(QDate(2020, 1, 31));
    ASSERT_TRUE(w->actImprimirExecute());
    ASSERT_EQ(dumps.size(), 1);
    EXPECT_TRUE(dumps.at(0).contains(u"text Total de Registros:"_s));
    EXPECT_TRUE(dumps.at(0).contains(u"text 0,00"_s));
}

TEST_F(RptrelTitAberto, TheCustomerSearchWindowLocksTheSellers)
{
    // The customer search as the sales area registers it: modal, its choice readable.
    const auto consulta = [](int codigo) {
        // The factory runs later, at the click, so codigo is captured by value. A second call
        // registers under the same name, and the last one has to win for the cancel below.
        registerFormClass(u"TF_conCliente"_s, [codigo]() -> QWidget * {
            auto *dialog = new QDialog;
            dialog->setProperty("CodCli", codigo);
            // The trailing space is there to be trimmed: Enome is expected to read BETA.
            dialog->setProperty("NomeFantasia", u"BETA "_s);
            // A zero timer fires once an event loop runs, here that of the modal dialog, and
            // closes it without a user. Code 11 accepts; 0 rejects, as a cancelled search.
            QTimer::singleShot(0, dialog, codigo ? &QDialog::accept : &QDialog::reject);
            return dialog;
        });
    };
    auto w = abre();
    consulta(11);
    w->btnPesquisar->click();
    EXPECT_EQ(w->Ecli->text(), u"11"_s);
    EXPECT_EQ(w->Enome->text(), u"BETA"_s);
    EXPECT_FALSE(w->cxckhbxVendedor->isEnabled());
    consulta(0);
    w->btnPesquisar->click();
    // Cancelling the search releases the sellers that choosing customer 11 had locked.
    EXPECT_TRUE(w->cxckhbxVendedor->isEnabled());
    EXPECT_TRUE(boxes.empty());
}
