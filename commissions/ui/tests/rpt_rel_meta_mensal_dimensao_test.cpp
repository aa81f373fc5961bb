/*
 * Opens the monthly goal report windows by their sales menu captions and checks what they ask,
 * print and show. Each test builds its own Relatorio, which seeds a test database, points the
 * process-wide application context at it and records message boxes in caixas. A test then sets the
 * window's controls and reads the result through parametros(), the printed document or the grid
 * window that opens. The fixture is declared before the window in each test, so the window is
 * destroyed while the database still exists.
 */
#include "commercial/commercial_schema.h"
#include "commercial/sales_menu_table.h"
#include "commissions/commissions_schema.h"
#include "commissions/ui/frm_grid_meta_com.h"
#include "commissions/ui/metas_windows.h"
#include "commissions/ui/rpt_rel_meta_mensal_dimensao.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/pivot_grid.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "pricing/ui/f_tab_prod.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::commissions;
using namespace Qt::StringLiterals;

namespace {

// Seller 5 ANA of branch 1 with the March 2024 general and per-merchandise goals of maker 9
// NESTLE, and her order of 10 units of its product 70 (group 4 SECOS).
struct Relatorio {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    registerCommissionsSchema}};
    // Bound to the database inside t, so t has to stay declared above it: members are initialised
    // in declaration order.
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;

    Relatorio()
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 5, 'ANA')"_s);
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES"
                " (1, 9, 'NESTLE')"_s);
        db.exec(u"INSERT INTO CE_GRUPOS (COD_EMP, COD_GRUPO, DESCRICAO) VALUES (1, 4, 'SECOS')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, FABRICANTE, CLASSE,"
                " GRUPO, PESO_LIQ) VALUES (1, 70, 'BISCOITO', 9, 3, 4, 0.5)"_s);
        // Goal 1 is of type 'G' with no merchandise; goal 2 is of type 'M' for merchandise 4, the
        // COD_GRUPO of product 70. Both are for '03/2024', the month of the order below.
        db.exec(u"INSERT INTO VD_META_VENDFABRIC (COD_EMP, COD_META, COD_DIV, COD_VEND,"
                " COD_FABRIC, COD_MERC, TIPO_META, MES_ANO, META_RS, META_QTD, DIAS_UTEIS)"
                " VALUES (1, 1, 1, 5, 9, NULL, 'G', '03/2024', 1000, 100, 22),"
                " (1, 2, 1, 5, 9, 4, 'M', '03/2024', 400, 40, 22)"_s);
        // Both goals carry TIPO_MOVTO 1, the same type as the order inserted next.
        db.exec(u"INSERT INTO VD_META_VENDFABRIC_TIPO_MOVTO (COD_EMP, COD_META, TIPO_MOVTO)"
                " VALUES (1, 1, 1), (1, 2, 1)"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_VEND, DATA, TIPO_MOVTO,"
                " SITUACAO) VALUES (1, 1, 1, 5, '2024-03-04 10:00:00', 1, 'F')"_s);
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL)"
                " VALUES (1, 1, 1, '70', 10, 55)"_s);
        // The context is static and outlives a test, so it is emptied before this fixture's
        // connection, company and user go in.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 7;
        db::TRyApplicationContext::SetUserData(usuario);
    }
    // The body runs before the members are destroyed, so the context lets go of db while it still
    // exists. The preview hook has to go too: it captures a test's local document by reference,
    // and a later print would write to a dead object.
    ~Relatorio()
    {
        report::setPreviewHook({});
        db::TRyApplicationContext::ResetForTesting();
    }

    // Goes from caption to menu row to class name to form registry, so a wrong link in that chain
    // shows up here. The result is null when the caption has no row or the created form is of
    // another class; callers assert on it before use.
    std::unique_ptr<TrptrelMetaMensalDimensao> abre(const QString &caption)
    {
        const commercial::LinhaMenuVendas *linha =
            commercial::LinhaMenuVendasPorCaption(caption);
        // EXPECT and a plain return, because gtest's ASSERT macros return void and cannot be used
        // in a function that returns a value.
        EXPECT_NE(linha, nullptr) << caption.toStdString();
        if (!linha)
            return nullptr;
        forgetFormClasses();
        registerMetasWindows();
        std::unique_ptr<TrptrelMetaMensalDimensao> w(
            qobject_cast<TrptrelMetaMensalDimensao *>(CriaFormPorNome(linha->classe)));
        forgetFormClasses();
        if (w) {
            // The unique_ptr owns the window. With delete-on-close left on, closing it would
            // destroy it once and the pointer would destroy it again.
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            w->show();
        }
        return w;
    }
};

