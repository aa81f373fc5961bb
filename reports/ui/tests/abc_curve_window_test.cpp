// The ABC curve's window over a small company: opened from its menu row, the lists that follow
// each other, the option boxes that show and hide, the checks before any routine runs, and the
// printed rankings.
#include "commercial/sales_menu_table.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/ry_check_combo.h"
#include "reports/tests/vendas_fixture.h"
#include "reports/ui/frm_curva_abc.h"
#include "reports/ui/reports_windows.h"

#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// March orders: product 1 (department MERCEARIA, section GRAOS) 50,00 by seller 5, product 2
// (LIMPEZA) 30,00 by seller 12.
struct TelaCurvaABC : ::testing::Test, reports::testing::VendasFixture {
    // Collects the texts of the message boxes, which the tests compare to see which check refused
    // a run.
    ScriptedMessages boxes;
    // Documents that reached the preview; it stays empty when a run is refused.
    QList<report::Document> docs;

    TelaCurvaABC()
    {
        report::setPreviewHook(
            [this](const report::Document &d, const QString &) { docs << d; });
        produto(1, u"ARROZ"_s, 1);
        produto(2, u"DETERGENTE"_s, 1);
        // The ids 1 and 2 differ from the codes 101 and 102 on purpose of telling them apart: the
        // tests find MERCEARIA under "001", its id.
        db.exec(u"INSERT INTO CC_DEPTOS (COD_EMP, ID_DEPTO, COD_DIV, DESCRICAO, COD_DEPTO) VALUES"
                " (1, 1, 1, 'MERCEARIA', 101), (1, 2, 1, 'LIMPEZA', 102)"_s);
        db.exec(u"INSERT INTO CC_SECAO (COD_EMP, ID_SECAO, ID_DEPTO, COD_DIV, DESCRICAO, COD_SECAO)"
                " VALUES (1, 10, 1, 1, 'GRAOS', 7)"_s);
        // Departments and sections reach the products through this branch table. Product 2 has no
        // section, so GRAOS is the only one that can be ranked.
        db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, ID_DEPTO, ID_SECAO)"
                " VALUES (1, 1, 1, 1, 10), (1, 1, 2, 2, NULL)"_s);
        pedido({.codigo = 1, .data = dia(5), .vendedor = 5, .itens = 0});
        pedido({.codigo = 2, .data = dia(6), .vendedor = 12, .cliente = 11, .itens = 0});
        // 50 and 30 add up to 80, so the shares by value are 62.5% and 37.5%, which the
        // six-decimals test reads back.
        item(1, 1, 1, 5, 50);
        item(2, 1, 2, 10, 30);
    }
    // The hook captures this fixture, so it must be removed before the fixture goes away.
    ~TelaCurvaABC() override { report::setPreviewHook({}); }
    // Shows the window and hands it to the caller. The unique_ptr owns it, so deletion on close is
    // switched off to avoid freeing it twice. The start date is set after show, so nothing done on
    // showing can replace it.
    std::unique_ptr<TfrmCurvaABC> abre()
    {
        auto w = std::make_unique<TfrmCurvaABC>(db);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        w->wwdtpIni->setDate(QDate(2024, 3, 1));
        return w;
    }
    // Picks the first item whose text starts with the prefix. A missing item fails the test but
    // does not stop it, and the selection stays as it was.
    static void escolhe(QComboBox *c, const QString &inicio)
    {
        for (int i = 0; i < c->count(); ++i)
            if (c->itemText(i).startsWith(inicio)) {
                c->setCurrentIndex(i);
                return;
            }
        ADD_FAILURE() << "no item " << inicio.toStdString();
    }
    // Pictures the first page only, so the document must have at least one.
    static void foto(const report::Document &doc, const QString &nome)
    {
        const double px = 4.0;
        QImage img(int(210 * px), int(297 * px), QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter painter(&img);
        report::paintPage(painter, doc.pages.front(), px);
        painter.end();
        tarvo::testing::salvaFoto(img, nome);
    }
};

} // namespace

