// The document recalculation of a receipt: IPI, PIS, COFINS and ICMS over every item and the
// header, their marks and the Simples Nacional credit rate.

#include "receipt/tests/nfe_entrada_fixture.h"

using namespace tarvo;
using namespace tarvo::receipt;
using namespace tarvo::receipt::testing;
using namespace Qt::StringLiterals;

namespace {

// 100,00 of goods with 10,00 freight, 5,00 insurance and 5,00 other expenses, 0 discount.
ItemXMLEntrada item(int n)
{
    ItemXMLEntrada i;
    i.ITEM = n;
    i.VlrTotalNFe = 100.0;
    i.VrlTotalProdCad = 100.0;
    i.vDesc = 0.0;
    i.vFrete = 10.0;
    i.vSeguro = 5.0;
    i.vOutras = 5.0;
    return i;
}

// The header's totals are those of two item() lines (200, 20, 10, 10), however many items a test
// puts in. The expected VrNF is built from these totals plus the summed taxes, not from the items'
// own goods and freight.
struct Recalculo : ::testing::Test {
    MundoNFeEntrada m;
    // Declared after m: members are initialised in declaration order, and r takes m's database.
    NFeEntrada r{m.db()};

    void SetUp() override
    {
        m.exec("DELETE FROM NF_PARAMETROS");
        // The blank after the comma matters: the Simples test below uses CST 102 and expects it to
        // be found in this list.
        m.exec("INSERT INTO NF_PARAMETROS (COD_EMP, HAB_DIG_ICMS_ST_ENTRADA, CSTS_SIMPLES_NAC) "
               "VALUES (1, 'S', '101, 102')");
        CabecalhoXMLEntrada c;
        c.VrProdutos = 200.0;
        c.vFrete = 20.0;
        c.vSeguro = 10.0;
        c.vDespesas = 10.0;
        c.vDesconto = 0.0;
        r.cdsdtsXMLEntrada = c;
    }
};

TEST_F(Recalculo, NothingWithoutAnOpenDocument)
{
    r.cdsdtsXMLEntrada.reset();
    // A rate of 10 % on this item would give an IPI if the calculation went ahead. vIPI must stay
    // without a value, which is different from a computed 0, and the marks must stay off.
    r.cdsdtsXMLEntradaItens = {item(1)};
    r.cdsdtsXMLEntradaItens[0].pIPI = 10.0;
    r.RecalculaIPI();
    r.RecalculaPIS();
    r.RecalculaICMS();
    EXPECT_FALSE(r.cdsdtsXMLEntradaItens[0].vIPI.has_value());
    EXPECT_FALSE(r.RecalculoIPIFeito || r.RecalculoPISFeito || r.RecalculoICMSFeito);
}

TEST_F(Recalculo, IpiKeepsAStatedBaseRebuildsAMissingOneAndTakesThePerUnitValue)
{
    // One item for each way of getting the IPI. The stated base of 500 is kept although the item's
    // amounts add up to 120, so 10 % gives 50.00. A base of 0 counts as missing and is rebuilt.
    // The value per unit, 0.50 × 10 = 5.00, wins over the rate, which would give 8.00 on the base
    // of 80. With neither a rate nor a unit value, the stated IPI of 3.00 is zeroed.
    ItemXMLEntrada comBase = item(1), semBase = item(2), porUnidade = item(3), nada = item(4);
    comBase.pIPI = 10.0;
    comBase.BC_IPI = 500.0;
    semBase.pIPI = 10.0;
    semBase.BC_IPI = 0.0;
    porUnidade.vUnid = 0.50;
    porUnidade.qUnid = 10.0;
    porUnidade.pIPI = 10.0;
    porUnidade.BC_IPI = 80.0;
    nada.vIPI = 3.0;
    nada.BC_IPI = 30.0;
    r.cdsdtsXMLEntradaItens = {comBase, semBase, porUnidade, nada};
    r.RecalculaIPI();
    const auto &i = r.cdsdtsXMLEntradaItens;
    EXPECT_DOUBLE_EQ(*i[0].BC_IPI, 500.0);
    EXPECT_DOUBLE_EQ(*i[0].vIPI, 50.00);
    EXPECT_DOUBLE_EQ(*i[1].BC_IPI, 120.0); // 100 + 10 + 5 + 5
    EXPECT_DOUBLE_EQ(*i[1].vIPI, 12.00);
    EXPECT_DOUBLE_EQ(*i[2].vIPI, 5.00);
    EXPECT_DOUBLE_EQ(*i[2].BC_IPI, 0.0);
    EXPECT_DOUBLE_EQ(*i[3].vIPI, 0.0);
    EXPECT_DOUBLE_EQ(*i[3].BC_IPI, 0.0);
    EXPECT_DOUBLE_EQ(*i[3].pIPI, 0.0);
    // 50.00 + 12.00 + 5.00 + 0.00 over the four items.
    EXPECT_DOUBLE_EQ(*r.cdsdtsXMLEntrada->VrIPI, 67.00);
    // ST keyed at entry: 20 + 200 + 10 + 10 − 0 + 0 + 67 + 0.
    EXPECT_DOUBLE_EQ(*r.cdsdtsXMLEntrada->VrNF, 307.00);
    EXPECT_TRUE(r.RecalculoIPIFeito);
    EXPECT_FALSE(r.RecalculoPISFeito);
}

TEST_F(Recalculo, PisFirstAlsoRunsAndMarksTheIpi)
{
    ItemXMLEntrada i = item(1);
    i.pIPI = 10.0;
    i.BC_IPI = 0.0;
    i.pPIS = 1.65;
    i.pCOFINS = 7.6;
    r.cdsdtsXMLEntradaItens = {i};
    // With "S" the IPI is part of the PIS base, so it has to be known first: 120 + 12 = 132, and
    // 1.65 % of that is 2.178, rounded to 2.18.
    r.IPIBasePISCOFINS = u"S"_s;
    r.RecalculaPIS();
    EXPECT_TRUE(r.RecalculoIPIFeito);
    EXPECT_TRUE(r.RecalculoPISFeito);
    EXPECT_FALSE(r.RecalculoCOFINSFeito);
    const ItemXMLEntrada &p = r.cdsdtsXMLEntradaItens[0];
    EXPECT_DOUBLE_EQ(*p.vIPI, 12.00);
    EXPECT_DOUBLE_EQ(*p.BC_PIS, 132.00); // 120 + the IPI
    EXPECT_DOUBLE_EQ(*p.vPIS, 2.18);
    EXPECT_FALSE(p.vCOFINS.has_value()); // the PIS leaves the COFINS alone
    EXPECT_DOUBLE_EQ(*r.cdsdtsXMLEntrada->vPIS, 2.18);

    // "IPI" afterwards computes it again; COFINS without the IPI in its base.
    r.cdsdtsXMLEntradaItens[0].BC_IPI = 0.0;
    // With its base back at 0 the IPI is rebuilt on 100 + 0 + 5 + 5 = 110, giving 11.00. Had the
    // 120 of the first run stayed, it would count as a stated base and the changed freight would
    // have no effect.
    r.cdsdtsXMLEntradaItens[0].vFrete = 0.0;
    r.RecalculaIPI();
    EXPECT_DOUBLE_EQ(*r.cdsdtsXMLEntradaItens[0].vIPI, 11.00);
    r.IPIBasePISCOFINS = u"N"_s;
    // The IPI of 11.00 stays out of the base this time: 7.6 % of 110 is 8.36.
    r.RecalculaCOFINS();
    EXPECT_DOUBLE_EQ(*r.cdsdtsXMLEntradaItens[0].BC_COFINS, 110.00);
    EXPECT_DOUBLE_EQ(*r.cdsdtsXMLEntradaItens[0].vCOFINS, 8.36);
    EXPECT_DOUBLE_EQ(*r.cdsdtsXMLEntrada->vCOFINS, 8.36);
    // IPI, PIS and COFINS are marked by now, but the ICMS has not run, and one missing mark is
    // enough for false.
    EXPECT_FALSE(r.RecalculosFeitos());
}

TEST_F(Recalculo, SimplesCreditRateOnTheListedCstsOnly)
{
    ItemXMLEntrada listado = item(1), fora = item(2);
    listado.CST = u"102"_s;
    // Set apart from the 100 of VlrTotalNFe, so that the base of 200 expected below can come only
    // from VrlTotalProdCad, without the freight, insurance and other expenses.
    listado.VrlTotalProdCad = 200.0;
    fora.CST = u"500"_s;
    fora.pICMS = 18.0;
    fora.vBCICMS = 100.0;
    fora.vICMS = 18.0;
    r.cdsdtsXMLEntradaItens = {listado, fora};

    // Until the edit is left, the list takes no part.
    r.RecalculaICMS();
    EXPECT_FALSE(r.cdsdtsXMLEntradaItens[0].vICMS.has_value());

    // The rate is text with a decimal comma. It takes effect in SaiAliqSN(), and 1.25 % of 200 is
    // then 2.50.
    r.aliqSN = u"1,25"_s;
    r.SaiAliqSN();
    EXPECT_EQ(r.aliqSN, u"1,25"_s);
    r.RecalculaICMS();
    // A reference to the receipt's own list, so the checks after the second RecalculaICMS() read
    // the new values through it.
    const auto &i = r.cdsdtsXMLEntradaItens;
    EXPECT_DOUBLE_EQ(*i[0].vBCICMS, 200.0);
    EXPECT_DOUBLE_EQ(*i[0].pICMS, 1.25);
    EXPECT_DOUBLE_EQ(*i[0].RedBCICMS, 0.0);
    EXPECT_DOUBLE_EQ(*i[0].vICMS, 2.50);
    EXPECT_DOUBLE_EQ(*i[1].vICMS, 18.0);
    EXPECT_DOUBLE_EQ(*i[1].vBCICMS, 100.0);
    // 2.50 from the listed item plus the 18.00 the other one states; the bases add up as 200 +
    // 100.
    EXPECT_DOUBLE_EQ(*r.cdsdtsXMLEntrada->VrICMS, 20.50);
    EXPECT_DOUBLE_EQ(*r.cdsdtsXMLEntrada->VrBCICMS, 300.0);
    EXPECT_TRUE(r.RecalculoICMSFeito);

    // Left empty: "0,00", the mark cleared, the listed CST zeroed.
    r.aliqSN.clear();
    r.SaiAliqSN();
    EXPECT_EQ(r.aliqSN, u"0,00"_s);
    EXPECT_FALSE(r.RecalculoICMSFeito);
    r.RecalculaICMS();
    EXPECT_DOUBLE_EQ(*i[0].vICMS, 0.0);
    EXPECT_DOUBLE_EQ(*i[0].vBCICMS, 0.0);
    EXPECT_DOUBLE_EQ(*i[1].vICMS, 18.0);
}

TEST_F(Recalculo, IcmsBaseFromItsValueSkipsAnItemWithoutRate)
{
    // A missing base is worked back from the value and the rate: 12.00 / 12 % = 100. With a rate
    // of 0 that division is impossible, so the second item keeps its value and a base of 0. The
    // third has no ICMS value, so its rate and reduction are cleared, while its ST and FCP amounts
    // still reach the header.
    ItemXMLEntrada comAliquota = item(1), semAliquota = item(2), semValor = item(3);
    comAliquota.vICMS = 12.0;
    comAliquota.pICMS = 12.0;
    comAliquota.vBCICMS = 0.0;
    semAliquota.vICMS = 12.0;
    semAliquota.pICMS = 0.0;
    semAliquota.vBCICMS = 0.0;
    semValor.vICMS = 0.0;
    semValor.pICMS = 18.0;
    semValor.RedBCICMS = 10.0;
    semValor.BCICMSST = 50.0;
    semValor.VrICMSST = 4.0;
    semValor.Vlr_FCP = 1.0;
    r.cdsdtsXMLEntradaItens = {comAliquota, semAliquota, semValor};
    r.RecalculaICMS();
    const auto &i = r.cdsdtsXMLEntradaItens;
    EXPECT_DOUBLE_EQ(*i[0].vBCICMS, 100.00);
    EXPECT_DOUBLE_EQ(*i[1].vBCICMS, 0.0);
    EXPECT_DOUBLE_EQ(*i[1].vICMS, 12.0);
    EXPECT_DOUBLE_EQ(*i[2].pICMS, 0.0);
    EXPECT_DOUBLE_EQ(*i[2].RedBCICMS, 0.0);
    const CabecalhoXMLEntrada &c = *r.cdsdtsXMLEntrada;
    // 12 + 12 + 0: the item whose base could not be worked out still counts with its value.
    EXPECT_DOUBLE_EQ(*c.VrICMS, 24.0);
    EXPECT_DOUBLE_EQ(*c.VrBCICMS, 100.0);
    EXPECT_DOUBLE_EQ(*c.BCICMSST, 50.0);
    EXPECT_DOUBLE_EQ(*c.VrICMSST, 4.0);
    EXPECT_DOUBLE_EQ(*c.Vlr_FCP, 1.0);
    // The ST of 4 is added to the note's total; the item's FCP of 1 and the ICMS of 24 are not.
    EXPECT_DOUBLE_EQ(*c.VrNF, 244.0); // 20 + 200 + 10 + 10 + 4
}

TEST_F(Recalculo, ResettingClearsEveryMark)
{
    r.cdsdtsXMLEntradaItens = {item(1)};
    // RecalculaIPI() is not called because the PIS run marks the IPI too. The item has no tax
    // rates, so a mark says that a calculation ran, not that it found any tax.
    r.RecalculaPIS();
    r.RecalculaCOFINS();
    r.RecalculaICMS();
    EXPECT_TRUE(r.RecalculosFeitos());
    r.RestauraBotoesRecalculo();
    EXPECT_FALSE(r.RecalculoIPIFeito || r.RecalculoPISFeito || r.RecalculoCOFINSFeito ||
                 r.RecalculoICMSFeito);
}

} // namespace
