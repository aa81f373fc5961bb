// The receivable overdue and by-issue prints: their menu rows, their checks and the pages they
// preview.

#include "framework/app/module_menu_table.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/window_opener.h"
#include "receivables/receivables_menu.h"
#include "receivables/tests/relatorios_receber_fixture.h"
#include "receivables/ui/r_tit_atraso_emissao.h"
#include "receivables/ui/receivables_windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// The reports' company (today 10/12/2026), trade name "ALFA DISTRIBUIDORA" in its parameters,
// branches 1 MATRIZ and 2 FILIAL, sellers 3 CARLOS and 4 DANI, payment condition 1 on every
// title.
struct Impressoes : ::testing::Test, receivables::testing::ReportsFixture {
    // Holds the text of each message box in the order raised. Tests compare the whole list, so an
    // extra box fails them as surely as a missing one.
    ScriptedMessages caixas;
    // One copied document per print that reached the preview, in print order. A refused print must
    // leave it as it was.
    std::vector<report::Document> previas;

    // The bases are built before this body runs, so the fixture's `db` is already usable and its
    // titles can be updated here.
    Impressoes()
    {
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, PARCELAS) VALUES"
                " (1, 1, '30 DIAS', 1)"_s);
        // There is no WHERE, so every title present at this moment gets the condition inserted
        // just above. A title that a test adds later has to name its own.
        db.exec(u"UPDATE CR_TITULO SET COD_PAGTO = 1"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 3, 'CARLOS', 'S'), (1, 4, 'DANI', 'S')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'FILIAL')"_s);
        db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, NOMEFANTASIA) VALUES"
                " (1, 'ALFA DISTRIBUIDORA')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 5, 'CAMPINAS', 'SP'), (1, 6, 'SANTOS', 'SP')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, HABVISFIL,"
                " HABVISSUPER) VALUES (1, 1, 'ANA', 'ANA', 'N', 'N')"_s);
        // The context is static state and receives the address of this fixture's `db`, which is
        // why the destructor has to reset it before the base holding `db` goes away.
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextUserData user;
        user.userCode = 1;
        user.companyCode = 1;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        company.corporateName = u"EMPRESA DEMO"_s;
        db::TRyApplicationContext::SetCompanyData(company);
        report::setPreviewHook(
            [this](const report::Document &d, const QString &) { previas.push_back(d); });
    }
    // A destructor body runs before the members are destroyed. The hook captures `this`, so it is
    // removed while `previas` still exists; left installed, the next preview would write into a
    // dead vector.
    ~Impressoes() override
    {
        report::setPreviewHook({});
        db::TRyApplicationContext::ResetForTesting();
    }
    template <class W> std::unique_ptr<W> abre()
    {
        auto w = std::make_unique<W>(db);
        // The unique_ptr owns the window. With delete-on-close left on, closing it would free it a
        // second time.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    static void foto(const report::Document &d, const QString &nome)
    {
        // Five pixels per millimetre, the same factor given to paintPage; the two must change
        // together. A page of 210 x 297 mm becomes 1050 x 1485 pixels.
        QImage pagina(int(d.setup.widthMm * 5), int(d.setup.heightMm * 5), QImage::Format_RGB32);
        // A QImage created by size has undefined contents, so the paper must be filled before
        // painting.
        pagina.fill(Qt::white);
        {
            // The inner block ends the painter before the image is handed on for saving.
            QPainter p(&pagina);
            report::paintPage(p, d.pages.at(0), 5.0);
        }
        tarvo::testing::salvaFoto(pagina, nome);
    }
};

} // namespace

TEST_F(Impressoes, BothOpenFromTheirReceivablesRowsAndFitTheScreens)
{
    // The menu row gives just a class name, so the classes have to be registered before the opener
    // is asked for one.
    registerReceivablesWindows();
    for (const auto &[caption, titulo] :
         {std::pair{u"Titulos em atraso - C.R"_s, u":: Titulos em atraso ::"_s},
          std::pair{u"Relatório por Emissão"_s, u":: Titulos por emissão ::"_s}}) {
        const app::LinhaMenuModulo *linha = app::LinhaPorCaption(TabelaMenuReceber(), caption);
        ASSERT_NE(linha, nullptr);
        std::unique_ptr<QWidget> w(ui::windowOpener().open(linha->classe, ui::ModoAbertura()));
        // If no window comes back, the collected messages are printed as the likely reason.
        ASSERT_NE(w, nullptr) << caixas.texts().join(u" | "_s).toStdString();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        EXPECT_EQ(w->windowTitle(), titulo);
        tarvo::testing::expectFitsClerkScreens(w.get(), linha->classe);
    }
    EXPECT_TRUE(caixas.texts().isEmpty()) << caixas.texts().join(u" | "_s).toStdString();
}

