#include "stock/parametros_estoque.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "invoicing/parametros_nota_fiscal.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

// The movement entry reads the stock row and the company's invoice row once, trimmed; without
// a row every field is empty.
TEST(ParametrosEstoque, TheEntryParametersAsStoredAndTheirDefaults)
{
    TestDatabase t{
        {app::registerAppSchema, invoicing::registerInvoicingSchema, stock::registerStockSchema}};
    db::Database &db = t.db();
    stock::ParametrosEstoque vazio = stock::ParametrosEstoque::le(db);
    EXPECT_FALSE(vazio.existe);
    EXPECT_TRUE(vazio.HAB_CAMPOS_ORIG_NF.isEmpty());
    EXPECT_FALSE(invoicing::ParametrosNotaFiscal::le(db, 1).existe);

    db.exec(u"INSERT INTO CE_PARAMETRO (ALT_CUSTO_PRODUTO, HAB_CUSTOPORFILIAL, CONS_VRCOMPRA_IGUAL,"
            " HAB_CAMPOS_ORIG_NF) VALUES ('1', 'N', 'S', 'S')"_s);
    db.exec(u"INSERT INTO NF_PARAMETROS (COD_EMP, HAB_DIG_ICMS_ST_ENTRADA, HAB_CREDITO_ICMS_SN)"
            " VALUES (1, 'S', 'N'), (2, 'N', 'S')"_s);
    const stock::ParametrosEstoque p = stock::ParametrosEstoque::le(db);
    EXPECT_TRUE(p.existe);
    EXPECT_EQ(QStringList({p.ALT_CUSTO_PRODUTO, p.HAB_CUSTOPORFILIAL, p.CONS_VRCOMPRA_IGUAL,
                           p.HAB_CAMPOS_ORIG_NF}),
              QStringList({u"1"_s, u"N"_s, u"S"_s, u"S"_s}));
    const invoicing::ParametrosNotaFiscal nf = invoicing::ParametrosNotaFiscal::le(db, 1);
    EXPECT_EQ(nf.HAB_DIG_ICMS_ST_ENTRADA, u"S"_s);
    EXPECT_EQ(nf.HAB_CREDITO_ICMS_SN, u"N"_s);
}
