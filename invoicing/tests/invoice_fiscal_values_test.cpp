#include "invoicing/invoice_fiscal_values.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "invoicing/invoice_draft.h"
#include "invoicing/item_icms_computations.h"
#include "invoicing/livro_saida.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using F = tarvo::invoicing::testing::FiscalFixture;
using tarvo::invoicing::testing::FiscalDatabase;

namespace {

double num(const RegistroNf &r, const char *coluna)
{
    return r.value(QLatin1String(coluna)).toDouble();
}

// An invoice of the SP branch to the SP company customer under the sale treatment in the state.
class ValoresFiscais : public ::testing::Test {
protected:
    void SetUp() override
    {
        db().exec(u"UPDATE NF_TRAT_FISC SET OCULTA_ICMS = 'N'"_s);
        db().exec(u"UPDATE CE_PRODUTOS SET PESO_BRUTO = 5.2, PESO_LIQ = 5 WHERE COD_PROD = 100"_s);
        nf.codEmp = F::kEmpresa;
        nf.codDiv = F::kFilialSP;
        nf.cabecalho.set(u"COD_TRAT_FISC"_s, F::kTratVendaEstado)
            .set(u"CFOP"_s, u"5102"_s)
            .set(u"COD_CLI"_s, F::kClientePJ);
    }
    ItemRascunhoNf &item(double total, double desconto = 0, const char *sitTrib = "000")
    {
        ItemRascunhoNf i;
        i.item = static_cast<int>(nf.itens.size()) + 1;
        i.campos.set(u"PRODUTO"_s, u"100"_s)
            .set(u"SIT_TRIB"_s, QLatin1String(sitTrib))
            .set(u"QTD"_s, 1.0)
            .set(u"VR_TOTAL"_s, total)
            .set(u"VR_DESCONTO"_s, desconto)
            .set(u"ICMS"_s, 18.0);
        nf.itens.push_back(i);
        return nf.itens.back();
    }
    void calcula() { CalculaValoresFiscaisNF(db(), nf, {.filialNF = F::kFilialSP}); }
    db::Database &db() { return f.db(); }

    FiscalDatabase f;
    RascunhoNf nf;
};

TEST_F(ValoresFiscais, ExpensesAreSharedAndTheLastItemTakesTheRest)
{
    nf.cabecalho.set(u"DESP_ACESSOR"_s, 10.00);
    for (int i = 0; i < 3; ++i)
        item(100.00);
    calcula();
    const double esperado[] = {3.33, 3.33, 3.34};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(num(nf.itens[i].campos, "VR_DESPACESS"), esperado[i]);
    }
    // The shares join the ICMS base; without a reduction the value is not rounded.
    EXPECT_NEAR(num(nf.cabecalho, "BASE_ICMS"), 310.00, 1e-9);
    EXPECT_NEAR(num(nf.cabecalho, "VR_ICMS"), 55.80, 1e-9);
    EXPECT_NEAR(num(nf.cabecalho, "VR_NF"), 310.00, 1e-9);
    EXPECT_EQ(nf.cabecalho.value(u"PESO_BRUTO"_s).toString(), u"15,600"_s);
}

TEST_F(ValoresFiscais, TheLastDiscountMakesTheRoundedDiscountsAddUp)
{
    for (double d : {0.333, 0.333, 0.334})
        item(100.00, d);
    calcula();
    EXPECT_DOUBLE_EQ(num(nf.itens[0].campos, "VR_DESCONTO"), 0.333);
    EXPECT_DOUBLE_EQ(num(nf.itens[1].campos, "VR_DESCONTO"), 0.333);
    EXPECT_NEAR(num(nf.itens[2].campos, "VR_DESCONTO"), 0.344, 1e-12);
    EXPECT_NEAR(num(nf.cabecalho, "VR_DESCONTO"), 1.00, 1e-12);
}

struct Caso {
    const char *nome;
    const char *microEmp;
    const char *addDesonerado;
    double vrIcms, vrNf, desonerado;
};

