/*
 * Checks that a saved column list hides the grid columns it does not name, and that they stay
 * hidden when the dataset is closed and created again. The fixture joins dataset, model and view;
 * the test replaces the entries read from the grid, applies them and compares the hidden flags. A
 * second reading of the grid must still list the five columns, hidden ones included.
 */
#include "layout/ui/bound_custom_values.h"

#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QTableView>

using namespace tarvo;
using namespace tarvo::layout;
using namespace tarvo::layout::ui;

namespace {

// The program's grid: a dataset of five fields shown through its model.
struct Fixture {
    // Members are destroyed in reverse order: the view goes before its model, the model before its
    // dataset.
    db::Dataset ds{nullptr, db::Dataset::Kind::Client};
    db::DatasetModel model{&ds};
    QTableView grid;

    Fixture()
    {
        for (const char *name : {"COD_PROD", "DESCRICAO", "UNID", "PRECO", "ESTOQUE"})
            ds.addFieldDef(QLatin1String(name), db::FieldType::String, 20);
        ds.CreateDataSet();
        grid.setModel(&model);
    }
    QList<bool> hidden() const
    {
        QList<bool> result;
        for (int column = 0; column < model.columnCount(); ++column)
            result.append(grid.isColumnHidden(column));
        return result;
    }
};

} // namespace

TEST(BoundGridColumns, TwoSavedFieldsOfFiveLeaveThreeHiddenAlsoAfterTheDatasetReopens)
{
    Fixture f;
    BoundGridColumns saved(&f.grid);
    ASSERT_EQ(saved.entries.size(), 5);
    // Columns 1 and 3 are named here, so 0, 2 and 4 must come out hidden.
    saved.entries = {{QStringLiteral("DESCRICAO"), QStringLiteral("Produto"), 240, true},
                     {QStringLiteral("PRECO"), QStringLiteral("Preço"), 80, true}};
    saved.apply();
    EXPECT_EQ(f.hidden(), (QList<bool>{true, false, true, false, true}));
    EXPECT_EQ(f.grid.columnWidth(1), 240);

    f.ds.Close();
    f.ds.CreateDataSet();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.hidden(), (QList<bool>{true, false, true, false, true}));

    const BoundGridColumns now(&f.grid);
    ASSERT_EQ(now.entries.size(), 5);
    EXPECT_EQ(now.entries[0].fieldName, QStringLiteral("COD_PROD"));
    EXPECT_EQ(std::count_if(now.entries.begin(), now.entries.end(),
                            [](const GridColumnEntry &e) { return !e.visible; }),
              3);
}
