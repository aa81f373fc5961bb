// The class, city and manufacturer sales windows over a small company: opened from their menu
// rows, the cost choice that follows the branch, their checks and their printed reports.
#include "commercial/sales_menu_table.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/ry_check_combo.h"
#include "reports/tests/vendas_fixture.h"
#include "reports/ui/frm_rel_vda_classe.h"
#include "reports/ui/reports_windows.h"

#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QPainter>
#include <QStatusBar>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// 25/03/2024: order 1 (seller 5, CAMPINAS) of rice (ALIMENTOS, FAB UM) and juice (BEBIDAS,
// FAB DOIS).
struct TelasVendasGrupo : ::testing::Test, reports::testing::VendasFixture {
    // Collects the message boxes of the whole test, so a later comparison of the list also covers
    // earlier steps unless it is cleared.
    ScriptedMessages boxes;
    // The reports printed so far, in order, filled by the preview hook.
    QList<report::Document> docs;

    // The hook is global and captures this fixture, so the destructor has to remove it. The rows
    // are linked by code: ARROZ is class 2 and manufacturer 1, SUCO is class 1 and manufacturer 2.
    TelasVendasGrupo()
    {
        report::setPreviewHook(
            [this](const report::Document &d, const QString &) { docs << d; });
        // BEBIDAS gets the lower code on purpose of the order check: a report sorted by class code
        // would put it before ALIMENTOS.
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES"
                " (1, 1, 'BEBIDAS'), (1, 2, 'ALIMENTOS')"_s);
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES"
                " (1, 1, 'FAB UM'), (1, 2, 'FAB DOIS')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 100, 'CAMPINAS', 'SP')"_s);
        db.exec(u"UPDATE TCLIENTES SET CIDADE = 100 WHERE COD_EMP = 1"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, CLASSE, FABRICANTE)"
                " VALUES (1, 1, 'ARROZ', 2, 1), (1, 2, 'SUCO', 1, 2)"_s);
        // No items from the fixture, since the two inserted next need their own price, discount
        // and cost. ARROZ totals 10 x (5 - 0,5) = 45 and SUCO 2 x 10 = 20.
        pedido({.codigo = 1, .data = dia(25), .vendedor = 5, .itens = 0});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT,"
                " DESCONTO, VR_CUSTO, VR_TOTAL) VALUES (1, 1, 1, '1', 10, 5, 0.5, 2, 45),"
                " (1, 1, 2, '2', 2, 10, 0, 6, 20)"_s);
    }
    // Drops the hook; left in place, the next report previewed would write into the docs of a
    // destroyed fixture.
    ~TelasVendasGrupo() override { report::setPreviewHook({}); }
    // Opens a window directly on the fixture's database. Delete-on-close is turned off because the
    // unique_ptr owns the window, and closing it would otherwise lead to a second delete.
    template <typename W> std::unique_ptr<W> abre()
    {
        auto w = std::make_unique<W>(db);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    // Follows the path of the menu: caption to row, row to class name, class name to window. It
    // returns void because ASSERT_NE needs that, and a failed assertion leaves this helper but not
    // the test that called it.
    template <typename W> void abrePeloMenu(const QString &caption, const QString &classe)
    {
        const commercial::LinhaMenuVendas *linha = commercial::LinhaMenuVendasPorCaption(caption);
        ASSERT_NE(linha, nullptr);
        EXPECT_EQ(linha->classe, classe);
        // CriaFormPorNome receives nothing but a class name, so the connection has to be set in
        // the application context beforehand.
        db::TRyApplicationContext::SetConnections(&db);
        // Starts from an empty registry so that what is created comes from the registration on the
        // next line; the same call at the end leaves nothing registered for other tests.
        forgetFormClasses();
        registerReportsWindows();
        std::unique_ptr<QWidget> criada(CriaFormPorNome(linha->classe));
        // Fails both when no window was created and when it is of another class, as qobject_cast
        // gives null in either case.
        EXPECT_NE(qobject_cast<W *>(criada.get()), nullptr);
        forgetFormClasses();
    }
    // Paints the first page, so the document must have at least one. The size is an A4 sheet on
    // its side, 297 x 210 mm, which at 3 pixels per millimetre makes 891 x 630.
    static void foto(const report::Document &doc, const QString &nome)
    {
        const double px = 3.0;
        QImage img(int(297 * px), int(210 * px), QImage::Format_RGB32);
        // A new QImage holds undefined pixels, so the paper has to be painted white first.
        img.fill(Qt::white);
        QPainter painter(&img);
        report::paintPage(painter, doc.pages.front(), px);
        // Ends painting before the image is handed on, while the painter is still in scope.
        painter.end();
        tarvo::testing::salvaFoto(img, nome);
    }
};

} // namespace

