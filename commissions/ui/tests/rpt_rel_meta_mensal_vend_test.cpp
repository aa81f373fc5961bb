/*
 * Covers the seller's monthly goal report and the window that processes goals for the PDA, both
 * opened through their menu captions. Relatorio seeds one seller, one goal and two orders, sets
 * the static application context and records message boxes; its abre template serves both window
 * classes. The figures expected in the tests follow from the seeded rows: 50 + 40 = 90 sold
 * against a goal of 120. Messages pile up in caixas until cleared, so the order of calls and
 * clears decides what each comparison sees.
 */
#include "commercial/commercial_schema.h"
#include "commercial/sales_menu_table.h"
#include "commissions/commissions_schema.h"
#include "commissions/ui/frm_meta_vend_grid.h"
#include "commissions/ui/frm_processa_meta_pda.h"
#include "commissions/ui/metas_windows.h"
#include "commissions/ui/rpt_rel_meta_mensal_vend.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/pivot_grid.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QApplication>
#include <QDateEdit>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::commissions;
using namespace Qt::StringLiterals;

namespace {

// Seller 5 ANA of company 1, branch 1: goal of 03/2024 of R$ 120,00 (22 working days) and her
// March orders of 50,00 and 40,00.
struct Relatorio {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    registerCommissionsSchema}};
    // Refers into t, which must therefore stay declared before it.
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;

    Relatorio()
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 5, 'ANA', 'S')"_s);
        db.exec(u"INSERT INTO VD_META_VENDEDOR (COD_EMP, COD_META, COD_DIV, COD_VEND, MES_ANO,"
                " META_RS, DIAS_UTEIS) VALUES (1, 1, 1, 5, '03/2024', 120, 22)"_s);
        db.exec(u"INSERT INTO VD_META_VEND_TIPO_MOVTO (COD_EMP, COD_META, TIPO_MOVTO) VALUES"
                " (1, 1, 1)"_s);
        // Both dates fall in March 2024, so the two orders count towards the '03/2024' goal and
        // add up to 90.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_VEND, COD_CLI, DATA,"
                " VR_PEDIDO, TIPO_MOVTO, SITUACAO) VALUES"
                " (1, 1, 1, 5, 11, '2024-03-04 10:00:00', 50, 1, 'F'),"
                " (1, 2, 1, 5, 12, '2024-03-20 10:00:00', 40, 1, 'F')"_s);
        // Clears whatever an earlier test left in the static context before this fixture fills it.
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
    // Runs while db is still alive, so the context never keeps a connection to a destroyed
    // database. Clearing the hook also drops its reference to the test's local document.
    ~Relatorio()
    {
        report::setPreviewHook({});
        db::TRyApplicationContext::ResetForTesting();
    }

    // The caller names the window class it expects. A menu row that leads to a different class
    // makes qobject_cast give null, which the test's ASSERT_NE then reports.
    template <typename Janela> std::unique_ptr<Janela> abre(const QString &caption)
    {
        const commercial::LinhaMenuVendas *linha =
            commercial::LinhaMenuVendasPorCaption(caption);
        EXPECT_NE(linha, nullptr) << caption.toStdString();
        if (!linha)
            return nullptr;
        forgetFormClasses();
        registerMetasWindows();
        std::unique_ptr<Janela> w(qobject_cast<Janela *>(CriaFormPorNome(linha->classe)));
        forgetFormClasses();
        if (w) {
            // Leaves the unique_ptr as the sole owner: closing the window must not delete it.
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            w->show();
        }
        return w;
    }
};

} // namespace

