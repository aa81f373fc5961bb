/*
 * Checks the tax-transparency sentence and the tax amount computed for one invoice item. The
 * sentence test needs no database; the item tests share a fixture whose SetUp writes branch
 * parameters, product data and rates, then fills an invoice draft and an item in memory.
 * CalculaTributosLeiTransparencia leaves its result in the item's TRIB_LEI_TRANSP, and the tests
 * read it there.
 */
#include "invoicing/tax_transparency.h"

#include "framework/db/database.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using F = tarvo::invoicing::testing::FiscalFixture;
using tarvo::invoicing::testing::FiscalDatabase;

namespace {

TEST(TextoTributosLeiTransparencia, TheSentenceAndWhenThereIsNone)
{
    struct Caso {
        double tributos, base;
        bool propria;
        QString texto;
    };
    // The percentage is the tax over the base: 1250 / 10000 gives 12,50% and 3.6 / 50 gives 7,20%.
    // A zero tax or a zero base gives an empty string.
    const Caso casos[] = {
        {1250, 10000, false, u" Val. Apróx. Tributos R$1.250,00(12,50%) Fonte: IBPTAX."_s},
        {3.6, 50, true, u" Val. Apróx. Tributos R$3,60(7,20%) Fonte: Própria."_s},
        {0, 10000, false, QString()},
        {1250, 0, false, QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(TextoTributosLeiTransparencia(c.tributos, c.base, c.propria), c.texto);
    }
}

// Product 200 (no tax lines, NCM 10063021) in the SP branch: own figure 1.20; the IBPT rates of
// SP are 10 national, 20 imported, 2 state and 0.5 municipal.
class LeiTransparencia : public ::testing::Test {
protected:
    void SetUp() override
    {
        db().exec(u"INSERT INTO NFE_PARAMETROS (NFE_COD_DIV, UF_EMISSAO, LEI_TRANSPARENCIA,"
                  " TIPO_CALC_TRIB_LEI_TRANSP) VALUES (1, 'SP', 'S', 0)"_s);
        db().exec(u"UPDATE CE_PRODUTOS SET TRIB_LEI_TRANSP_NFE = 1.20, NBM = '10063021'"
                  " WHERE COD_PROD = 200"_s);
        // The MG row has the same NCM with other rates, so a lookup that ignored the state could
        // not pass unnoticed.
        db().exec(u"INSERT INTO NF_IBPTAX (COD_EMP, UF, VERSAO, NCM, EX, TABELA, ALIQ_NAC,"
                  " ALIQ_IMP, ALIQ_ESTADUAL, ALIQ_MUNICIPAL) VALUES"
                  " (1, 'SP', '24.1.A', '10063021', 0, '0', 10, 20, 2, 0.5),"
                  " (1, 'MG', '24.1.A', '10063021', 0, '0', 30, 30, 30, 30)"_s);
        nf.codEmp = F::kEmpresa;
        nf.codDiv = F::kFilialSP;
        nf.cabecalho.set(u"CFOP"_s, u"5102"_s);
        item.set(u"PRODUTO"_s, u"200"_s).set(u"QTD"_s, 3.0).set(u"VR_TOTAL"_s, 50.00);
    }
    db::Database &db() { return f.db(); }

    FiscalDatabase f;
    RascunhoNf nf;
    RegistroNf item;
};

TEST_F(LeiTransparencia, TheItemsAmountBySourceAndMode)
{
    struct Caso {
        const char *nome;
        int fonte; // PESQ_ALIQ_LEI_TRANSP
        int modo;  // TIPO_CALC_TRIB_LEI_TRANSP
        const char *origem;
        std::optional<double> valor; // nullopt: not computed
    };
    // The item has 3 units and a total of 50.00: per unit, 3 x 1.20 = 3.60; as a rate, 1.20% of
    // 50.00 = 0.60. The IBPT rate is a sum: 10 + 2 + 0.5 = 12.5% gives 6.25, and 20 + 2 + 0.5 =
    // 22.5% gives 11.25.
    const Caso casos[] = {
        {"own figure per unit", 1, 0, "0", 3.60},
        {"own figure as a rate", 1, 1, "0", 0.60},
        {"IBPT applies its rate in either mode", 0, 0, "0", 6.25},
        {"imported goods take the imported rate", 0, 1, "1", 11.25},
        {"origin 8 is national", 0, 1, "8", 6.25},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        db().exec(u"UPDATE NF_PARAMETROS SET PESQ_ALIQ_LEI_TRANSP = ?"_s, {c.fonte});
        db().exec(u"UPDATE NFE_PARAMETROS SET TIPO_CALC_TRIB_LEI_TRANSP = ?"_s, {c.modo});
        db().exec(u"UPDATE CE_PRODUTOS SET ORIG_MERC = ? WHERE COD_PROD = 200"_s,
                  {QLatin1String(c.origem)});
        // Clears the previous case's amount, so the check cannot pass on a leftover value.
        item.set(u"TRIB_LEI_TRANSP"_s, QVariant());
        CalculaTributosLeiTransparencia(db(), nf, item, u"SP"_s, u"S"_s);
        EXPECT_NEAR(item.value(u"TRIB_LEI_TRANSP"_s).toDouble(), *c.valor, 1e-9);
    }
}

TEST_F(LeiTransparencia, NothingWithoutTheBranchsOrTheTreatmentsConsent)
{
    // The branch consents here and the last argument refuses; the second call reverses the roles.
    CalculaTributosLeiTransparencia(db(), nf, item, u"SP"_s, u"N"_s);
    EXPECT_FALSE(item.has(u"TRIB_LEI_TRANSP"_s));
    nf.codDiv = F::kFilialMG; // no NF-e parameters
    CalculaTributosLeiTransparencia(db(), nf, item, u"SP"_s, u"S"_s);
    EXPECT_FALSE(item.has(u"TRIB_LEI_TRANSP"_s));
}

} // namespace