TEST_F(TelasVendasGrupo, TheClassWindowsCostFollowsTheBranchAndThePeriod)
{
    abrePeloMenu<TfrmRelVdaClasse>(u"Vendas por classes"_s, u"TfrmRelVdaClasse"_s);
    auto w = abre<TfrmRelVdaClasse>();
    EXPECT_EQ(w->windowTitle(), u"::  Classe de Produtos ::"_s);
    EXPECT_EQ(w->stbPainel1->text(), u"UF_vdaclasse"_s);
    EXPECT_EQ(w->cbbFilial->currentText().left(3), u"000"_s);
    EXPECT_EQ(w->dblckClasse->currentIndex(), -1);
    // With branch 000 selected there is no cost base to choose; picking a single branch enables
    // the group.
    EXPECT_FALSE(w->wwrdgBaseCalculo->isEnabled());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmRelVdaClasse"_s);
    w->cbbFilial->setCurrentIndex(1);
    EXPECT_TRUE(w->wwrdgBaseCalculo->isEnabled());
    w->wwrdgBaseCalculo->setItemIndex(1);
    struct Caso {
        QDate ini, fim;
        int tipoCusto;
    };
    // The cost type is 2 for a period within one month and 1 once it crosses into another. The
    // second case lasts just 26 days, so length is not what decides, and the third starts and ends
    // in March but of different years, so the year counts too.
    for (const Caso &c : QList<Caso>{{QDate(2024, 3, 10), QDate(2024, 3, 25), 2},
                                     {QDate(2024, 3, 10), QDate(2024, 4, 5), 1},
                                     {QDate(2024, 3, 10), QDate(2025, 3, 10), 1}}) {
        w->wwdtpIni->setDate(c.ini);
        w->wwdtpFim->setDate(c.fim);
        EXPECT_EQ(w->Argumentos().PTIPO_CUSTO, c.tipoCusto) << c.fim.toString().toStdString();
    }
    // Going back to branch 000 must also undo the choice made above, or the report would be asked
    // for a cost base the disabled group no longer offers.
    w->cbbFilial->setCurrentIndex(0);
    EXPECT_EQ(w->wwrdgBaseCalculo->ItemIndex(), 0);
    EXPECT_EQ(w->Argumentos().PTIPO_CUSTO, 0);
    // Every branch is sent as an absent value, not as code 0.
    EXPECT_FALSE(w->Argumentos().PCOD_FIL.has_value());
}

