#include "invoicing/fiscal_treatments.h"

#include "framework/app/app_schema.h"
#include "framework/db/dataset.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

TEST(FiscalTreatments, ListsTheCompanysTreatmentsByCfop)
{
    TestDatabase t{{app::registerAppSchema, invoicing::registerInvoicingSchema}};
    t.db().exec(u"INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL, DESCRICAO) VALUES"
                " (1, 1, '6102', 'VENDA FORA'), (1, 2, '5102', 'VENDA'),"
                " (2, 1, '1102', 'COMPRA OUTRA EMPRESA')"_s);
    db::Dataset adodtsTratFisc(t.db());
    invoicing::abreTratFisc(adodtsTratFisc, 1);
    ASSERT_EQ(adodtsTratFisc.RecordCount(), 2);
    EXPECT_EQ(adodtsTratFisc.FieldByName(u"COD_FISCAL"_s).AsString().trimmed(), u"5102"_s);
    EXPECT_EQ(adodtsTratFisc.FieldByName(u"DESCRICAO"_s).AsString(), u"VENDA"_s);
    EXPECT_TRUE(adodtsTratFisc.ReadOnly());

    invoicing::abreTratFisc(adodtsTratFisc, 2); // reopened for another company
    ASSERT_EQ(adodtsTratFisc.RecordCount(), 1);
    EXPECT_EQ(adodtsTratFisc.FieldByName(u"COD_FISCAL"_s).AsString().trimmed(), u"1102"_s);
}

} // namespace
