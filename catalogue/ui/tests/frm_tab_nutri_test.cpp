/*
 * Exercises the nutrition form with simulated clicks against a test database, the test and the
 * form sharing one dataset. The fixture seeds and prepares that dataset. The form is then opened
 * in two ways: shown directly and driven step by step, or through the static Executa call and
 * inspected from a zero timer while the modal window is up. Row changes are checked in the
 * dataset's cache, and the first test also confirms that the table still holds what was seeded.
 */
#include "catalogue/ui/frm_tab_nutri.h"

#include "catalogue/product_nutrition.h"
#include "framework/app/app_schema.h"
#include "framework/db/dataset.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Product 10 of company 1 has two nutrition rows.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema}};
    // Members are built in declaration order: the database must exist before this reference, and
    // the reference before the dataset that takes it.
    db::Database &db = t.db();
    db::Dataset rows{db};
    ScriptedMessages boxes;

    Fixture()
    {
        db.exec(u"INSERT INTO CE_PRODUTOS_NUTR (COD_EMP, COD_PROD, ID_NUTR, DESCRICAO, VALOR)"
                " VALUES (1, 10, 1, 'Valor energético', '120 kcal'), (1, 10, 2, 'Sódio', '5 mg'),"
                " (1, 20, 1, 'Gorduras', '0 g')"_s);
        preparaTabelaNutricional(db, rows);
    }

    QPointer<TfrmTabelaNutricional> open()
    {
        QPointer<TfrmTabelaNutricional> w = new TfrmTabelaNutricional(rows);
        // Company and product are set before show(), so the form already knows which rows to
        // present when it appears.
        w->CodEmpresa = 1;
        w->CodProduto = u"10"_s;
        w->show();
        return w;
    }
};

QStringList headers(const QTableView *grid)
{
    QStringList out;
    const QAbstractItemModel *model = grid->model();
    for (int c = 0; c < model->columnCount(); ++c) {
        // Hidden columns are skipped but the index still counts them, so titles come out in model
        // order.
        if (!grid->isColumnHidden(c))
            out << model->headerData(c, Qt::Horizontal).toString();
    }
    return out;
}

TEST(FrmTabNutri, ShowsTheProductsRowsAndIncludesAndDeletes)
{
    Fixture f;
    QPointer<TfrmTabelaNutricional> w = f.open();
    EXPECT_EQ(w->windowTitle(), u"Tabela Nutricional"_s);
    EXPECT_EQ(w->grdNutri->model()->rowCount(), 2);

    QTest::mouseClick(w->btnIncluir, Qt::LeftButton);
    EXPECT_EQ(w->stbPainel0->text(), u"Incluído..."_s);
    EXPECT_EQ(f.rows.RecordCount(), 3);
    // The product already uses numbers 1 and 2, so the included row gets 3.
    EXPECT_EQ(f.rows.FieldByName(u"ID_NUTR"_s).AsInteger(), 3);
    EXPECT_EQ(f.rows.FieldByName(u"COD_EMP"_s).AsInteger(), 1);

    // Including leaves the cursor on the new row; moving to the first makes the delete hit a
    // seeded one, taking the count from 3 back to 2.
    f.rows.First();
    QTest::mouseClick(w->btnExcluir, Qt::LeftButton);
    EXPECT_EQ(w->stbPainel0->text(), u"Excluído..."_s);
    EXPECT_EQ(f.rows.RecordCount(), 2);
    EXPECT_TRUE(f.boxes.empty());

    // Closing keeps the included row, empty as it is, in the cache.
    w->close();
    // No event loop runs here, so the form's deferred deletion has to be delivered by hand before
    // the pointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(f.rows.RecordCount(), 2);
    EXPECT_TRUE(f.rows.UpdatesPending());
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CE_PRODUTOS_NUTR WHERE COD_PROD = 10"_s).toInt(),
              2);
}

TEST(FrmTabNutri, GridShowsTheThreeTitledColumns)
{
    Fixture f;
    QPointer<TfrmTabelaNutricional> w = f.open();
    QStringList shown = headers(w->grdNutri);
    EXPECT_EQ(shown, (QStringList{u"Código"_s, u"Descrição"_s, u"Valor"_s}));
    w->close();
}

TEST(FrmTabNutri, ClosingDropsAnEmptyRowStillBeingTyped)
{
    Fixture f;
    QPointer<TfrmTabelaNutricional> w = f.open();
    // Appending on the dataset itself leaves it in insert state with nothing typed, which closing
    // has to cancel.
    f.rows.Append();
    w->close();
    EXPECT_EQ(f.rows.State(), db::DatasetState::Browse);
    EXPECT_EQ(f.rows.RecordCount(), 2);
}

TEST(FrmTabNutri, BrowsedProductOpensReadOnlyAndModal)
{
    Fixture f;
    bool inspected = false;
    // Queued before Executa because that call blocks; the timer fires inside the modal loop and
    // closes the window so the call can return.
    QTimer::singleShot(0, [&] {
        TfrmTabelaNutricional *w = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *form = qobject_cast<TfrmTabelaNutricional *>(top); form && form->isVisible())
                w = form;
        }
        ASSERT_NE(w, nullptr);
        inspected = true;
        EXPECT_TRUE(w->isModal());
        EXPECT_FALSE(w->btnIncluir->isEnabled());
        EXPECT_FALSE(w->btnExcluir->isEnabled());
        EXPECT_EQ(w->grdNutri->editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_EQ(w->grdNutri->model()->rowCount(), 2);
        // The model's own flags are checked as well as the view's edit triggers, since either
        // could permit editing.
        const QModelIndex cell = w->grdNutri->model()->index(0, 3);
        EXPECT_FALSE(w->grdNutri->model()->flags(cell) & Qt::ItemIsEditable);
        w->close();
    });
    // The leading space in the product code is deliberate input: " 10" must still find the two
    // rows of product 10.
    TfrmTabelaNutricional::Executa(f.rows, 1, u" 10"_s, false);
    // Proves the lambda got as far as finding the window; otherwise its checks could be skipped
    // unnoticed.
    EXPECT_TRUE(inspected);
    EXPECT_FALSE(f.rows.UpdatesPending());
}

TEST(FrmTabNutri, EditingProductOpensWithButtonsEnabled)
{
    Fixture f;
    QTimer::singleShot(0, [&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *w = qobject_cast<TfrmTabelaNutricional *>(top); w && w->isVisible()) {
                EXPECT_TRUE(w->btnIncluir->isEnabled());
                EXPECT_TRUE(w->btnExcluir->isEnabled());
                QTest::mouseClick(w->btnIncluir, Qt::LeftButton);
                w->close();
            }
        }
    });
    TfrmTabelaNutricional::Executa(f.rows, 1, u"10"_s, true);
    // The row included inside the modal window outlives it in the caller's dataset: 2 seeded plus
    // 1.
    EXPECT_EQ(f.rows.RecordCount(), 3);
}

} // namespace