TEST_F(TelaCurvaABC, TheMenuRowOpensItWithItsDefaultsAndItFitsTheScreen)
{
    const commercial::LinhaMenuVendas *linha =
        commercial::LinhaMenuVendasPorCaption(u"Curva ABC"_s);
    ASSERT_NE(linha, nullptr);
    EXPECT_EQ(linha->classe, u"TfrmCurvaABC"_s);
    // CriaFormPorNome receives a class name and no database, so the connection is put in the
    // application context first.
    db::TRyApplicationContext::SetConnections(&db);
    // Emptied first, so the class can only come from registerReportsWindows, and emptied again
    // below so that later tests don't inherit the registrations.
    forgetFormClasses();
    registerReportsWindows();
    std::unique_ptr<QWidget> criada(CriaFormPorNome(linha->classe));
    EXPECT_NE(qobject_cast<TfrmCurvaABC *>(criada.get()), nullptr);
    forgetFormClasses();
    auto w = abre();
    EXPECT_EQ(w->windowTitle(), u":: Curva ABC ::"_s);
    // abre sets only the start date, so this end date is the window's own default.
    EXPECT_EQ(w->wwdtpFim->date(), QDate(2024, 3, 25));
    EXPECT_EQ(w->cxckhbxVendedor->checkedTexts().value(0).left(3), u"000"_s);
    EXPECT_EQ(w->cxckhbxTipoMovto->checkedTexts().size(), 2);
    EXPECT_EQ(w->cbbDepartamento->currentText(), u"000-TODOS"_s);
    EXPECT_TRUE(w->cbbDepartamento->isEnabled());
    EXPECT_FALSE(w->cbbSecao->isEnabled());
    EXPECT_EQ(w->Dimensao(), DimensaoABC::Produto);
    EXPECT_FALSE(w->wwrdgValorExibicao->isHidden());
    EXPECT_TRUE(w->wwrdgDestaqueQtd->isHidden());
    EXPECT_EQ(w->spnPerc->value(), 2);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmCurvaABC"_s);
}

TEST_F(TelaCurvaABC, ASectionRankingNeedsADepartmentAndThenPrintsItsSections)
{
    auto w = abre();
    w->grpTipo->opcao(int(DimensaoABC::Secao))->setChecked(true);
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(boxes.texts(), QStringList{u"Selecione um departamento!"_s});
    EXPECT_EQ(w->focusWidget(), w->cbbDepartamento);
    EXPECT_TRUE(docs.isEmpty());
    escolhe(w->cbbDepartamento, u"001"_s);
    EXPECT_TRUE(w->cbbSecao->isEnabled());
    EXPECT_EQ(w->cbbSecao->currentText(), u"000-TODAS"_s);
    // The "all" entry and GRAOS, the department's only section.
    EXPECT_EQ(w->cbbSecao->count(), 2);
    // Each level waits for a choice in the one above, and the section is still "000-TODAS".
    EXPECT_FALSE(w->cbbCategoriaLocal->isEnabled());
    ASSERT_TRUE(w->actImprimirExecute()) << boxes.texts().join(u" | "_s).toStdString();
    ASSERT_EQ(docs.size(), 1);
    const QString dump = report::dumpPages(docs.at(0));
    EXPECT_TRUE(dump.contains(u"text Curva ABC (Seção)"_s)) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"text GRAOS"_s));
    EXPECT_FALSE(dump.contains(u"DETERGENTE"_s));
    EXPECT_TRUE(dump.contains(u"text 001-MERCEARIA"_s));
    foto(docs.at(0), u"TfrmCurvaABC_secoes"_s);
    // Another branch reloads the departments and closes the levels below.
    w->cmbFilial->setCurrentIndex(1);
    EXPECT_EQ(w->cbbDepartamento->currentText(), u"000-TODOS"_s);
    EXPECT_FALSE(w->cbbSecao->isEnabled());
    EXPECT_TRUE(w->stbPainel0->text().isEmpty());
}

TEST_F(TelaCurvaABC, TheConditionalDiscountForcesReaisAndPrintsItsVariant)
{
    auto w = abre();
    // Moved off its default first, so that finding 0 below proves the discount choice put it back.
    w->wwrdgPercentual->setItemIndex(1);
    w->wwrdgValorExibicao->setItemIndex(2);
    EXPECT_EQ(w->wwrdgPercentual->ItemIndex(), 0);
    EXPECT_FALSE(w->wwrdgPercentual->isEnabled());
    const CurvaABC_Args a = w->Argumentos();
    EXPECT_EQ(a.PTIPO_VALOR, 2);
    EXPECT_EQ(a.PTIPO, 1);
    ASSERT_TRUE(w->actImprimirExecute()) << boxes.texts().join(u" | "_s).toStdString();
    const QString dump = report::dumpPages(docs.at(0));
    EXPECT_TRUE(dump.contains(u"text Vr. Desconto"_s)) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"text Valor (Desc. Cond.)"_s));
    // Leaving the discount releases the percentage box again.
    w->wwrdgValorExibicao->setItemIndex(0);
    EXPECT_TRUE(w->wwrdgPercentual->isEnabled());
}

