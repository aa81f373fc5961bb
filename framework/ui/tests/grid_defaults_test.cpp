#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/ui/grid_defaults.h"
#include "framework/ui/grid_layout_store.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTableView>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

// A product list: a short code, a long description, a unit and a price.
struct ProductGrid {
    db::Dataset d{nullptr, db::Dataset::Kind::Client};
    db::DatasetModel model{nullptr};
    QTableView grid;
    ProductGrid()
    {
        d.addFieldDef(u"COD_PROD"_s, db::FieldType::Integer);
        d.addFieldDef(u"DESCRICAO"_s, db::FieldType::String, 60);
        d.addFieldDef(u"UNID"_s, db::FieldType::String, 3);
        d.addFieldDef(u"VR_VENDA"_s, db::FieldType::Numeric, 15, false, 2);
        d.CreateDataSet();
        const struct {
            int code;
            const char *description;
            double price;
        } rows[] = {{10, "BISCOITO RECHEADO CHOCOLATE MEIO AMARGO PACOTE 200G", 3.99},
                    {20, "ARROZ", 27.5}};
        for (const auto &r : rows) {
            d.Append();
            d.FieldByName(u"COD_PROD"_s).SetValue(r.code);
            d.FieldByName(u"DESCRICAO"_s).SetValue(QString::fromUtf8(r.description));
            d.FieldByName(u"UNID"_s).SetValue(u"UN"_s);
            d.FieldByName(u"VR_VENDA"_s).SetValue(r.price);
            d.Post();
        }
        d.FieldByName(u"COD_PROD"_s).SetDisplayLabel(u"Código"_s);
        d.FieldByName(u"DESCRICAO"_s).SetDisplayLabel(u"Descrição"_s);
        d.FieldByName(u"UNID"_s).SetDisplayLabel(u"Unid"_s);
        d.FieldByName(u"VR_VENDA"_s).SetDisplayLabel(u"Vlr. Venda"_s);
        model.setDataset(&d);
        grid.setModel(&model);
        grid.resize(900, 300);
    }
    int width(int column) const { return grid.horizontalHeader()->sectionSize(column); }
    int fullWidth() const
    {
        int sum = 0;
        for (int c = 0; c < model.columnCount(); ++c)
            sum += width(c);
        return sum;
    }
};

} // namespace

TEST(GridDefaults, ColumnsFitTheirTextsAndTheDescriptionTakesTheRest)
{
    ProductGrid g;
    ui::applyGridDefaults(&g.grid);
    g.grid.show();
    QCoreApplication::processEvents();

    EXPECT_FALSE(g.grid.wordWrap());
    EXPECT_EQ(g.grid.verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_LT(g.grid.verticalHeader()->sectionSize(0), 2 * g.grid.fontMetrics().height());
    const QFontMetrics fm = g.grid.fontMetrics();
    // The description whole, the short columns no wider than their title or text needs.
    EXPECT_GE(g.width(1),
              fm.horizontalAdvance(u"BISCOITO RECHEADO CHOCOLATE MEIO AMARGO PACOTE 200G"_s));
    for (int c : {0, 2, 3})
        EXPECT_LT(g.width(c), 120) << c;
    EXPECT_EQ(g.fullWidth(), g.grid.viewport()->width());

    // Wider window, wider description; the others stay; narrower again, narrower again.
    const int code = g.width(0);
    const int description = g.width(1);
    g.grid.resize(1200, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.width(0), code);
    EXPECT_EQ(g.fullWidth(), g.grid.viewport()->width());
    g.grid.resize(900, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.width(1), description);
}

TEST(GridDefaults, TheUsersSavedWidthsAreKept)
{
    ProductGrid saved;
    ui::applyGridDefaults(&saved.grid);
    saved.grid.horizontalHeader()->resizeSection(0, 222);
    GravaLayoutGrade(&saved.grid, u"GridDefaultsTest"_s);

    ProductGrid g;
    ui::applyGridDefaults(&g.grid);
    ASSERT_TRUE(CarregaLayoutGrade(&g.grid, u"GridDefaultsTest"_s));
    g.grid.show();
    g.d.Close();
    g.d.CreateDataSet(); // the rows reloaded: the user's widths go back on, nothing is fitted
    QCoreApplication::processEvents();
    EXPECT_EQ(g.width(0), 222);
    EXPECT_EQ(g.width(2), saved.width(2));
}
