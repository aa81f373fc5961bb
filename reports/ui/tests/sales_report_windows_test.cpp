/*
 * Drives the sales report windows the way a clerk would, by setting filters, printing and reading
 * back the result. Orders placed in the fixture's database reach a window through its print
 * action, the preview hook stores the resulting document in docs, and the tests search its text
 * dump; refusals are read from the scripted message boxes instead. A minimal subclass covers the
 * behaviour shared by the windows, and the other tests cover the sales, invoicing and statistics
 * windows. Windows opened by class name need the connection set and the form classes registered
 * first.
 */
#include "commercial/sales_menu_table.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/ry_check_combo.h"
#include "reports/tests/vendas_fixture.h"
#include "reports/ui/frm_relatorio_vendas.h"
#include "reports/ui/reports_windows.h"
#include "reports/ui/tr_est_vda.h"
#include "reports/ui/tr_fat.h"
#include "reports/ui/tr_vendas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QPainter>
#include <QRadioButton>
#include <QStatusBar>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// The common behaviour on a window with nothing of its own.
class RelatorioSimples : public TfrmRelatorioVendas {
public:
    // Counts the prints that passed all the checks and stands where a real window would run its
    // query.
    int consultas = 0;
    explicit RelatorioSimples(db::Database &db)
        : TfrmRelatorioVendas(db, u"frmRelSimples"_s, u" :: Pedidos Faturados ::"_s,
                              u"UR_relSimples"_s, nullptr)
    {
    }
    // The base action runs first and the period check second; if either refuses, the counter stays
    // as it was. The status text is not cleared here, which lets the test see the waiting message
    // and then clear it through FinalizaStatus.
    bool actImprimirExecute() override
    {
        if (!TfrmTempRel::actImprimirExecute() || !ValidaPeriodo())
            return false;
        ++consultas;
        return true;
    }
};

// Shared by all the tests below: a fresh database, message list and document list for each, with
// the preview redirected into docs.
struct TelasVendas : ::testing::Test, reports::testing::VendasFixture {
    ScriptedMessages boxes;
    QList<report::Document> docs;

