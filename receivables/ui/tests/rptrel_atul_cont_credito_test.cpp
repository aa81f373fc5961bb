/*
 * Drives the credit-limit update window against the fixture database, from its opening and filter
 * checks to the limits it writes. The constructor seeds rows and sets the global user and company,
 * abre() opens a window with its lists ticked, and ValidaFiltros() or actImprimirExecute() then
 * runs on it. Messages are scripted and read through boxes, while a global preview hook turns
 * previewed reports into text in dumps.
 */
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/ry_check_combo.h"
#include "receivables/tests/relatorios_receber_fixture.h"
#include "receivables/ui/filtros_relatorio.h"
#include "receivables/ui/receivables_windows.h"
#include "receivables/ui/rptrel_atul_cont_credito.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

struct AtulContCredito : ::testing::Test, receivables::testing::ReportsFixture {
    ScriptedMessages boxes;
    QList<QString> dumps;

    AtulContCredito()
    {
        // ALTERAR is the only right granted here; INCLUIR and EXCLUIR stay 'N', so the update has
        // to work for a user with just that right.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Principal', 5, 5, 'N', 'S', 'N')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 3, 'CARLOS', 'S'), (1, 4, 'DORA', 'S')"_s);
        db::TRyApplicationContextUserData user;
        user.userCode = 1;
        user.companyCode = 1;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        report::setPreviewHook(
            [this](const report::Document &d, const QString &) { dumps << report::dumpPages(d); });
    }
    ~AtulContCredito() override
    {
        // The hook holds this, so it has to go before dumps is destroyed, or a later preview would
        // write into a dead fixture.
        report::setPreviewHook({});
        db::TRyApplicationContext::ResetForTesting();
    }
    std::unique_ptr<TfrmrptrelAtulContCredito> abre()
    {
        auto w = std::make_unique<TfrmrptrelAtulContCredito>(db);
        // The unique_ptr owns the window. If closing also deleted it, the pointer would delete it
        // a second time.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        // The lists of the fixture: the all-items may be missing; tick every item.
        for (TRyCheckCombo *c : {w->cxckhbxVendedor, w->cxckhbxCondPagto, w->cxckhbxCidade,
                                 w->cxckhbxItinerario, w->cxckhbxClassifcacao})
            if (c->itemCount() == 0)
                c->addCheckItem(u"000-TODOS"_s);
        // Position 0 exists in each list by now, since an empty one was just given an entry.
        for (TRyCheckCombo *c : {w->cxckhbxVendedor, w->cxckhbxCondPagto, w->cxckhbxCidade,
                                 w->cxckhbxItinerario, w->cxckhbxClassifcacao})
            c->setChecked(0, true);
        return w;
    }
    // click() also emits clicked(), which setChecked() does not, and at() requires i to be a valid
    // position among the group's radio buttons.
    static void escolhe(QGroupBox *g, int i)
    {
        g->findChildren<QRadioButton *>().at(i)->click();
    }
    // Reads the limit from the table itself, so a test sees what was written and not what the
    // window shows.
    double valor(int cliente)
    {
        return db.scalar(u"SELECT CLIVLRLIMCRD FROM TCLIENTES WHERE COD_EMP = 1 AND COD_CLI = ?"_s,
                         {cliente})
            .toDouble();
    }
};

} // namespace

TEST_F(AtulContCredito, OpensInPlaceOfThePlaceholderAndFitsTheScreen)
{
    // Registered by the receivables windows, the program's placeholder is never put in its place.
    forgetFormClasses();
    registerReceivablesWindows();
    EXPECT_TRUE(isFormClassRegistered(u"TfrmrptrelAtulContCredito"_s));
    auto janela = abre();
    EXPECT_EQ(janela->windowTitle(), u":: Atualização - Limite de Crédito :: "_s);
    EXPECT_EQ(janela->actImprimir->text(), u"Atualizar  "_s);
    EXPECT_FALSE(janela->dbedtDataValidadeIni->isHidden());
    tarvo::testing::expectFitsClerkScreens(janela.get(), u"TfrmrptrelAtulContCredito"_s);
}

TEST_F(AtulContCredito, ValidatesThePeriodAndTheNewData)
{
    struct Case {
        const char *what;
        int data;         // validity-date filter
        QString novaData; // new date
        QString message;
    };
    // The dates count on a current day of 10/12/2026. So 09/12/26 fails as one day too early,
    // while 10/12/26 gets past that check and stops at the empty value.
    const QList<Case> cases = {
        {"period needed", 1, u"10/12/26"_s, u"Data de Validade Inicial não esta preenchida!"_s},
        {"yesterday", 2, u"09/12/26"_s,
         u"Dados para Atualização:\nData de Validade não pode ser menor que a data atual!"_s},
        {"no value", 2, u"10/12/26"_s, u"Dados para Atualização:\nValor do Limite não esta preenchido!"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        // A new window per case keeps one case's filters out of the next.
        auto w = abre();
        escolhe(w->wwrdgData, c.data);
        w->dbedtDataValidadeAtul->setText(c.novaData);
        EXPECT_FALSE(w->ValidaFiltros());
        EXPECT_EQ(boxes.texts(), QStringList{c.message});
    }
    // Today with a value passes.
    boxes.clear();
    auto w = abre();
    escolhe(w->wwrdgData, 2);
    w->dbedtDataValidadeAtul->setText(u"10/12/26"_s);
    w->edtValorLimite->setText(u"1234.5"_s);
    EXPECT_TRUE(w->ValidaFiltros());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(AtulContCredito, NoAfterThePreviewChangesNothingAndYesWritesAndLists)
{
    auto w = abre();
    escolhe(w->wwrdgData, 2);
    escolhe(w->wwrdgAtualizar, 1);
    w->edtValorLimite->setText(u"1234,5"_s);
    // The answer is given first because actImprimirExecute() asks its question before it returns.
    boxes.answerNo();
    EXPECT_FALSE(w->actImprimirExecute());
    ASSERT_EQ(dumps.size(), 1);
    EXPECT_TRUE(dumps.at(0).contains(u"text Pré Visualização"_s));
    EXPECT_DOUBLE_EQ(valor(10), 1000.0);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.texts().at(0), u"ANA, deseja realmente atualizar o Limite de Crédito do(s)"
                                    " Cliente(s) listados no relatório?"_s);
    // Only the messages are cleared. dumps keeps the first run's preview, so the second run's
    // preview and listing make three, with the listing at index 2.
    boxes.clear();
    w->edtValorLimite->setText(u"1234.5"_s);
    boxes.answerYes();
    EXPECT_TRUE(w->actImprimirExecute());
    for (const int c : {10, 11})
        EXPECT_DOUBLE_EQ(valor(c), 1234.50);
    ASSERT_EQ(dumps.size(), 3);
    EXPECT_TRUE(dumps.at(2).contains(u"text Listagem - Limite de Crédito Atualizado"_s));
    EXPECT_TRUE(dumps.at(2).contains(u"text Vlr.Antigo "_s));
    EXPECT_TRUE(dumps.at(2).contains(u"text 1.000,00"_s));
    // This run picked position 1 of wwrdgAtualizar, for which the listing shows the old value but
    // no old date.
    EXPECT_FALSE(dumps.at(2).contains(u"text Dt.Antiga"_s));
}
