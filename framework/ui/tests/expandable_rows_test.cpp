#include "framework/ui/expandable_rows.h"

#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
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
        rows = new ExpandableRows(&grid, 0, [this](int row) -> QWidget * {
            pedidos << row;
            return row == 2 ? nullptr : new QLabel(u"detalhe %1"_s.arg(row));
        }, 100);
        grid.show();
    }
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
    g.model.setRowCount(0);
    g.model.setRowCount(3);
    g.model.layoutChanged();
    EXPECT_FALSE(g.rows->isExpanded(0));
    EXPECT_FALSE(g.rows->isExpanded(1));
}

} // namespace
