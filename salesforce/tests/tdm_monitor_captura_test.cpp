/*
 * Checks the quantity arithmetic of the capture module against parameters stored in VD_PARAMETRO.
 * Each case first rewrites the parameter row through the fixture and then calls the module, which
 * has to pick up the new values without being created again.
 */
#include "salesforce/capture/tdm_monitor_captura.h"

#include "framework/app/app_schema.h"
#include "framework/testing/test_database.h"
#include "sales/sales_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::salesforce;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

struct Fixture {
    // Must stay declared before dm, which is constructed on this database's connection.
    TestDatabase t{{app::registerAppSchema, sales::registerSalesSchema}};
    TdmMonitorCaptura dm{t.db()};
    // The set method only updates, so without this first row it would change nothing.
    Fixture() { t.db().exec(u"INSERT INTO VD_PARAMETRO (TIPO_IMP_FATPDRE_PED3) VALUES (0)"_s); }
    void set(int tipo, const char *exata)
    {
        t.db().exec(u"UPDATE VD_PARAMETRO SET TIPO_IMP_FATPDRE_PED3 = ?, CALC_PE_CONVEXATA = ?"_s,
                    {tipo, QString::fromLatin1(exata)});
    }
};

} // namespace

TEST(TdmMonitorCaptura, PackagesAndFactors)
{
    Fixture f;
    // With type 0, 10 / 3 gives 3.3; with type 1 it gives 3.33. A package of zero gives 0 instead
    // of a division.
    const struct {
        int tipo;
        const char *exata;
        double package, quantity, expected;
    } packages[] = {
        {0, "S", 4, 10, 0},                                                // not whole packages
        {0, "S", 4, 12, 3},    {0, "N", 4, 10, 2.5}, {0, "N", 3, 10, 3.3}, // one decimal
        {1, "S", 3, 10, 3.33}, // two decimals, exactness not asked
        {0, "S", 0, 10, 0},
    };
    for (const auto &c : packages) {
        f.set(c.tipo, c.exata);
        EXPECT_DOUBLE_EQ(f.dm.QuantidadePorEmbalagemPE(c.package, c.quantity), c.expected)
            << c.tipo << c.exata << c.package << "/" << c.quantity;
    }

    const struct {
        int tipo;
        double factor, quantity, expected;
    } factors[] = {{0, 3, 10, 3.3}, {1, 3, 10, 3.33}, {1, 0, 10, 0}};
    for (const auto &c : factors) {
        f.set(c.tipo, "N");
        EXPECT_DOUBLE_EQ(f.dm.QuantidadePorFator(c.factor, c.quantity), c.expected);
    }
}

TEST(TdmMonitorCaptura, QuantityTextAndFreshParameters)
{
    Fixture f;
    f.set(0, "N");
    // With type 0 the text drops the fraction, 2.7 to 2, while type 1 below rounds 2.75 to one
    // decimal and writes a comma.
    EXPECT_EQ(f.dm.QuantidadeParaTexto(2.7), u"2"_s);
    // A change of the parameter applies at the next call.
    f.set(1, "N");
    EXPECT_EQ(f.dm.QuantidadeParaTexto(2.75), u"2,8"_s);
    EXPECT_EQ(f.dm.ConsultaCalcPEConvExata(), u"N"_s);
    f.dm.DataModuleCreate(); // the capture's table is not declared here: nothing opens
    EXPECT_FALSE(f.dm.adodtsLckTratFiscalEstado.Active());
}