TEST_F(TelaCurvaABC, TheOptionBoxesFollowTheDimensionAndTheOrder)
{
    auto w = abre();
    // Products by quantity: the unit box takes the place of the value box.
    w->wwrdgValorExibicao->setItemIndex(1);
    w->wwrdgOrdem->setItemIndex(1);
    EXPECT_TRUE(w->wwrdgValorExibicao->isHidden());
    EXPECT_FALSE(w->wwrdgDestaqueQtd->isHidden());
    w->wwrdgDestaqueQtd->setItemIndex(1);
    CurvaABC_Args a = w->Argumentos();
    // The order argument counts from 1 while the box counts from 0, so position 1 is sent as 2.
    EXPECT_EQ(a.PORDEM, 2);
    EXPECT_EQ(a.PTIPO_QTD, 1);
    // The value box was left at 1, but it is hidden for this order, so its position must not reach
    // the routine.
    EXPECT_EQ(a.PTIPO_VALOR, 0);
    // Any other order sends unit 0, whatever the box showed last.
    w->wwrdgOrdem->setItemIndex(2);
    EXPECT_TRUE(w->wwrdgDestaqueQtd->isHidden());
    EXPECT_EQ(w->Argumentos().PTIPO_QTD, 0);
    // Another dimension hides both and says "Pedidos".
    w->wwrdgOrdem->setItemIndex(0);
    // The order is back at 0, so it is the dimension alone that hides both boxes here.
    w->grpTipo->opcao(int(DimensaoABC::Clientes))->setChecked(true);
    EXPECT_TRUE(w->wwrdgValorExibicao->isHidden());
    EXPECT_TRUE(w->wwrdgDestaqueQtd->isHidden());
    EXPECT_EQ(w->Argumentos().PTIPO_VALOR, 0);
    w->wwrdgOrdem->setItemIndex(1);
    ASSERT_TRUE(w->actImprimirExecute());
    EXPECT_TRUE(report::dumpPages(docs.at(0)).contains(u"text Quantidade (Pedidos)"_s));
    // A click on the "Tipo" frame keeps the dimension.
    w->wwrdgOrdem->setItemIndex(0);
    // The point (2, 2) lies on the frame's edge, outside the options, so the click must change no
    // choice.
    QTest::mouseClick(w->grpTipo, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(w->Dimensao(), DimensaoABC::Clientes);
    EXPECT_TRUE(w->wwrdgValorExibicao->isHidden());
    w->grpTipo->opcao(0)->setChecked(true);
    // Hidden by hand, so that its return after the click shows that clicking the frame works out
    // the visibility again.
    w->wwrdgValorExibicao->hide();
    QTest::mouseClick(w->grpTipo, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(w->wwrdgValorExibicao->isHidden());
}

TEST_F(TelaCurvaABC, SixDecimalsReachTheRoutineAndTheSellersColumn)
{
    auto w = abre();
    w->spnPerc->setValue(6);
    EXPECT_EQ(w->FormatoPercentual(), u"#,0.000000;-#,0.000000"_s);
    w->grpTipo->opcao(int(DimensaoABC::Vendedores))->setChecked(true);
    const CurvaABC_Args a = w->Argumentos();
    EXPECT_EQ(a.PDECIMAL, 6);
    // With the default "000" entry checked, the seller filter is sent as zero in parentheses.
    EXPECT_EQ(a.PCOD_VEND, u"(0)"_s);
    ASSERT_TRUE(w->actImprimirExecute());
    const QString dump = report::dumpPages(docs.at(0));
    EXPECT_TRUE(dump.contains(u"text 62,500000"_s)) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"text 37,500000"_s));
    EXPECT_TRUE(dump.contains(u"text ANA"_s));
    foto(docs.at(0), u"TfrmCurvaABC_vendedores"_s);
    // No seller checked: refused before any routine.
    w->cxckhbxVendedor->setChecked(0, false);
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(boxes.texts(), QStringList{u"Selecione pelo menos um Vendedor!"_s});
    // Still the single document of the earlier run: the refused one added nothing.
    EXPECT_EQ(docs.size(), 1);
}