    TelasVendas()
    {
        report::setPreviewHook(
            [this](const report::Document &d, const QString &) { docs << d; });
    }
    // The hook captures this, so it has to go before the fixture does.
    ~TelasVendas() override { report::setPreviewHook({}); }
    // Builds the window on the fixture's database and shows it. The unique_ptr owns it, so
    // deletion on close is turned off; otherwise closing would free the window and the pointer
    // would free it again.
    template <typename W> std::unique_ptr<W> abre()
    {
        auto w = std::make_unique<W>(db);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    // Paints the first page to an image for viewing. An A4 page of 210 by 297 mm at 4 pixels per
    // mm gives 840 by 1188 pixels. The document must have at least one page, since front() on an
    // empty list is undefined.
    static void foto(const report::Document &doc, const QString &nome)
    {
        const double px = 4.0;
        QImage img(int(210 * px), int(297 * px), QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter painter(&img);
        report::paintPage(painter, doc.pages.front(), px);
        // Painting ends before the image is saved, so the painter no longer holds it.
        painter.end();
        tarvo::testing::salvaFoto(img, nome);
    }
};

} // namespace

TEST_F(TelasVendas, TheCommonWindowStartsTodayAndRefusesAnInvertedPeriod)
{
    auto w = abre<RelatorioSimples>();
    // The fixture's today is 25 March 2024, and both ends of the period start there.
    EXPECT_EQ(w->wwdtpIni->date(), QDate(2024, 3, 25));
    EXPECT_EQ(w->wwdtpFim->date(), QDate(2024, 3, 25));
    EXPECT_EQ(w->wwdtpIni->displayFormat(), u"dd/MM/yyyy"_s);
    EXPECT_TRUE(w->mskDtIni->isHidden());
    EXPECT_EQ(w->stbPainel1->text(), u"UR_relSimples"_s);
    // Equal dates are one day.
    EXPECT_TRUE(w->actImprimirExecute());
    EXPECT_EQ(w->stbPainel0->text(), u"Aguarde pesquisando ..."_s);
    // One day before the start is the smallest inverted period, next to the equal dates accepted
    // just above.
    w->wwdtpFim->setDate(QDate(2024, 3, 24));
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(boxes.texts(), QStringList{u"A data inicial é maior que a final!"_s});
    // Still 1, from the accepted print: the refused one stopped before the counter.
    EXPECT_EQ(w->consultas, 1);
    // focusWidget() gives the child that last took the focus within the window, so the check does
    // not depend on the window being active on the desktop.
    EXPECT_EQ(w->focusWidget(), w->wwdtpFim);
    w->FinalizaStatus();
    EXPECT_TRUE(w->stbPainel0->text().isEmpty());
}

TEST_F(TelasVendas, HelpKeepsTheBlanksAroundTheRemovedMarks)
{
    QString titulo, chave;
    // The runner takes the place of the modal loop, which would block the test waiting for a user.
    // It stores what it sees in locals captured by reference, so it is removed once the help
    // action returns.
    TfrmTemplateAjuda::setModalRunner([&](TfrmTemplateAjuda &a) {
        titulo = a.windowTitle();
        chave = a.helpKey();
    });
    auto w = abre<RelatorioSimples>();
    w->actAjudaExecute();
    TfrmTemplateAjuda::setModalRunner({});
    // Two blanks follow the dash and two precede the closing marks; a title trimmed after losing
    // its "::" would fail here.
    EXPECT_EQ(titulo, u":: Ajuda -  Pedidos Faturados  ::"_s);
    // The key is the form name given to the constructor, "frmRelSimples", with a T in front, and
    // not the C++ class name.
    EXPECT_EQ(chave, u"TfrmRelSimples"_s);
}

TEST_F(TelasVendas, TheMenuRowOpensTheSalesReportAndItFitsTheScreen)
{
    const commercial::LinhaMenuVendas *linha =
        commercial::LinhaMenuVendasPorCaption(u"Relatório de Vendas"_s);
    // A fatal check, because the next line dereferences the row.
    ASSERT_NE(linha, nullptr);
    EXPECT_EQ(linha->classe, u"TR_vendas"_s);
    // Creation by name takes no database argument, so the connection is set beforehand. The
    // registry is emptied before registering, to start from a known state, and again after use so
    // that the entries do not stay for other tests.
    db::TRyApplicationContext::SetConnections(&db);
    forgetFormClasses();
    registerReportsWindows();
    std::unique_ptr<QWidget> criada(CriaFormPorNome(linha->classe));
    EXPECT_NE(qobject_cast<TR_vendas *>(criada.get()), nullptr);
    forgetFormClasses();
    auto w = abre<TR_vendas>();
    EXPECT_EQ(w->windowTitle(), u":: Vendas ::"_s);
    EXPECT_EQ(w->cbdiv->currentText().left(3), u"000"_s);
    EXPECT_EQ(w->cxckhbxVendedor->checkedTexts().size(), 1);
    EXPECT_EQ(w->cxckhbxVendedor->checkedTexts().value(0).left(3), u"000"_s);
    EXPECT_EQ(w->cxckhbxTipoMovto->itemCount(), 2); // the entry type is not listed
    EXPECT_EQ(w->cxckhbxTipoMovto->checkedTexts().size(), 2);
    EXPECT_EQ(w->cxckhbxTipoPessoa->checkedTexts(), QStringList{u"TODOS"_s});
    // The person type applies to the order report but not to the customer one, and the filter must
    // come back when the choice does.
    w->rbcliente->setChecked(true);
    EXPECT_FALSE(w->cxckhbxTipoPessoa->isEnabled());
    w->rbpedido->setChecked(true);
    EXPECT_TRUE(w->cxckhbxTipoPessoa->isEnabled());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TR_vendas"_s);
}

TEST_F(TelasVendas, RefusedFiltersQueryNothing)
{
    auto w = abre<TR_vendas>();
    w->wwdtpFim->setDate(QDate(2024, 3, 24));
    EXPECT_FALSE(w->actImprimirExecute());
    // The period is made valid again so that the next attempt gets as far as the customer type
    // check.
    w->wwdtpFim->setDate(QDate(2024, 3, 25));
    w->cxckhbxTipoPessoa->setChecked(0, false);
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(w->focusWidget(), w->cxckhbxTipoPessoa);
    EXPECT_EQ(boxes.texts(), (QStringList{u"Data inicial maior que a final!"_s,
                                          u"Selecione pelo menos um tipo de cliente!"_s}));
    EXPECT_TRUE(docs.isEmpty());
    // A refusal must not leave the waiting message in the status bar.
    EXPECT_TRUE(w->stbPainel0->text().isEmpty());
}

TEST_F(TelasVendas, OrdersAndSellersPrintAsPages)
{
    // The two orders differ in seller, customer and day. The first also fills the optional fields,
    // so the printed pages have a due date and a commission to show.
    pedido({.codigo = 1, .data = dia(10), .valor = 150, .vendedor = 5, .itens = 2,
            .entrega = dia(10), .vecto = dia(30), .comissao = 7.5});
    pedido({.codigo = 2, .data = dia(12), .valor = 99.9, .vendedor = 12, .cliente = 12});
    auto w = abre<TR_vendas>();
    // The period opens on today alone, the 25th; orders of the 10th and 12th need the start moved
    // back to the 1st.
    w->wwdtpIni->setDate(QDate(2024, 3, 1));
    ASSERT_TRUE(w->actImprimirExecute()) << boxes.texts().join(u" | "_s).toStdString();
    w->rbvendedor->setChecked(true);
    ASSERT_TRUE(w->actImprimirExecute());
    // Documents are stored in print order: 0 is the order report, 1 the seller report.
    ASSERT_EQ(docs.size(), 2);
    const QString pedidos = report::dumpPages(docs.at(0));
    EXPECT_TRUE(pedidos.contains(u"text Rel.Vendas (Pedidos) : 01/03/2024 à 25/03/2024"_s));
    // The trailing blanks are part of the check: the customer name is printed padded to a column
    // width.
    EXPECT_TRUE(pedidos.contains(u"text ALFA                       "_s)) << pedidos.toStdString();
    EXPECT_TRUE(pedidos.contains(u"text SIMPLES NAC."_s));
    const QString vendedores = report::dumpPages(docs.at(1));
    EXPECT_TRUE(vendedores.contains(u"text CARLA"_s));
    // The commission of 7.5 prints with a decimal comma and two places.
    EXPECT_TRUE(vendedores.contains(u"text 7,50"_s));
    foto(docs.at(0), u"TR_vendas_pedidos"_s);
    foto(docs.at(1), u"TR_vendas_vendedores"_s);
    EXPECT_TRUE(w->stbPainel0->text().isEmpty());
}

TEST_F(TelasVendas, AnEmptyOrderPeriodSaysSoAndPrintsNothing)
{
    auto w = abre<TR_vendas>();
    // The filters are valid here and the action still returns false, because no order falls in the
    // period.
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(boxes.texts(), QStringList{u"Período sem movimento"_s});
    EXPECT_TRUE(docs.isEmpty());
}

TEST_F(TelasVendas, TheInvoicingWindowOpensFromItsRowAndPrintsTheChosenReport)
{
    const commercial::LinhaMenuVendas *linha =
        commercial::LinhaMenuVendasPorCaption(u"Faturamento"_s);
    ASSERT_NE(linha, nullptr);
    EXPECT_EQ(linha->classe, u"TR_fat"_s);
    db::TRyApplicationContext::SetConnections(&db);
    forgetFormClasses();
    registerReportsWindows();
    std::unique_ptr<QWidget> criada(CriaFormPorNome(linha->classe));
    EXPECT_NE(qobject_cast<TR_fat *>(criada.get()), nullptr);
    forgetFormClasses();
    // The order is of the 10th, outside the default period of the 25th alone; the payment on the
    // 25th is the date the test places inside it.
    pedido({.codigo = 1, .data = dia(10), .valor = 150, .pago = dia(25)});
    auto w = abre<TR_fat>();
    EXPECT_EQ(w->windowTitle(), u":: Faturamento ::"_s);
    EXPECT_TRUE(w->rbpedido->isChecked());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TR_fat"_s);
    w->rbcliente->setChecked(true);
    ASSERT_TRUE(w->actImprimirExecute()) << boxes.texts().join(u" | "_s).toStdString();
    ASSERT_EQ(docs.size(), 1);
    const QString dump = report::dumpPages(docs.at(0));
    // This heading uses two-digit years, unlike the one of the sales report.
    EXPECT_TRUE(dump.contains(u"text Faturamento Por Cliente - De 25/03/24 até 25/03/24"_s));
    EXPECT_TRUE(dump.contains(u"text ALFA"_s)) << dump.toStdString();
    foto(docs.at(0), u"TR_fat_clientes"_s);
    // Moving the start to the 26th inverts the period from the other end, and the document count
    // below stays at 1.
    w->wwdtpIni->setDate(QDate(2024, 3, 26));
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(boxes.texts(), QStringList{u"A data inicial é maior que a final!"_s});
    EXPECT_EQ(docs.size(), 1);
}

TEST_F(TelasVendas, TheStatisticsWindowAsksForTheCheckedSellerAndForSales)
{
    const commercial::LinhaMenuVendas *linha =
        commercial::LinhaMenuVendasPorCaption(u"Estatistica de vendas"_s);
    ASSERT_NE(linha, nullptr);
    EXPECT_EQ(linha->classe, u"TR_est_vda"_s);
    db::TRyApplicationContext::SetConnections(&db);
    forgetFormClasses();
    registerReportsWindows();
    std::unique_ptr<QWidget> criada(CriaFormPorNome(linha->classe));
    EXPECT_NE(qobject_cast<TR_est_vda *>(criada.get()), nullptr);
    forgetFormClasses();
    auto w = abre<TR_est_vda>();
    EXPECT_TRUE(w->lcbvend->isHidden());
    w->cbvend->setChecked(true);
    EXPECT_FALSE(w->lcbvend->isHidden());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TR_est_vda"_s);
    // The seller box is checked but no seller was chosen, so the window asks for one before
    // looking for data.
    EXPECT_FALSE(w->actImprimirExecute());
    // Any list still open is closed before unchecking the box, which takes the combo out of use.
    w->lcbvend->hidePopup();
    w->cbvend->setChecked(false);
    // Without the seller requirement the request goes through to the data, and with no orders
    // placed it ends in the second message.
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(boxes.texts(), (QStringList{u"Informe o vendedor"_s,
                                          u"Não há dados a serem impressos!"_s}));
    EXPECT_TRUE(docs.isEmpty());
}