TEST_F(Impressoes, TheOverduePrintAndItsChecks)
{
    auto w = abre<TR_tit_atraso>();
    EXPECT_EQ(w->cbbFilial->currentText(), u"000-TODAS"_s);
    EXPECT_EQ(w->wwdtpBase->date(), QDate(2026, 12, 10));
    // Another choice is undone at the next activation.
    w->cbbFilial->setCurrentIndex(1);
    w->cbbVendedor->setCurrentIndex(1);
    // Called by hand, so the check does not depend on the desktop delivering an activation event.
    w->FormActivate();
    EXPECT_EQ(w->cbbFilial->currentIndex(), 0);
    EXPECT_EQ(w->cbbVendedor->currentIndex(), 0);

    // click() toggles the box: this one shows Ecli and makes a client compulsory, so an empty code
    // refuses the print. The second click below lifts the demand before the real print.
    w->CheckBox2->click();
    EXPECT_TRUE(w->Ecli->isVisibleTo(w.get()));
    EXPECT_FALSE(w->BitBtn1Click());
    EXPECT_EQ(caixas.texts(), QStringList{u"Selecione o código do Cliente"_s});
    w->Ecli->setText(u"11"_s);
    // Setting the text from code does not move the focus, so the exit handler that looks up the
    // name is called directly.
    w->EcliExit();
    EXPECT_EQ(w->Enome->text(), u"BETA"_s);
    w->Ecli->setText(u"999"_s);
    w->EcliExit();
    // An unknown code must clear BETA, or the previous client's name would stand beside the new
    // code.
    EXPECT_TRUE(w->Enome->text().isEmpty());
    w->CheckBox2->click();

    w->wwdtpBase->setDate(QDate(2026, 12, 5));
    ASSERT_TRUE(w->BitBtn1Click());
    ASSERT_EQ(previas.size(), 1u);
    // A dump line starts with the page and the position and then gives the kind and the text, so
    // these checks fix the heading's place as well as its wording.
    const QString dump = report::dumpPages(previas[0]);
    EXPECT_TRUE(dump.contains(u"1 10.0 10.0 text Empresa : ALFA DISTRIBUIDORA"_s))
        << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"text Total de Registros 2 Valor total 230,50"_s));
    EXPECT_FALSE(dump.contains(u"Vendedor:"_s));
    foto(previas[0], u"TR_tit_atraso"_s);
}

TEST_F(Impressoes, TheByIssuePrintPaidRowsAndAnEmptyPeriod)
{
    auto w = abre<TR_tit_emissao>();
    EXPECT_EQ(w->cbbVendedor->currentText(), u"000-TODOS"_s);
    w->wwdtpIni->setDate(QDate(2025, 1, 1));
    w->wwdtpFim->setDate(QDate(2025, 1, 31));
    // No title falls in January 2025: the print returns false, shows one message and never reaches
    // the preview.
    EXPECT_FALSE(w->BitBtn1Click());
    EXPECT_EQ(caixas.texts(), QStringList{u"Não existe movimento neste periodo"_s});
    EXPECT_TRUE(previas.empty());
    w->wwdtpIni->setDate(QDate(2026, 11, 1));
    w->wwdtpFim->setDate(QDate(2026, 10, 1));
    EXPECT_FALSE(w->BitBtn1Click());
    // The list was not cleared and still holds the empty-period message, so the newest entry is
    // the one compared.
    EXPECT_EQ(caixas.texts().last(), u"Data inicial maior que a final!"_s);

    w->wwdtpFim->setDate(QDate(2026, 11, 30));
    // The radio buttons are taken in child order; index 2 is the choice that prints as "Ambos",
    // and it also hides the position box.
    w->wwrdgTitulos->findChildren<QRadioButton *>().at(2)->setChecked(true);
    EXPECT_FALSE(w->chkPosicao->isVisibleTo(w.get()));
    ASSERT_TRUE(w->BitBtn1Click());
    ASSERT_EQ(previas.size(), 1u);
    const QString dump = report::dumpPages(previas[0]);
    // The closing line break ties the match to the end of the text, so a longer heading would
    // fail.
    EXPECT_TRUE(dump.contains(u"1 5.0 10.0 text Consolidado\n"_s)) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"text Situação: Ambos"_s));
    EXPECT_TRUE(dump.contains(u"1 95.0 "_s)); // the paid row's payment date
    // The payment of 03/12 lies after the period's end of 30/11: the period selects by issue date
    // and does not limit payments.
    EXPECT_TRUE(dump.contains(u"text 03/12/26"_s));
    foto(previas[0], u"TR_tit_emissao"_s);
}