TEST_F(ValoresFiscais, OwnIcmsReductionAndRelievedIcms)
{
    const Caso casos[] = {
        {"reduced base rounds", "N", "S", 12.00, 100.00, 7.32},
        {"Simples has no own ICMS", "S", "S", 0, 100.00, 7.32},
        {"relieved ICMS outside the base lowers the total", "N", "N", 12.00, 88.00, 12.00},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        db().exec(u"UPDATE NF_CFG_P SET MICRO_EMP = ?"_s, {QLatin1String(c.microEmp)});
        db().exec(u"UPDATE NF_TRAT_FISC SET ADD_VR_ICMS_DESONERADO_BC = ?"_s,
                  {QLatin1String(c.addDesonerado)});
        nf.itens.clear();
        // 18 % on a base reduced by 33.33 %: 66.67 and 12.0006, relieved as CST 20.
        item(100.00, 0, "020")
            .campos.set(u"RED_BASE_ICMS"_s, 33.33)
            .set(u"ALIQ_ICMS_DESONERADO"_s, 18.0);
        calcula();
        EXPECT_DOUBLE_EQ(num(nf.cabecalho, "VR_ICMS"), c.vrIcms);
        EXPECT_DOUBLE_EQ(num(nf.itens[0].campos, "VR_ICMS_DESONERADO"), c.desonerado);
        EXPECT_DOUBLE_EQ(num(nf.cabecalho, "VR_NF"), c.vrNf);
    }
}

// A purchase price far below the sale gives a negative ST, kept as one cent.
TEST_F(ValoresFiscais, ANegativeStOnThePurchasePriceBecomesOneCent)
{
    db().exec(u"UPDATE NF_TRAT_FISC SET ICMS_ST_VR_COMPRA = 'S'"_s);
    db().exec(u"UPDATE CE_PRODUTOS SET VR_COMPRA = 10 WHERE COD_PROD = 100"_s);
    item(100.00, 0, "010").campos.set(u"ST_ALIQ_ICMS_INTERNA"_s, 18.0).set(u"ST_PERC_MVA"_s, 40.0);
    calcula();
    EXPECT_DOUBLE_EQ(num(nf.itens[0].campos, "BC_ICMS_ST"), 14.00);
    EXPECT_DOUBLE_EQ(num(nf.itens[0].campos, "VR_ICMS_ST"), 0.01);
}

// IPI by list value with no factor: no taxable quantity, no unit value to divide out.
TEST_F(ValoresFiscais, IpiByListValueWithoutAFactorLeavesTheUnitValueEmpty)
{
    db().exec(u"UPDATE NF_TRAT_FISC SET TRIB_IPI = 'S'"_s);
    item(100.00).campos.set(u"VLR_PAUTA_IPI"_s, 0.5);
    calcula();
    EXPECT_DOUBLE_EQ(num(nf.itens[0].campos, "VR_IPI"), 0);
    EXPECT_FALSE(nf.itens[0].campos.has(u"VLR_UNIT_TRIB"_s));
}

// The sale out of the state to the MG company under the model-2 treatment (CALC_DIFAL 3): the
// base is grossed up by the destination rate, and a rate of 100 is refused.
TEST_F(ValoresFiscais, TheDestinationShareOfADoubleBase)
{
    db().exec(u"INSERT INTO TEMPRESA (COD_EMP) VALUES (1)"_s);
    seedPercPartilhaIcms(db());
    db().exec(u"INSERT INTO NF_ALIQ_INTERESTADUAL (COD_EMP, COD_DIV, ESTADO, ALIQ_ICMS_INTERNA,"
              " ALIQ_ICMS_INTERESTADUAL, ALIQ_FCP) VALUES (1, 1, 'MG', 18, 12, 0)"_s);
    nf.cabecalho.set(u"COD_TRAT_FISC"_s, F::kTratVendaFora)
        .set(u"CFOP"_s, u"6102"_s)
        .set(u"COD_CLI"_s, F::kClientePjMG);
    item(1000.00).campos.set(u"ICMS"_s, 12.0);
    CalculaValoresFiscaisNF(db(), nf, {.filialNF = F::kFilialSP, .partilhaUfDestino = true});
    ASSERT_TRUE(nf.itens[0].partilhaUfDest.has_value());
    // 1219.51 × 18 % − 1000.00 × 12 %, all of it to the destination from 2019 on.
    EXPECT_DOUBLE_EQ(num(*nf.itens[0].partilhaUfDest, "VL_BC"), 1219.51);
    EXPECT_NEAR(num(nf.cabecalho, "VL_ICMS_UF_DEST"), 99.51, 1e-9);

    db().exec(u"UPDATE NF_ALIQ_INTERESTADUAL SET ALIQ_ICMS_INTERNA = 100"_s);
    EXPECT_THROW(
        CalculaValoresFiscaisNF(db(), nf, {.filialNF = F::kFilialSP, .partilhaUfDestino = true}),
        Error);
}

