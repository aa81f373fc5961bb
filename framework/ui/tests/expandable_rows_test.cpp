/*
 * Drives ExpandableRows on shown table views and checks how a detail widget opens under its row
 * and closes again. Grade joins a 3x3 model, a grid and the rows object, and its callback logs
 * each row asked for in pedidos, so a test can tell when a detail was requested. Rows open by a
 * mouse click on column 0 or by expand(), and the tests then compare heights, positions and
 * pixels. The last test uses a grid that owns its model instead.
 */
#include "framework/ui/expandable_rows.h"

#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo::ui;
using namespace Qt::StringLiterals;

namespace {

struct Grade {
    QTableView grid;
    QStandardItemModel model{3, 3};
    ExpandableRows *rows = nullptr;
    QList<int> pedidos; // the rows whose detail was asked for, in order
    Grade()
    {
        grid.setModel(&model);
        grid.resize(400, 400);
        // Column 0 holds the button and 100 is the height an open detail adds to its row. The
        // callback answers null for row 2, which gives the tests a row that must stay shut.
        rows = new ExpandableRows(&grid, 0, [this](int row) -> QWidget * {
            pedidos << row;
            return row == 2 ? nullptr : new QLabel(u"detalhe %1"_s.arg(row));
        }, 100);
        grid.show();
    }
    // visualRect is in viewport coordinates, so the click goes to the viewport. It lands 3 pixels
    // inside the cell's top left corner, which stays clear of the detail when the row is open and
    // taller.
    void clica(int row, int column)
    {
        const QRect r = grid.visualRect(model.index(row, column));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, r.topLeft() + QPoint(3, 3));
    }
};

TEST(ExpandableRowsTest, TheButtonOpensTheDetailUnderItsRowAndClosesIt)
{
    Grade g;
    const int base = g.grid.rowHeight(1);
    g.clica(1, 0);
    ASSERT_TRUE(g.rows->isExpanded(1));
    EXPECT_EQ(g.pedidos, (QList<int>{1}));
    EXPECT_EQ(g.grid.rowHeight(1), base + 100);
    QWidget *d = g.rows->detail(1);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->geometry().top(), g.grid.rowViewportPosition(1) + base);
    EXPECT_EQ(d->width(), g.grid.viewport()->width());
    EXPECT_EQ(g.grid.rowViewportPosition(2), g.grid.rowViewportPosition(1) + base + 100)
        << "the next row moves below the detail";

    g.clica(1, 1);
    EXPECT_TRUE(g.rows->isExpanded(1)) << "only the button column toggles";
    g.clica(1, 0);
    EXPECT_FALSE(g.rows->isExpanded(1));
    EXPECT_EQ(g.grid.rowHeight(1), base);

    g.clica(1, 0);
    EXPECT_EQ(g.pedidos, (QList<int>{1, 1})) << "the detail is read again each time it opens";
}

TEST(ExpandableRowsTest, ARowWithoutDetailStaysShutAndANewContentClosesAll)
{
    Grade g;
    g.rows->expand(2);
    EXPECT_FALSE(g.rows->isExpanded(2));
    g.rows->expand(0);
    g.rows->expand(1);
    ASSERT_TRUE(g.rows->isExpanded(0) && g.rows->isExpanded(1));
    // Going to no rows and back to three gives the same row numbers new content, so a row still
    // remembered as open by its number would show up here.
    g.model.setRowCount(0);
    g.model.setRowCount(3);
    g.model.layoutChanged();
    EXPECT_FALSE(g.rows->isExpanded(0));
    EXPECT_FALSE(g.rows->isExpanded(1));
}

} // namespace

// The button cell shows its "+" alone: nothing is drawn beside it (the style's item drawing,
// asked with no index, used to leave a stray mark at the cell's left).
TEST(ExpandableRowsTest, AClosedDetailIsHiddenAtOnce)
{
    Grade g;
    g.rows->expand(0);
    g.rows->expand(1);
    // QPointer turns null when its widget is deleted, so the later ASSERT_TRUE proves the closed
    // detail still exists before isVisible() is read.
    QPointer<QWidget> primeiro = g.rows->detail(0);
    QPointer<QWidget> segundo = g.rows->detail(1);
    g.rows->collapse(0);
    ASSERT_TRUE(primeiro);
    EXPECT_FALSE(primeiro->isVisible());
    g.rows->collapseAll();
    ASSERT_TRUE(segundo);
    EXPECT_FALSE(segundo->isVisible());
}

TEST(ExpandableRowsTest, TheButtonCellShowsOnlyItsSign)
{
    Grade g;
    g.grid.setColumnWidth(0, 30);
    QCoreApplication::processEvents();
    const QImage imagem = g.grid.viewport()->grab().toImage();
    const QRect celula = g.grid.visualRect(g.model.index(0, 0)).adjusted(1, 1, -1, -1);
    const QColor fundo = imagem.pixelColor(celula.center().x(), celula.top() + 1);
    int marcas = 0;
    // The scan stops 6 pixels left of the centre to keep the sign itself out of the count.
    for (int x = celula.left(); x < celula.center().x() - 6; ++x)
        for (int y = celula.top(); y <= celula.bottom(); ++y)
            if (imagem.pixelColor(x, y) != fundo)
                ++marcas;
    EXPECT_EQ(marcas, 0);
}

// A grid that owns its model (QTableWidget) empties it while it is being destroyed: an open
// row must not be resized on the half-destroyed grid.
TEST(ExpandableRowsTest, AGridDestroyedWithAnOpenRowGoesQuietly)
{
    auto *grid = new QTableWidget(3, 2);
    auto *rows = new ExpandableRows(grid, 0, [](int row) -> QWidget * {
        return new QLabel(u"detalhe %1"_s.arg(row));
    });
    grid->resize(300, 300);
    grid->show();
    rows->expand(1);
    ASSERT_TRUE(rows->isExpanded(1));
    delete grid;
    SUCCEED();
}