// Sets the period to the whole of March 2024, which holds the order of 4 March.
void marco(TrptrelMetaMensalDimensao &w)
{
    w.wwdtpIni->setDate(QDate(2024, 3, 1));
    w.wwdtpFim->setDate(QDate(2024, 3, 31));
}

} // namespace

TEST(TrptrelMetaMensalDimensao, TheThreeWindowsOpenAndCheckTheirPeriodAsTheyAlwaysDid)
{
    Relatorio r;
    for (const auto &[caption, nome, recusa] :
         {std::tuple{u"Rel. Mensal Vendedor x Fabricante"_s, u"rptrelMetaMensalVendFabric"_s,
                     u"Não há informação no período e filtros informados!"_s},
          {u"Rel. Mensal Vendedor x Classe"_s, u"rptrelMetaMensalVendClasse"_s,
           u"A data inicial é maior que a final!"_s},
          {u"Rel.Mensal Vendedor X Produto"_s, u"rptrelMetaMensalVendProd"_s,
           u"A data inicial não pode ser maior que a final!"_s}}) {
        // Lives for one pass of the loop, so each window is gone before the next one opens.
        auto w = r.abre(caption);
        ASSERT_NE(w, nullptr) << caption.toStdString();
        tarvo::testing::expectFitsClerkScreens(w.get(), nome);
        // Read before any control is touched, so these are the values the window opens with.
        const RelatorioMetaMensalParams p = w->parametros();
        EXPECT_EQ(p.PDATA, 1);       // "Pedido"
        EXPECT_EQ(p.PANALISE, 1);    // "Quant."
        EXPECT_EQ(p.PAGRUPAMENTO, 0); // "Grid - Análises"
        // A reversed period: the maker window sends it (and finds nothing).
        w->wwdtpIni->setDate(QDate(2024, 3, 31));
        w->wwdtpFim->setDate(QDate(2024, 3, 1));
        // Drops earlier messages so that the comparison below sees just what this print attempt
        // raises.
        r.caixas.clear();
        EXPECT_FALSE(w->actImprimirExecute());
        // Compares the whole list: exactly one message, worded differently in each of the three
        // windows.
        EXPECT_EQ(r.caixas.texts(), QStringList{recusa}) << caption.toStdString();
        // Choosing the screen output and the grouping by dimension moves PAGRUPAMENTO from the
        // opening 0 to 1. The layout is then checked again under a second name, since the window
        // is now in another state.
        w->rdbTela->setChecked(true);
        w->rdbPorDimensao->setChecked(true);
        EXPECT_EQ(w->parametros().PAGRUPAMENTO, 1);
        tarvo::testing::expectFitsClerkScreens(w.get(), nome + u"-tela"_s);
    }
}

