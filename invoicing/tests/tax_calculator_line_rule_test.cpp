#include "invoicing/tax_calculator.h"

#include "framework/db/database.h"
#include "invoicing/item_tax_situation.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using F = tarvo::invoicing::testing::FiscalFixture;
using tarvo::invoicing::testing::FiscalDatabase;

namespace {

// The SP branch sells product 100 into MG under the MG line (ICMS 12 reduced by 10): the tax
// situation keeps the reduction only when the treatment allows it outside the state, while the
// calculator shows the line as the destination's line states it, reduction and all.
TEST(CalculaSTCalculadoraImp, KeepsTheDestinationLinesBaseReductionOutsideTheState)
{
    struct Caso {
        const char *redBasCalcFe;
        double reducao;
    };
    const Caso casos[] = {{"N", 0}, {"S", 10}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.redBasCalcFe);
        FiscalDatabase f;
        f.db().exec(u"UPDATE NF_TRAT_FISC SET OCULTA_ICMS = 'N', TRIB_IPI = 'N',"
                    " RED_BAS_CALC_FE = ?"_s,
                    {QLatin1String(c.redBasCalcFe)});
        const invoicing::SP_ERP_GETSITUACAOTRIBPORPRODUTO_Result prc =
            invoicing::ExecutaSitTribPorProduto(
                f.db(), F::kEmpresa, 6102, F::kProduto, F::kFilialSP, F::kTratVendaFora, u"MG"_s,
                QLatin1String(c.redBasCalcFe), u"N"_s, QString(), u"C"_s);
        EXPECT_DOUBLE_EQ(prc.PRED_BC_ICMS.value_or(-1), c.reducao);

        double bcSt = 0, vrSubst = 0, vrTotal = 0, bcIcms = 0, vrIcms = 0, vrPis = 0, vrCofins = 0,
               bcIpi = 0, vrIpi = 0, vrFcpSt = 0, aliqIcms = 0, aliqSt = 0, aliqIpi = 0,
               aliqPis = 0, aliqCofins = 0, aliqFcp = 0;
        ASSERT_TRUE(invoicing::CalculaSTCalculadoraImp(
            f.db(), F::kEmpresa, F::kFilialSP, F::kProduto, F::kTratVendaFora, 1, 0, u"6102"_s,
            u"MG"_s, 100.00, 1, bcSt, vrSubst, vrTotal, bcIcms, vrIcms, vrPis, vrCofins, bcIpi,
            vrIpi, vrFcpSt, aliqIcms, aliqSt, aliqIpi, aliqPis, aliqCofins, aliqFcp, 100.00));
        EXPECT_DOUBLE_EQ(bcIcms, 90.00);
        EXPECT_DOUBLE_EQ(vrIcms, 10.80);
    }
}

} // namespace