TEST_F(TelasVendasGrupo, TheAnalyticClassReportListsEachClassOverItsProducts)
{
    auto w = abre<TfrmRelVdaClasse>();
    // One day before the start date the window opened with, which makes the period inverted.
    w->wwdtpFim->setDate(QDate(2024, 3, 24));
    EXPECT_FALSE(w->actImprimirExecute());
    // The refusal also takes the user back to the start date.
    EXPECT_EQ(w->focusWidget(), w->wwdtpIni);
    w->wwdtpFim->setDate(QDate(2024, 3, 25));
    w->wwrdgRel->setItemIndex(1);
    ASSERT_TRUE(w->actImprimirExecute()) << boxes.texts().join(u" | "_s).toStdString();
    // The one text is from the refused attempt; the successful print adds none.
    EXPECT_EQ(boxes.texts(), QStringList{u"A data inicial é maior que a data final"_s});
    ASSERT_EQ(docs.size(), 1);
    const QString dump = report::dumpPages(docs.at(0));
    EXPECT_TRUE(dump.contains(u"text Relatório de Vendas por Classe de Produtos"_s));
    const qsizetype alimentos = dump.indexOf(u"text ALIMENTOS"_s);
    const qsizetype arroz = dump.indexOf(u"text ARROZ"_s);
    const qsizetype bebidas = dump.indexOf(u"text BEBIDAS"_s);
    // indexOf gives -1 for a missing text, and the chain rules that out for all three: the first
    // is at least 0 and the others must be greater.
    EXPECT_TRUE(alimentos >= 0 && alimentos < arroz && arroz < bebidas) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"text Margem Qtd.:"_s));
    // The unit price is taken before the discount: 10 x (5 - 2) = 30 for ARROZ and 2 x (10 - 6) =
    // 8 for SUCO. With the 0,5 discount taken off, the sum would be 33.
    EXPECT_TRUE(dump.contains(u"text 38,00"_s)); // gross profit 30,00 + 8,00
    // 38 over 10 + 2 units is 3,1667, printed with two decimals.
    EXPECT_TRUE(dump.contains(u"text 3,17"_s));  // over 12 units
    foto(docs.at(0), u"TfrmRelVdaClasse_analitico"_s);
    EXPECT_TRUE(w->stbPainel0->text().isEmpty());
}

TEST_F(TelasVendasGrupo, TheCityWindowSendsItsListAndAsksForACity)
{
    abrePeloMenu<TfrmRelVdaCidades>(u"Vendas por Cidades"_s, u"TfrmRelVdaCidades"_s);
    auto w = abre<TfrmRelVdaCidades>();
    EXPECT_EQ(w->windowTitle(), u":: Vendas por Cidades ::"_s);
    // The city window leaves this box null, so code shared by the three windows has to check it
    // before use.
    EXPECT_EQ(w->dblckClasse, nullptr);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmRelVdaCidades"_s);
    // With the first entry checked, the argument is the code list for all cities, already in
    // parentheses.
    EXPECT_EQ(w->Argumentos().PCOD_CID, u"(000)"_s);
    w->wwrdgRel->setItemIndex(1);
    ASSERT_TRUE(w->actImprimirExecute()) << boxes.texts().join(u" | "_s).toStdString();
    const QString dump = report::dumpPages(docs.at(0));
    EXPECT_TRUE(dump.contains(u"text Relatório de Vendas por Cidade - Analítico"_s));
    EXPECT_TRUE(dump.contains(u"text CAMPINAS"_s)) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"text Total:"_s));
    foto(docs.at(0), u"TfrmRelVdaCidades_analitico"_s);
    // Unchecking the first entry leaves the list with nothing chosen, which is refused instead of
    // being read as all cities.
    w->cxckhbxCidade->setChecked(0, false);
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(boxes.texts(), QStringList{u"Por favor, informe ao menos uma cidade."_s});
    // Still the one report from before the refusal.
    EXPECT_EQ(docs.size(), 1);
}

TEST_F(TelasVendasGrupo, TheManufacturerWindowPrintsItsSyntheticReport)
{
    abrePeloMenu<TfrmRelVdaFabricante>(u"Vendas por Fabricantes"_s, u"TfrmRelVdaFabricante"_s);
    auto w = abre<TfrmRelVdaFabricante>();
    EXPECT_EQ(w->windowTitle(), u":: Vendas por Fabricantes ::"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmRelVdaFabricante"_s);
    EXPECT_FALSE(w->Argumentos().PCOD_FAB.has_value());
    ASSERT_TRUE(w->actImprimirExecute()) << boxes.texts().join(u" | "_s).toStdString();
    const QString dump = report::dumpPages(docs.at(0));
    EXPECT_TRUE(dump.contains(u"text Relatório de Vendas por Fabricante - Sintético"_s));
    EXPECT_TRUE(dump.contains(u"text FAB DOIS"_s)) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"text Total Bruto:"_s));
    foto(docs.at(0), u"TfrmRelVdaFabricante_sintetico"_s);
    // Chosen by the code stored with the entry, not by its position. If the code were not listed,
    // findData would give -1 and the argument would stay empty, failing the next check.
    w->dblckClasse->setCurrentIndex(w->dblckClasse->findData(2));
    EXPECT_EQ(w->Argumentos().PCOD_FAB, 2);
}
