#include "catalogue/product_nutrition.h"

#include "framework/app/app_schema.h"
#include "framework/db/dataset.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Product 10 of company 1 has rows 1 and 2; product 20 has row 1.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema}};
    db::Database &db = t.db();
    db::Dataset rows{db};

    Fixture()
    {
        db.exec(u"INSERT INTO CE_PRODUTOS_NUTR (COD_EMP, COD_PROD, ID_NUTR, DESCRICAO, VALOR)"
                " VALUES (1, 10, 1, 'Valor energético', '120 kcal'), (1, 10, 2, 'Sódio', '5 mg'),"
                " (1, 20, 1, 'Gorduras', '0 g')"_s);
        preparaTabelaNutricional(db, rows);
    }

    QStringList stored(int product)
    {
        QStringList out;
        QSqlQuery q = db.exec(u"SELECT COD_EMP, ID_NUTR, DESCRICAO, VALOR FROM CE_PRODUTOS_NUTR"
                              " WHERE COD_PROD = ? ORDER BY ID_NUTR"_s,
                              {product});
        while (q.next())
            out << u"%1/%2/%3/%4"_s.arg(q.value(0).toString(), q.value(1).toString(),
                                        q.value(2).toString(), q.value(3).toString());
        return out;
    }

    QList<int> numbers()
    {
        QList<int> out;
        for (rows.First(); !rows.Eof(); rows.Next())
            out << rows.FieldByName(u"ID_NUTR"_s).AsInteger();
        return out;
    }
};

TEST(ProductNutrition, OpensTheProductsRowsWithTheirTitles)
{
    Fixture f;
    abreTabelaNutricional(f.rows, 10);
    EXPECT_EQ(f.numbers(), (QList<int>{1, 2}));
    EXPECT_EQ(f.rows.FieldByName(u"ID_NUTR"_s).DisplayLabel(), u"Código"_s);
    EXPECT_TRUE(f.rows.FieldByName(u"ID_NUTR"_s).ReadOnly());
    EXPECT_EQ(f.rows.FieldByName(u"DESCRICAO"_s).DisplayLabel(), u"Descrição"_s);
    EXPECT_EQ(f.rows.FieldByName(u"VALOR"_s).DisplayLabel(), u"Valor"_s);
    EXPECT_FALSE(f.rows.FieldByName(u"COD_PROD"_s).Visible());
}

TEST(ProductNutrition, NumbersFollowTheLastRow)
{
    Fixture f;
    // A product without rows starts at 1.
    EXPECT_EQ(incluiLinhaNutricional(f.rows, 1, 30), 1);
    EXPECT_EQ(incluiLinhaNutricional(f.rows, 1, 30), 2);
    EXPECT_EQ(f.rows.State(), db::DatasetState::Browse);

    abreTabelaNutricional(f.rows, 10);
    EXPECT_EQ(incluiLinhaNutricional(f.rows, 1, 10), 3);
    // Deleting the last row: the next number follows the new last row.
    f.rows.Last();
    excluiLinhaNutricional(f.rows);
    f.rows.Last();
    excluiLinhaNutricional(f.rows);
    EXPECT_EQ(incluiLinhaNutricional(f.rows, 1, 10), 2);
    EXPECT_EQ(f.numbers(), (QList<int>{1, 2}));
}

TEST(ProductNutrition, IncludingKeepsWhatWasTypedInARowBeingInserted)
{
    Fixture f;
    abreTabelaNutricional(f.rows, 10);
    f.rows.Append();
    f.rows.FieldByName(u"DESCRICAO"_s).SetValue(u"Proteínas"_s);
    f.rows.FieldByName(u"VALOR"_s).SetValue(u"3 g"_s);
    EXPECT_EQ(incluiLinhaNutricional(f.rows, 1, 10), 3);
    EXPECT_EQ(f.rows.FieldByName(u"DESCRICAO"_s).AsString(), u"Proteínas"_s);
    EXPECT_EQ(f.rows.RecordCount(), 3);
}

TEST(ProductNutrition, ClosingDropsOnlyAnEmptyRowStillBeingTyped)
{
    const struct {
        const char *description;
        const char *value;
        bool posted;
        int rowsLeft;
    } cases[] = {
        {"", "", false, 2},      // being typed and empty: dropped
        {"Ferro", "", false, 3}, // being typed with a description: kept in edit
        {"", "", true, 3},       // included (posted) and empty: stays cached
    };
    for (const auto &c : cases) {
        Fixture f;
        abreTabelaNutricional(f.rows, 10);
        if (c.posted) {
            incluiLinhaNutricional(f.rows, 1, 10);
        } else {
            f.rows.Append();
            f.rows.FieldByName(u"DESCRICAO"_s).SetValue(QString::fromUtf8(c.description));
            f.rows.FieldByName(u"VALOR"_s).SetValue(QString::fromUtf8(c.value));
        }
        fechaTabelaNutricional(f.rows);
        f.rows.CheckBrowseMode();
        EXPECT_EQ(f.rows.RecordCount(), c.rowsLeft);
    }
}

TEST(ProductNutrition, RowsStayCachedUntilTheProductIsSavedOrCancelled)
{
    Fixture f;
    abreTabelaNutricional(f.rows, 10);
    incluiLinhaNutricional(f.rows, 1, 10);
    f.rows.FieldByName(u"DESCRICAO"_s).AsString();
    f.rows.Edit();
    f.rows.FieldByName(u"DESCRICAO"_s).SetValue(u"Fibras"_s);
    f.rows.FieldByName(u"VALOR"_s).SetValue(u"2 g"_s);
    f.rows.Post();
    f.rows.First();
    excluiLinhaNutricional(f.rows);
    // Showing the window again keeps the cached rows.
    abreTabelaNutricional(f.rows, 10);
    EXPECT_EQ(f.numbers(), (QList<int>{2, 3}));
    EXPECT_EQ(f.stored(10).size(), 2);

    gravaTabelaNutricional(f.rows, 1, 10);
    EXPECT_EQ(f.stored(10), (QStringList{u"1/2/Sódio/5 mg"_s, u"1/3/Fibras/2 g"_s}));
    EXPECT_EQ(f.stored(20).size(), 1);

    incluiLinhaNutricional(f.rows, 1, 10);
    descartaTabelaNutricional(f.rows);
    EXPECT_EQ(f.numbers(), (QList<int>{2, 3}));
    EXPECT_FALSE(f.rows.UpdatesPending());
}

TEST(ProductNutrition, ANewProductsRowsTakeItsFinalCodeAtTheSave)
{
    Fixture f;
    abreTabelaNutricional(f.rows, 0);
    incluiLinhaNutricional(f.rows, 1, 0);
    f.rows.Edit();
    f.rows.FieldByName(u"DESCRICAO"_s).SetValue(u"Cálcio"_s);
    f.rows.Post();
    gravaTabelaNutricional(f.rows, 2, 40);
    EXPECT_EQ(f.stored(40), QStringList{u"2/1/Cálcio/"_s});
    EXPECT_TRUE(f.stored(0).isEmpty());
}

} // namespace