TEST(TrptrelMetaMensalDimensao, TheMakersMerchandiseReportPrintsAndItsGridsExportInTurn)
{
    Relatorio r;
    auto w = r.abre(u"Rel. Mensal Vendedor x Fabricante"_s);
    ASSERT_NE(w, nullptr);
    marco(*w);
    // Choosing the merchandise report enables its combo box, but its initial entry means no
    // filter: PMERCADORIA stays empty instead of holding 0.
    w->rdbMercadoria->setChecked(true);
    EXPECT_TRUE(w->cbbMercadoria->isEnabled());
    EXPECT_FALSE(w->parametros().PMERCADORIA.has_value()); // "000-TODAS"
    w->rdbTela->setChecked(true);
    report::Document impresso;
    // Copies the document out so it can be examined after the call; impresso must outlive every
    // print made while the hook is set.
    report::setPreviewHook([&](const report::Document &d, const QString &) { impresso = d; });
    ASSERT_TRUE(w->actImprimirExecute());
    // Stops the test here when there is no page, because pages[0] is read below.
    ASSERT_EQ(impresso.pages.size(), 1u);
    // Four pixels per millimetre, the same scale given to paintPage: a page 210 mm wide would
    // become 840 pixels.
    QImage pagina(int(impresso.setup.widthMm * 4), int(impresso.setup.heightMm * 4),
                  QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so the paper has to be filled before painting.
    pagina.fill(Qt::white);
    {
        // The inner block ends the painter before the image is used again.
        QPainter p(&pagina);
        report::paintPage(p, impresso.pages[0], 4);
    }
    tarvo::testing::salvaFoto(pagina, u"rel_meta_mensal_vendedor_mercadoria_fabricante"_s);

    w->rdbGrid->setChecked(true);
    ASSERT_TRUE(w->actImprimirExecute());
    // Printing returns just a bool, so the grid window it opened is looked up by type among the
    // top-level widgets.
    TfrmGridMetaComMercadorias *grade = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *g = qobject_cast<TfrmGridMetaComMercadorias *>(top))
            grade = g;
    ASSERT_NE(grade, nullptr);
    EXPECT_EQ(grade->grid1->model().rowGrandTotal(), u"Total"_s);
    // The path names one row by its first level. The maker starts collapsed in the second grid and
    // expanded in the first.
    EXPECT_TRUE(grade->grid2->model().isCollapsed({u"NESTLE"_s}));
    EXPECT_FALSE(grade->grid1->model().isCollapsed({u"NESTLE"_s}));
    tarvo::testing::expectFitsClerkScreens(grade, u"frmGridMetaComMercadorias"_s);
    // No to the first grid still offers the second.
    r.caixas.clear();
    // One answer for each question, in the order they are asked.
    r.caixas.answerNo().answerNo();
    grade->Exportar();
    EXPECT_EQ(r.caixas.texts(), (QStringList{u"Deseja exportar o primeiro Grid para Excel ?"_s,
                                             u"Deseja exportar o segundo Grid para Excel ?"_s}));
    grade->close();
}

TEST(TrptrelMetaMensalDimensao, TheProductReportTakesTheProductChosenInTheLookup)
{
    Relatorio r;
    auto w = r.abre(u"Rel.Mensal Vendedor X Produto"_s);
    ASSERT_NE(w, nullptr);
    auto *pesquisa = w->findChild<QToolButton *>(u"btnPesquisaProd"_s);
    ASSERT_NE(pesquisa, nullptr);
    // click() runs the connected slots before it returns, so the lookup window already exists when
    // the search below starts.
    pesquisa->click();
    pricing::TF_tabProd *consulta = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *c = qobject_cast<pricing::TF_tabProd *>(top))
            consulta = c;
    ASSERT_NE(consulta, nullptr);
    r.caixas.clear(); // the lookup's own panels read tables this fixture leaves out
    // Stands in for the user's choice by emitting the lookup's signal directly. The report window
    // must answer by storing code 70 as its dimension and showing that product's description,
    // without raising a message.
    Q_EMIT consulta->ProdutoSelecionado(70);
    consulta->close();
    EXPECT_EQ(w->parametros().PDIMENSAO, 70);
    EXPECT_EQ(w->edtDescProd->text(), u"BISCOITO"_s);
    EXPECT_TRUE(r.caixas.empty());
}
