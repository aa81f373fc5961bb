/*
 * Tests the query of past price changes: its filters, the switch between report and labels, and
 * the documents it yields. JanelaHist fills a test database, sets the global application context
 * and opens the window in an MDI area. A test narrows the filters with periodo(), marca() and
 * etiquetas() and then calls actImprimirExecute(false), which returns the documents. An empty
 * result means that the request was refused, declined or found nothing, and the message in boxes
 * tells which.
 */
#include "pricing/ui/frm_hist_alt_prc.h"

#include "framework/report/page_dump.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/ry_check_combo.h"
#include "logistics/logistics_schema.h"
#include "pricing/ui/pricing_windows.h"
#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

using namespace tarvo;
using namespace tarvo::pricing;
using namespace Qt::StringLiterals;

namespace {

// Company 1, branch 1; lists L1 and L2 (active) and L3 (inactive). ARROZ (maker 1) and
// FEIJAO (maker 2) changed in L1 on 10/03/2026.
struct JanelaHist {
    // Declared first and so destroyed last, after the MDI area and the messages.
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, stock::registerStockSchema,
         inventory::registerInventorySchema, purchasing::registerPurchasingSchema,
         sales::registerSalesSchema, catalogue::registerCatalogueSchema,
         payables::registerPayablesSchema, pricing::registerPricingSchema,
         logistics::registerLogisticsSchema}};
    tarvo::testing::ScriptedMessages boxes;
    QMdiArea area;
    QPointer<TfrmHistAltPrc> w;
    db::Database &db() { return t.db(); }
    JanelaHist()
    {
        // The context is global to the process, so anything left by an earlier test is cleared
        // before the connection, company 1 and user 1 are set.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db());
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"MARIA"_s;
        db::TRyApplicationContext::SetUserData(user);
        // L3 is inactive and L0 belongs to company 2; both are there to be left out of the
        // window's choice of lists.
        db().exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, ATIVO) VALUES "
                  "(1, 'L1', 'LISTA VAREJO', 'S'), (1, 'L2', 'LISTA ATACADO', 'S'), "
                  "(1, 'L3', 'ANTIGA', 'N'), (2, 'L0', 'OUTRA', 'S')"_s);
        db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, VR_VENDA) "
                  "VALUES (1, 1, 'ARROZ TIPO 1 5KG', 'FD', 20), (1, 2, 'FEIJAO CARIOCA', 'KG', "
                  "10)"_s);
        db().exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO, IMP_ETIQ) VALUES "
                  "(1, 1, 'MERCEARIA', 'S')"_s);
        db().exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES "
                  "(1, 1, 'CAMIL'), (1, 2, 'KICALDO')"_s);
        // FABRICANTE = COD_PROD gives product 1 maker 1 and product 2 maker 2, so checking two
        // makers covers two different products.
        db().exec(u"UPDATE CE_PRODUTOS SET CLASSE = 1, INC_ICM = 'S', FABRICANTE = COD_PROD "
                  "WHERE COD_EMP = 1 AND COD_PROD IN (1, 2)"_s);
        db().exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES "
                  "(1, 1, 'MATRIZ')"_s);
        // The loop writes ID 1 for product 1 and ID 2 for product 2, both going from 10 to 12 in
        // list L1 on the same morning.
        int id = 1;
        for (int produto : {1, 2})
            db().exec(u"INSERT INTO VD_LISTAPRECO_ITEM_HIST_ALTPRC (ID, COD_EMP, COD_LSTPRC, "
                      "COD_PROD, VR_VENDA_ANTERIOR, VR_VENDA_NOVO, VR_VENDA_ATUAL, ATUALIZADO, "
                      "DATA_HORA) VALUES (?, 1, 'L1', ?, 10, 12, 12, 'S', ?)"_s,
                      {id++, produto, QDateTime(QDate(2026, 3, 10), QTime(9, 0))});
        area.resize(1280, 720);
        area.show();
        // Built after the rows are in place, because the window shows lists, makers and branch as
        // soon as it opens.
        w = new TfrmHistAltPrc(db());
        area.addSubWindow(w)->show();
    }
    // The order matters. The window goes first, then objects waiting on deleteLater() are
    // destroyed by hand, since no event loop runs here to do it. The context is reset last, so
    // that it is still set while those destructors run.
    ~JanelaHist()
    {
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::ResetForTesting();
    }
    void periodo(const QDate &de, const QDate &ate)
    {
        w->wwdtpDtIni->setDate(de);
        w->wwdtpDtFim->setDate(ate);
    }
    // Index 0 is the item that stands for everything, so real entries start at 1. unselectAll()
    // comes first to drop whatever was checked before, that item included.
    void marca(TRyCheckCombo *c, std::initializer_list<int> indices)
    {
        c->unselectAll();
        for (int i : indices)
            c->setChecked(i, true);
    }
    // setChecked() from code emits no clicked signal, so the handler is called by hand to make the
    // window react to the switch to labels.
    void etiquetas()
    {
        w->wwrdgTipoRel->button(1)->setChecked(true);
        w->wwrdgTipoRelClick();
    }
};

} // namespace

