/*
 * Tests the view that FixaPrimeirasColunas lays over a grid to keep its first columns in sight.
 * One test checks that the view shares the grid's model and selection and follows its column
 * widths; the other checks the order in which things go when the grid is deleted. Both start from
 * the same small grid.
 */
#include "framework/ui/colunas_fixas.h"

#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

// The grid has no parent, so the caller must delete it. Each cell's text is its row and column,
// such as "2.5".
QTableWidget *novaGrade()
{
    auto *g = new QTableWidget(4, 6);
    g->setObjectName(u"dbgItens"_s);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c)
            g->setItem(r, c, new QTableWidgetItem(u"%1.%2"_s.arg(r).arg(c)));
    g->resize(300, 200);
    return g;
}

TEST(ColunasFixas, ShowsTheFirstColumnsAtTheGridsWidths)
{
    std::unique_ptr<QTableWidget> g(novaGrade());
    QTableView *fixas = ui::FixaPrimeirasColunas(g.get(), 2);
    g->show();
    g->setColumnWidth(0, 50);
    g->setColumnWidth(1, 70);
    EXPECT_EQ(fixas->objectName(), u"dbgItensFixas"_s);
    EXPECT_EQ(fixas->model(), g->model());
    EXPECT_EQ(fixas->selectionModel(), g->selectionModel());
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(fixas->isColumnHidden(c), c >= 2) << c;
    // The width is the sum of the two fixed columns: 50 + 70 = 120 here, and 50 + 90 = 140 after
    // the change below.
    EXPECT_EQ(fixas->width(), 120);
    g->setColumnWidth(1, 90);
    EXPECT_EQ(fixas->horizontalHeader()->sectionSize(1), 90);
    EXPECT_EQ(fixas->width(), 140);
}

// The grid's model empties itself as the grid goes; by then its viewport is gone, and so must
// be whatever reads the viewport on a reset.
TEST(ColunasFixas, GoesWithTheViewportBeforeTheModelsLastReset)
{
    QTableWidget *g = novaGrade();
    ui::FixaPrimeirasColunas(g, 2);
    QPointer<QObject> ajudante = g->viewport()->findChild<QObject *>(
        u"colunasFixas"_s, Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(ajudante);
    bool semViewport = false;
    int resetsSemViewport = 0;
    // These lambdas hold references to the test's locals, which is sound because the grid is
    // deleted before the locals go.
    QObject::connect(g->viewport(), &QObject::destroyed, [&] { semViewport = true; });
    QObject::connect(g->model(), &QAbstractItemModel::modelReset, [&] {
        if (!semViewport)
            return;
        ++resetsSemViewport;
        EXPECT_TRUE(ajudante.isNull());
    });
    g->setRowCount(0);
    g->setRowCount(3);
    delete g;
    EXPECT_TRUE(semViewport);
    // Without a reset after the viewport has gone, the check inside the lambda would never run and
    // the test would prove nothing.
    EXPECT_GE(resetsSemViewport, 1);
}

} // namespace
