#include "framework/app/app_schema.h"
#include "framework/db/dataset.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Unit values of up to 15 significant digits, the most a double holds, keep every declared
// decimal on both engines; SQLite keeps them as binary values and the reads round to scale.
TEST(InvoiceRecords, UnitValuesKeepTheirTenDecimalsOnBothEngines)
{
    TestDatabase t{{app::registerAppSchema, invoicing::registerInvoicingSchema}};
    struct Case {
        double vrUnit;
        double vlrUnitTrib;
    };
    const Case cases[] = {
        {18.1234567891, 0.1234567891},
        {12345.6789012345, 99999.9999999999},
        {0.0000000001, 1.5},
    };
    int item = 0;
    for (const Case &c : cases)
        t.db().exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, VR_UNIT, "
                    "VLR_UNIT_TRIB) VALUES (1, 1, 1, ?, ?, ?)"_s,
                    {++item, c.vrUnit, c.vlrUnitTrib});

    db::Dataset items(&t.db());
    items.setSql(u"SELECT ITEM, VR_UNIT, VLR_UNIT_TRIB FROM NF_LANC_ITEM ORDER BY ITEM"_s);
    items.Open();
    ASSERT_EQ(items.RecordCount(), 3);
    for (const Case &c : cases) {
        EXPECT_EQ(items.FieldByName(u"VR_UNIT"_s).AsFloat(), c.vrUnit);
        EXPECT_EQ(items.FieldByName(u"VLR_UNIT_TRIB"_s).AsFloat(), c.vlrUnitTrib);
        items.Next();
    }
    if (TestDatabase::onPostgres()) {
        EXPECT_EQ(t.db()
                      .scalar(u"SELECT CAST(VR_UNIT AS VARCHAR(40)) FROM NF_LANC_ITEM WHERE ITEM "
                              "= 2"_s)
                      .toString(),
                  u"12345.6789012345"_s);
    }
}

// A value with more decimals than the column's is rounded to the column's scale by the writer,
// the same on both engines.
TEST(InvoiceRecords, DatasetWritesUnitValuesRoundedToTheColumnsScale)
{
    TestDatabase t{{app::registerAppSchema, invoicing::registerInvoicingSchema}};
    db::Dataset items(&t.db());
    items.setSql(u"SELECT * FROM NF_LANC_ITEM WHERE COD_LANC = 7"_s);
    items.setUpdateTable(u"NF_LANC_ITEM"_s);
    items.setKeyFields(u"COD_EMP;COD_DIV;COD_LANC;ITEM"_s);
    items.Open();
    items.Append();
    items.FieldByName(u"COD_EMP"_s).SetAsInteger(1);
    items.FieldByName(u"COD_DIV"_s).SetAsInteger(1);
    items.FieldByName(u"COD_LANC"_s).SetAsInteger(7);
    items.FieldByName(u"ITEM"_s).SetAsInteger(1);
    items.FieldByName(u"VR_UNIT"_s).SetAsFloat(1.23456789016);
    items.FieldByName(u"VLR_UNIT_TRIB"_s).SetAsFloat(2.00000000004);
    items.Post();

    items.Close();
    items.Open();
    EXPECT_EQ(items.FieldByName(u"VR_UNIT"_s).AsFloat(), 1.2345678902);
    EXPECT_EQ(items.FieldByName(u"VLR_UNIT_TRIB"_s).AsFloat(), 2.0);
}

} // namespace
