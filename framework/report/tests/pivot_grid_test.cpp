// The pivot grid's drag and drop: a field from the chooser dropped on a row field's column goes
// to the row area before it, on the data columns to the data area, past them to its end; a
// column heading dropped back on the chooser takes its field out of the grid.
#include "framework/report/ui/pivot_grid.h"

#include <QCheckBox>
#include <QMimeData>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::report;
using namespace Qt::StringLiterals;

namespace {

struct Grade : ::testing::Test {
    PivotGrid grid;
    Grade()
    {
        PivotModel m({{u"pvtFab"_s, u"FAB"_s, u"Fabricante"_s},
                      {u"pvtProd"_s, u"PROD"_s, u"Produto"_s},
                      {u"pvtVend"_s, u"VEND"_s, u"Vendedor"_s},
                      {u"pvtQtd"_s, u"QTD"_s, u"Quantidade"_s, u"#,0.000"_s},
                      {u"pvtVr"_s, u"VR"_s, u"Valor"_s, u"#,0.00"_s}});
        m.place(u"pvtFab"_s, PivotArea::Row, 0);
        m.place(u"pvtProd"_s, PivotArea::Row, 1);
        m.place(u"pvtQtd"_s, PivotArea::Data, 0);
        grid.setPivotModel(std::move(m));
        db::RowSet rows;
        rows.columns = QStringList{u"FAB"_s, u"PROD"_s, u"VEND"_s, u"QTD"_s, u"VR"_s};
        rows.rows = {{u"NESTLE"_s, u"LEITE"_s, u"ANA"_s, 2.0, 10.0},
                     {u"NESTLE"_s, u"CAFE"_s, u"BIA"_s, 1.0, 30.0}};
        grid.setRows(rows);
        grid.resize(600, 300);
    }
};

} // namespace

TEST_F(Grade, AFieldDroppedOnTheGridTakesThePlaceItFellOn)
{
    EXPECT_EQ(grid.table().headers, (QStringList{u"Fabricante"_s, u"Produto"_s, u"Quantidade"_s}));
    EXPECT_EQ(grid.fieldAtColumn(1), u"pvtProd"_s);
    EXPECT_EQ(grid.fieldAtColumn(2), u"pvtQtd"_s);
    QStringList movidos;
    QObject::connect(&grid, &PivotGrid::fieldMoved, [&](const QString &id) { movidos << id; });

    grid.dropFieldAt(u"pvtVend"_s, 1);
    EXPECT_EQ(grid.table().headers,
              (QStringList{u"Fabricante"_s, u"Vendedor"_s, u"Produto"_s, u"Quantidade"_s}));
    grid.dropFieldAt(u"pvtVr"_s, 99);
    EXPECT_EQ(grid.table().headers.last(), u"Valor"_s) << "past the last column: the data's end";
    // On the data columns: the data area, before the field it fell on.
    grid.dropFieldAt(u"pvtFab"_s, 3);
    EXPECT_EQ(grid.table().headers,
              (QStringList{u"Vendedor"_s, u"Produto"_s, u"Fabricante"_s, u"Quantidade"_s,
                           u"Valor"_s}))
        << grid.table().headers.join(u',').toStdString();
    EXPECT_EQ(grid.model().field(u"pvtFab"_s)->area, PivotArea::Data);
    EXPECT_EQ(movidos, (QStringList{u"pvtVend"_s, u"pvtVr"_s, u"pvtFab"_s}));
}

TEST_F(Grade, TheChooserDragsItsFieldsAndTakesBackTheGrids)
{
    PivotFieldChooser chooser(&grid);
    std::unique_ptr<QMimeData> mime(chooser.mimeForRow(2));
    ASSERT_TRUE(mime);
    EXPECT_EQ(QString::fromUtf8(mime->data(PivotGrid::kFieldMime)), u"pvtVend"_s);
    chooser.dropOnList(u"pvtProd"_s);
    EXPECT_FALSE(grid.model().field(u"pvtProd"_s)->visible);
    EXPECT_EQ(grid.table().headers, (QStringList{u"Fabricante"_s, u"Quantidade"_s}));
    // The list shows the change at once.
    EXPECT_FALSE(static_cast<QCheckBox *>(chooser.lista->cellWidget(1, 3))->isChecked());
    // A drop on the grid reloads the list as well.
    grid.dropFieldAt(u"pvtProd"_s, 0);
    EXPECT_TRUE(static_cast<QCheckBox *>(chooser.lista->cellWidget(1, 3))->isChecked());
    EXPECT_EQ(grid.table().headers.first(), u"Produto"_s);
    // "Aplicar" reads the whole list before anything reloads it.
    chooser.apply();
    EXPECT_EQ(grid.table().headers.first(), u"Produto"_s);
}

// A folded column value unfolds and folds again from its heading; the fixed widths hold over a
// refresh; a grouped field applied from the chooser brings its group along.
TEST_F(Grade, FoldedColumnsFixedWidthsAndGroupsFromTheChooser)
{
    grid.model().place(u"pvtProd"_s, PivotArea::Filter, 0, false);
    grid.model().place(u"pvtFab"_s, PivotArea::Column, 0);
    grid.model().place(u"pvtVend"_s, PivotArea::Column, 1);
    grid.model().setGrandTotals(u"Total"_s, u"Total"_s);
    grid.model().field(u"pvtFab"_s)->collapsed = true;
    grid.setFixedWidths(150, 188);
    EXPECT_EQ(grid.table().headers, (QStringList{u"NESTLE - Quantidade"_s, u"Total"_s}));
    EXPECT_EQ(grid.columnWidth(0), 150);
    EXPECT_EQ(grid.columnWidth(1), 188);
    grid.toggleColumnGroup(0);
    EXPECT_EQ(grid.table().headers, (QStringList{u"NESTLE / ANA - Quantidade"_s,
                                                 u"NESTLE / BIA - Quantidade"_s, u"Total"_s}));
    EXPECT_EQ(grid.columnWidth(2), 188);
    grid.toggleColumnGroup(1);
    EXPECT_EQ(grid.table().headers.first(), u"NESTLE - Quantidade"_s);

    grid.model().groupFields({u"pvtQtd"_s, u"pvtVr"_s});
    PivotFieldChooser chooser(&grid);
    // The quantity goes to the data area's index 0 again, shown: its value moves with it.
    static_cast<QCheckBox *>(chooser.lista->cellWidget(3, 3))->setChecked(false);
    chooser.apply();
    EXPECT_FALSE(grid.model().field(u"pvtVr"_s)->visible);
    static_cast<QCheckBox *>(chooser.lista->cellWidget(3, 3))->setChecked(true);
    chooser.apply();
    EXPECT_TRUE(grid.model().field(u"pvtVr"_s)->visible);
    EXPECT_EQ(grid.model().field(u"pvtVr"_s)->areaIndex, 1);
    EXPECT_EQ(grid.table().headers.last(), u"Total - Valor"_s);
    // Dropped on a row field, the group lands before it whole, and the row field makes room.
    grid.model().place(u"pvtProd"_s, PivotArea::Row, 0);
    grid.refresh();
    grid.dropFieldAt(u"pvtQtd"_s, 0);
    EXPECT_EQ(grid.table().headers.mid(0, 3),
              (QStringList{u"Quantidade"_s, u"Valor"_s, u"Produto"_s}));
    EXPECT_EQ(grid.model().field(u"pvtProd"_s)->areaIndex, 2);
}
