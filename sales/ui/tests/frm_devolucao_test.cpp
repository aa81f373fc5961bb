/*
 * Checks that quantities typed into the return grid of TfrmDevolucao change the stored order, and
 * that the window passes the shared layout check. Fixture builds a database holding one order and
 * scripts the message boxes. A test then opens the form, runs its edit action, types into the grid
 * and, where the result matters, runs its save action. The outcome is read back from PV_PED_ITEM
 * and from the totals the form hands to MostraTotais.
 */
#include "sales/ui/frm_devolucao.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "sales/ui/tests/sessao_teste.h"
#include "logistics/logistics_schema.h"
#include "payables/payables_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTableWidget>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Order 50 on load 9: ten of product 10 at 10,00 over three 'PD' instalments.
struct Fixture {
    // Has to stay ahead of db, which is a reference obtained from it: members are initialised in
    // declaration order.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    payables::registerPayablesSchema,
                                    logistics::registerLogisticsSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    Fixture()
    {
        sales::testing::entraComo(db, 1, 7, u"ANA SOUZA"_s, u"ANA"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) VALUES (0, 'N')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES"
                " (1, 10, 'ARROZ TIPO 1 5KG', 'FD')"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, SITUACAO, VR_PEDIDO) VALUES"
                " (1, 50, 1, 'F', 100)"_s);
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT,"
                " VR_TOTAL) VALUES (1, 50, 1, '10', 10, 10, 100)"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL) VALUES (1, 9, 50, 'PD', '0', 1)"_s);
        // Three instalments of 33.33 add up to 99.99, one cent under the order's 100. TITULO holds
        // the order number.
        for (int p = 1; p <= 3; ++p)
            db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                    " VR_PAR) VALUES (1, 1, 50, 'PD', '0', ?, 33.33)"_s,
                    {p});
    }
    // The destructor body runs before the members are destroyed, so the context is reset while the
    // database still exists.
    ~Fixture() { db::TRyApplicationContext::ResetForTesting(); }
};

TEST(TfrmDevolucao, TheTypedQuantitiesRewriteTheOrder)
{
    struct Case {
        QString typed;
        bool yes;
        QVariant qtd; // null: the item was deleted
        int messages;
    };
    // Returning 2,5 of the ten leaves 7.5 and returning all ten leaves no row. Eleven is more than
    // was ordered, so QTD stays at 10 even though the question was answered Yes.
    const QList<Case> cases{
        {u"2,5"_s, true, 7.5, 1},  // the question
        {u"10"_s, true, QVariant(), 1},
        {u"11"_s, true, 10.0, 2},  // the question and the refusal
        {u"3"_s, false, 10.0, 1},  // answered No
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Each case gets its own database, because a save changes or deletes the item that the
        // next case expects to hold ten.
        Fixture f;
        TfrmDevolucao w(f.db, 9, 50, 1, u"MERCADO BOM"_s);
        TotaisDevolucao mostrados;
        w.MostraTotais = [&](const TotaisDevolucao &t) { mostrados = t; };
        ASSERT_EQ(w.stgDev->rowCount(), 1);
        EXPECT_EQ(w.stgDev->item(0, 5)->text(), u"10,000"_s);
        EXPECT_FALSE(w.btnSalvar->isEnabled());
        w.actAlterarExecute();
        w.stgDev->item(0, 6)->setText(c.typed);
        // The reply is scripted before the save, which asks its question while it runs.
        c.yes ? f.boxes.answerYes() : f.boxes.answerNo();
        w.actSalvarExecute();
        EXPECT_EQ(f.boxes.texts().size(), c.messages);
        const QVariant qtd = f.db.scalar(u"SELECT QTD FROM PV_PED_ITEM WHERE COD_PED = 50"_s);
        EXPECT_EQ(qtd.isNull(), c.qtd.isNull());
        EXPECT_DOUBLE_EQ(qtd.toDouble(), c.qtd.toDouble());
        if (c.typed == u"2,5"_s) {
            // The gross total stays at the original 10 x 10 = 100, while the net total is what
            // remains: 7.5 x 10 = 75.
            EXPECT_DOUBLE_EQ(mostrados.totalBruto, 100);
            EXPECT_DOUBLE_EQ(mostrados.liquido, 75);
            EXPECT_DOUBLE_EQ(
                f.db.scalar(u"SELECT QTD_DEVOL FROM PV_PED_ITEM WHERE COD_PED = 50"_s).toDouble(),
                2.5);
        }
    }
}

TEST(TfrmDevolucao, Picture)
{
    Fixture f;
    TfrmDevolucao w(f.db, 9, 50, 1, u"MERCADO BOM PREÇO"_s);
    w.resize(1280, 720);
    w.show();
    w.actAlterarExecute();
    w.stgDev->item(0, 6)->setText(u"2,5"_s);
    w.stgDev->item(0, 7)->setText(u"AVARIA NA ENTREGA"_s);
    // Pending layout and paint events run first, so that the check and the picture see the final
    // geometry.
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_devolucao"_s);
    tarvo::testing::salvaFoto(w.grab().toImage(), u"frm_devolucao"_s);
}

} // namespace