TEST(TfrmHistAltPrc, OpensWithTheAllItemsAndFitsTheScreen)
{
    JanelaHist j;
    registerPricingWindows();
    EXPECT_EQ(CriaFormPorNome(u"TfrmHistAltPrc"_s), j.w.data());
    EXPECT_EQ(j.w->windowTitle(), u":: Consulta de Alteração de Preços ::"_s);
    EXPECT_EQ(j.w->cxchkbxFabricante->text(), u"000-TODOS"_s);
    EXPECT_EQ(j.w->cxchkbxLstPrcs->text(), u"TODAS"_s);
    // The three entries are "TODAS", L1 and L2.
    ASSERT_EQ(j.w->cxchkbxLstPrcs->itemCount(), 3);
    EXPECT_EQ(j.w->cxchkbxLstPrcs->itemText(1), u"L1-LISTA VAREJO"_s);
    // Branch 1 is preselected but locked for the report. Labels free the branch and lock the
    // grouping instead.
    EXPECT_EQ(j.w->cmbFilial->currentData().toInt(), 1);
    EXPECT_FALSE(j.w->cmbFilial->isEnabled());
    EXPECT_TRUE(j.w->grbAgrupamento->isEnabled());
    j.etiquetas();
    EXPECT_TRUE(j.w->cmbFilial->isEnabled());
    EXPECT_FALSE(j.w->grbAgrupamento->isEnabled());

    // The reset button checks the first item alone again.
    j.marca(j.w->cxchkbxFabricante, {1, 2});
    j.w->cxbtnLimpaCbbFabric->click();
    EXPECT_EQ(j.w->cxchkbxFabricante->text(), u"000-TODOS"_s);
    tarvo::testing::expectFitsClerkScreens(j.w, u"TfrmHistAltPrc"_s);
}

TEST(TfrmHistAltPrc, TwoMakersRefusedForLabelsAcceptedForTheReport)
{
    JanelaHist j;
    j.periodo(QDate(2026, 3, 1), QDate(2026, 3, 31));
    j.marca(j.w->cxchkbxFabricante, {1, 2});
    // The report takes both makers together and gives a single document without a message.
    EXPECT_EQ(j.w->actImprimirExecute(false).size(), 1);
    EXPECT_TRUE(j.boxes.empty());

    j.etiquetas();
    // The filters are unchanged since the report, so it is the label mode alone that causes the
    // refusal.
    EXPECT_TRUE(j.w->actImprimirExecute(false).isEmpty());
    EXPECT_EQ(j.boxes.texts(),
              QStringList{u"Selecione apenas um Fabricante para impressão de etiquetas!"_s});
}

TEST(TfrmHistAltPrc, AllListsForLabelsAskFirst)
{
    JanelaHist j;
    j.periodo(QDate(2026, 3, 1), QDate(2026, 3, 31));
    j.etiquetas();
    // No list was marked, so "TODAS" is still checked and the labels ask for confirmation. A No
    // ends the request without a document.
    j.boxes.answerNo();
    EXPECT_TRUE(j.w->actImprimirExecute(false).isEmpty());
    ASSERT_EQ(j.boxes.count(), 1);
    EXPECT_EQ(j.boxes.last().text, PerguntaTodasListas());

    // Removes the first question, so that the texts printed on a failure belong to the second
    // attempt.
    j.boxes.clear();
    j.boxes.answerYes();
    const QList<report::Document> docs = j.w->actImprimirExecute(false);
    // The ASSERT guards first() below, which needs a list that is not empty. The messages are
    // printed along with it because they tell why no document came.
    ASSERT_EQ(docs.size(), 1) << j.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(docs.first().pages.size(), 2u);
}

TEST(TfrmHistAltPrc, PeriodWithoutChanges)
{
    JanelaHist j;
    // April holds none of the sample changes, which were made on 10/03/2026, so the window gives a
    // message instead of an empty document.
    j.periodo(QDate(2026, 4, 1), QDate(2026, 4, 30));
    EXPECT_TRUE(j.w->actImprimirExecute(false).isEmpty());
    EXPECT_EQ(j.boxes.texts(), QStringList{u"Período sem alterações!"_s});
}