// The tax situation writes 0 for a list value the product does not have: that is no list
// value, and the ST base is the value with IPI and MVA, never a negative ST.
TEST_F(ValoresFiscais, AListValueOfZeroIsNoListValue)
{
    db().exec(u"UPDATE NF_TRAT_FISC SET TRIB_IPI = 'S', ICMS_ST_VR_COMPRA = 'N'"_s);
    item(100.00, 0, "010")
        .campos.set(u"QTD"_s, 10.0)
        .set(u"PERC_IPI"_s, 10.0)
        .set(u"ST_ALIQ_ICMS_INTERNA"_s, 18.0)
        .set(u"ST_PERC_MVA"_s, 40.0)
        .set(u"VR_PAUTA_ICMS_INTERNA"_s, 0.0)
        .set(u"VR_PAUTA_ICMS_ST"_s, 0.0);
    calcula();
    EXPECT_DOUBLE_EQ(num(nf.cabecalho, "BASE_ICMS"), 100.00);
    EXPECT_DOUBLE_EQ(num(nf.cabecalho, "VR_ICMS"), 18.00);
    EXPECT_DOUBLE_EQ(num(nf.cabecalho, "B_ICMS_SUB"), 154.00);
    EXPECT_DOUBLE_EQ(num(nf.cabecalho, "VR_ICMS_SUB"), 9.72);
    EXPECT_DOUBLE_EQ(num(nf.cabecalho, "VR_NF"), 119.72);
}

// The treatment takes ST on the purchase price, but the product has none: the MVA goes on the
// sale value, (100,00 + 10,00) × 1,4, not on the IPI alone.
TEST_F(ValoresFiscais, WithoutAPurchasePriceTheStBaseIsTheSaleValue)
{
    db().exec(u"UPDATE NF_TRAT_FISC SET TRIB_IPI = 'S', ICMS_ST_VR_COMPRA = NULL"_s);
    db().exec(u"UPDATE CE_PRODUTOS SET VR_COMPRA = 0 WHERE COD_PROD = 100"_s);
    item(100.00, 0, "010")
        .campos.set(u"PERC_IPI"_s, 10.0)
        .set(u"ST_ALIQ_ICMS_INTERNA"_s, 18.0)
        .set(u"ST_PERC_MVA"_s, 40.0);
    calcula();
    EXPECT_DOUBLE_EQ(num(nf.itens[0].campos, "BC_ICMS_ST"), 154.00);
    EXPECT_DOUBLE_EQ(num(nf.itens[0].campos, "VR_ICMS_ST"), 9.72);
}

TEST_F(ValoresFiscais, CofinsKeepsItsBaseWhenPisHasNoRate)
{
    item(100.00).campos.set(u"ALIQ_PIS"_s, 0.0).set(u"ALIQ_COFINS"_s, 7.6);
    calcula();
    EXPECT_DOUBLE_EQ(num(nf.itens[0].campos, "BC_PIS"), 0);
    EXPECT_DOUBLE_EQ(num(nf.itens[0].campos, "BC_COFINS"), 100.00);
    EXPECT_DOUBLE_EQ(num(nf.itens[0].campos, "VR_COFINS"), 7.60);
    EXPECT_DOUBLE_EQ(num(nf.cabecalho, "VR_COFINS"), 7.60);
}

// Three freight shares of 0,3333 are 1,00 of freight: 0,33, 0,33 and 0,34, so the ICMS bases are
// 10,36, 10,36 and 10,37 and 18 % of them 1,8648, 1,8648 and 1,8666: the book and the NF-e carry
// 1,86, 1,86 and 1,87, and the header their sum, 5,59, and the freight 1,00.
TEST_F(ValoresFiscais, TheHeaderSumsTheRoundedItems)
{
    for (int i = 0; i < 3; ++i)
        item(10.03).campos.set(u"VR_FRETE"_s, 0.3333).set(u"TRIB_LEI_TRANSP"_s, 1.0049);
    calcula();
    EXPECT_DOUBLE_EQ(num(nf.cabecalho, "VR_ICMS"), 5.59);
    EXPECT_DOUBLE_EQ(num(nf.cabecalho, "VR_FRETE"), 1.00);
    const double fretes[] = {0.33, 0.33, 0.34};
    const double icms[] = {1.86, 1.86, 1.87};
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(num(nf.itens[std::size_t(i)].campos, "VR_FRETE"), fretes[i]) << i;
        EXPECT_DOUBLE_EQ(num(nf.itens[std::size_t(i)].campos, "VR_ICMS"), icms[i]) << i;
    }
    EXPECT_DOUBLE_EQ(num(nf.cabecalho, "TOT_TRIB_LEI_TRANSP"), 3.00);
}

