#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/testing/test_database.h"
#include "framework/ui/grid_defaults.h"
#include "framework/ui/ry_grid_title_order_controller.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTableView>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

const QString schema = uR"(
CREATE TABLE GT_TITULO (
  COD_TIT INTEGER NOT NULL,
  CLIENTE VARCHAR(40),
  VALOR NUMERIC(15,2),
  PRIMARY KEY (COD_TIT)
);
)"_s;

// A search window's list: the query is opened by the search, the grid is made before it.
struct TitleList {
    TestDatabase t{schema};
    db::Dataset q{t.db()};
    db::DatasetModel model{nullptr};
    QTableView grid;
    TitleList()
    {
        t.db().exec(u"INSERT INTO GT_TITULO (COD_TIT, CLIENTE, VALOR) VALUES "
                    "(7, 'Mercado Central', 1500.25)"_s);
        q.setSql(u"SELECT COD_TIT, CLIENTE, VALOR FROM GT_TITULO ORDER BY COD_TIT"_s);
        model.setDataset(&q);
        grid.setModel(&model);
        grid.resize(600, 200);
    }
    QStringList titles() const
    {
        QStringList out;
        const QHeaderView *header = grid.horizontalHeader();
        for (int c = 0; c < header->count(); ++c)
            out << model.headerData(c, Qt::Horizontal).toString();
        return out;
    }
};

} // namespace

// The titles a grid will show after the search are shown as soon as the window opens, from the
// grid's own columns or from the fields the dataset declares; the search fills the rows under
// the same titles, and closing the dataset leaves the titles standing.
TEST(GridTitlesBeforeOpen, TheGridIsTitledBeforeTheSearchAndAfterIt)
{
    struct Case {
        const char *name;
        QList<db::DatasetModel::Column> columns;
        QStringList closed;
        QStringList open;
    } cases[] = {
        {"the grid's own columns",
         {{u"COD_TIT"_s, u"Título"_s}, {u"CLIENTE"_s, u"Cliente"_s}, {u"VALOR"_s, u"Valor"_s}},
         {u"Título"_s, u"Cliente"_s, u"Valor"_s},
         {u"Título"_s, u"Cliente"_s, u"Valor"_s}},
        // A column the query turns out not to have is dropped once it opens, as before.
        {"a column the query lacks",
         {{u"CLIENTE"_s, u"Cliente"_s}, {u"SEM_CAMPO"_s, u"Ausente"_s}, {u"VALOR"_s, u"Valor"_s}},
         {u"Cliente"_s, u"Ausente"_s, u"Valor"_s},
         {u"Cliente"_s, u"Valor"_s}},
        {"the dataset's declared fields", {}, {u"Valor do Título"_s}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TitleList l;
        if (c.columns.isEmpty())
            l.q.addField(u"VALOR"_s, db::FieldType::Numeric, db::FieldKind::Data, 15, 2)
                .SetDisplayLabel(u"Valor do Título"_s);
        l.model.setColumns(c.columns);
        ui::applyGridDefaults(&l.grid);
        TRyGridTitleOrderController order(&l.grid);
        l.grid.show();
        QCoreApplication::processEvents();

        EXPECT_EQ(l.titles(), c.closed);
        EXPECT_EQ(l.model.rowCount(), 0);
        for (int col = 0; col < l.model.columnCount(); ++col) {
            EXPECT_EQ(l.model.flags(l.model.index(0, col)), Qt::NoItemFlags);
            EXPECT_GT(l.grid.columnWidth(col), 0) << col;
        }
        if (!c.columns.isEmpty()) {
            // Windows find their columns by name before the search (delegates, widths).
            EXPECT_EQ(l.model.columnOf(u"valor"_s), int(c.closed.size()) - 1);
            EXPECT_EQ(l.model.fieldAt(0), nullptr);
        }

        l.q.Open();
        QCoreApplication::processEvents();
        const QStringList open =
            c.open.isEmpty() ? QStringList{u"COD_TIT"_s, u"CLIENTE"_s, u"Valor do Título"_s}
                             : c.open;
        EXPECT_EQ(l.titles(), open);
        ASSERT_EQ(l.model.rowCount(), 1);
        const int valor = l.model.columnOf(u"VALOR"_s);
        ASSERT_GE(valor, 0);
        ASSERT_NE(l.model.fieldAt(valor), nullptr);
        EXPECT_EQ(l.model.data(l.model.index(0, valor)).toString(), u"1.500,25"_s);
        EXPECT_EQ(l.model.columnOf(u"SEM_CAMPO"_s), -1);

        l.q.Close();
        EXPECT_EQ(l.titles(), c.closed);
        EXPECT_EQ(l.model.rowCount(), 0);
    }
}

// A title clicked before the search orders nothing and fails nothing.
TEST(GridTitlesBeforeOpen, AClickOnATitleBeforeTheSearchIsHarmless)
{
    TitleList l;
    l.model.setColumns({{u"CLIENTE"_s, u"Cliente"_s}, {u"VALOR"_s, u"Valor"_s}});
    TRyGridTitleOrderController order(&l.grid);
    l.grid.show();
    QString failed;
    QObject::connect(&l.model, &db::DatasetModel::editFailed,
                     [&](const QString &message) { failed = message; });
    l.grid.horizontalHeader()->sectionClicked(1);
    l.model.sort(0);
    EXPECT_TRUE(failed.isEmpty()) << failed.toStdString();
    EXPECT_FALSE(l.q.Active());
    l.q.Open();
    EXPECT_EQ(l.model.data(l.model.index(0, 0)).toString(), u"Mercado Central"_s);
}