TEST(TrptrelMetaMensalVend, PrintsTheMonthWithItsFaturadoShareAndOpensTheGrid)
{
    Relatorio r;
    auto w = r.abre<TrptrelMetaMensalVend>(u"Rel. Mensal Vendedor"_s);
    ASSERT_NE(w, nullptr);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"rptrelMetaMensalVend"_s);
    w->wwdtpIni->setDate(QDate(2024, 3, 1));
    w->wwdtpFim->setDate(QDate(2024, 3, 31));
    // The elapsed days are still blank, so this attempt ends in a message; the message is what
    // gets checked, not the return value.
    w->actImprimirExecute();
    EXPECT_EQ(r.caixas.texts(), QStringList{u"Informe os dias corridos."_s});
    r.caixas.clear();
    w->edtDiasCorridos->setText(u"10"_s);
    w->rdbTela->setChecked(true);
    report::Document impresso;
    // From here on printing hands its document to impresso, which the hook holds by reference.
    report::setPreviewHook([&](const report::Document &d, const QString &) { impresso = d; });
    ASSERT_TRUE(w->actImprimirExecute());
    ASSERT_EQ(impresso.pages.size(), 1u);
    const QStringList textos = tarvo::testing::dumpTexts(report::dumpPages(impresso));
    EXPECT_TRUE(textos.contains(u"Total Mês..."_s));
    // 90 sold of a goal of 120 is 90 / 120 = 75 %, and the page shows that share in four places. A
    // change in the seeded values changes this text.
    EXPECT_EQ(textos.count(u"75,00"_s), 4);
    // The page as printed, for a person to look at.
    QImage pagina(int(impresso.setup.widthMm * 4), int(impresso.setup.heightMm * 4),
                  QImage::Format_RGB32);
    pagina.fill(Qt::white);
    {
        // Scoped so that painting has ended before the image is saved.
        QPainter p(&pagina);
        report::paintPage(p, impresso.pages[0], 4);
    }
    tarvo::testing::salvaFoto(pagina, u"rel_meta_mensal_vendedor"_s);

    // "Grid - Análises": the pivot with its grand totals.
    w->rdbGrid->setChecked(true);
    // The same action now opens a grid window, since the output choice has changed; it is found
    // below by its type.
    ASSERT_TRUE(w->actImprimirExecute());
    TfrmMetaVendGrid *grade = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *g = qobject_cast<TfrmMetaVendGrid *>(top))
            grade = g;
    ASSERT_NE(grade, nullptr);
    EXPECT_EQ(grade->grid->model().rowGrandTotal(), u"Total"_s);
    tarvo::testing::expectFitsClerkScreens(grade, u"frmMetaVendGrid"_s);
    grade->close();
    // Nothing has been cleared since the elapsed days were filled in, so this covers both the
    // printed page and the grid.
    EXPECT_TRUE(r.caixas.empty());
}

TEST(TfrmProcessaMetaPDA, OpensFromItsRowAndProcessesTheMonth)
{
    Relatorio r;
    auto w = r.abre<TfrmProcessaMetaPDA>(u"Processamento de Meta p/ PDA"_s);
    ASSERT_NE(w, nullptr);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmProcessaMetaPDA"_s);
    // Month 13 does not exist, so the first Processar() must refuse it. The second run, with a
    // valid month, starts from the same window without reopening it.
    w->edtMesAno->setText(u"13/2024"_s);
    w->edtDiasCorridos->setText(u"10"_s);
    w->Processar();
    w->edtMesAno->setText(u"03/2024"_s);
    w->Processar();
    // One comparison for both runs: the refusal first, then the success, and no further message.
    EXPECT_EQ(r.caixas.texts(), (QStringList{u"Informação de Mês incorreta."_s,
                                             u"Processamento finalizado com sucesso!"_s}));
    // The accumulated sales of the month, 50 + 40, as stored by the successful run.
    EXPECT_DOUBLE_EQ(r.db.scalar(u"SELECT ACUMVMES FROM VD_META_PDA"_s).toDouble(), 90.0);
    // setChecked() does not emit clicked(), so the handler is called by hand to bring the window
    // into its class mode.
    w->rdbClasse->setChecked(true);
    w->TipoMetaClick();
    EXPECT_EQ(w->windowTitle(), u":: Processa Meta Vendedor x Classe - AFV ::"_s);
    // With nothing chosen the merchandise is the text "000" while the dimension is the number 0.
    EXPECT_EQ(w->parametros().mercadoria, u"000"_s);
    EXPECT_EQ(w->parametros().dimensao, 0);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmProcessaMetaPDA-classe"_s);
}