// 100,01 of freight shared by the order over nine items, 11,1111 each and 11,1212 on the last:
// the invoice carries 100,01, eight shares of 11,11 and the last of 11,13.
TEST_F(ValoresFiscais, TheFreightSharesAddUpToTheOrdersFreight)
{
    for (int i = 0; i < 9; ++i)
        item(10.00).campos.set(u"VR_FRETE"_s, i == 8 ? 11.1212 : 11.1111);
    calcula();
    EXPECT_DOUBLE_EQ(num(nf.cabecalho, "VR_FRETE"), 100.01);
    double soma = 0;
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_DOUBLE_EQ(num(nf.itens[i].campos, "VR_FRETE"), i == 8 ? 11.13 : 11.11) << i;
        soma += num(nf.itens[i].campos, "VR_FRETE");
    }
    EXPECT_DOUBLE_EQ(ArredondaValor(soma, 2), 100.01);
    EXPECT_DOUBLE_EQ(num(nf.cabecalho, "VR_NF"), 190.01);
}

} // namespace

// Reduced bases on half a cent, through the invoice's own computation, its writing and its exit
// book: the base the invoice stores (4106,25 kept at 2,16 % is 88,695, 88,70) is the base the
// book shows, and what the reduction takes off is exempt, leaving nothing under "other".
TEST_F(ValoresFiscais, AReducedBaseOnHalfACentIsTheSameInTheInvoiceAndItsBook)
{
    const struct {
        const char *cst;
        double total, aliq, reducao, base, icms, isentas;
    } casos[] = {
        {"020", 4106.25, 12, 97.84, 88.70, 10.64, 4017.55},
        {"070", 4737.50, 18, 99.48, 24.64, 4.44, 4712.86},
        {"020", 8325.00, 12, 92.18, 651.02, 78.12, 7673.98},
    };
    for (const auto &c : casos)
        item(c.total, 0, c.cst).campos.set(u"ICMS"_s, c.aliq).set(u"RED_BASE_ICMS"_s, c.reducao);
    calcula();
    PreencheLivroSaidaRascunho(nf);
    for (std::size_t n = 0; n < std::size(casos); ++n) {
        SCOPED_TRACE(casos[n].total);
        const RegistroNf &i = nf.itens[n].campos;
        EXPECT_DOUBLE_EQ(num(i, "BC_ICMS"), casos[n].base);
        EXPECT_DOUBLE_EQ(num(i, "VR_ICMS"), casos[n].icms);
        EXPECT_DOUBLE_EQ(num(i, "VR_LV_ISENTAS"), casos[n].isentas);
        EXPECT_DOUBLE_EQ(num(i, "VR_LV_OUTRAS"), 0);
    }
    const int codLanc = GravaRascunhoNf(db(), nf);
    {
        db::Transaction tx(db());
        AtualizaLivroSaidaPorLanc(db(), F::kEmpresa, codLanc);
        tx.commit();
    }
    QSqlQuery q = db().exec(u"SELECT BC_ICMS, VR_LV_BASE_CALC_ICMS, VR_LV_ISENTAS, VR_LV_OUTRAS"
                            " FROM NF_LANC_ITEM WHERE COD_EMP = ? AND COD_LANC = ? ORDER BY ITEM"_s,
                            {F::kEmpresa, codLanc});
    for (const auto &c : casos) {
        SCOPED_TRACE(c.total);
        ASSERT_TRUE(q.next());
        EXPECT_DOUBLE_EQ(q.value(0).toDouble(), c.base);
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), c.base);
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), c.isentas);
        EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 0);
    }
    EXPECT_FALSE(q.next());
}
