// The totals of a keyed stock movement: shares of the header amounts, the items' taxes by the
// tax engine and the header totals.

#include "receipt/entrada/soma_movimento.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo::receipt;
using namespace Qt::StringLiterals;

namespace {

ItemXMLEntrada item(double total)
{
    ItemXMLEntrada i;
    i.VrlTotalProdCad = total;
    i.QtdVinc = 1;
    return i;
}

double v(const Valor &valor)
{
    return valor.value_or(0);
}

OpcoesSomaMovimento recalculando()
{
    return {.recalculo = true, .cabecalhoEmEdicao = true};
}

} // namespace

// Each header amount is shared evenly and rounded per item, with no remainder correction,
// while the document total keeps the header's own amounts.
TEST(SomaMovimento, HeaderAmountsAreSharedEvenlyWithoutRemainderCorrection)
{
    struct Caso {
        const char *nome;
        int itens;
        double frete, seguro, despesas, cotaFrete, cotaSeguro, cotaDespesas, vrNF;
    };
    const Caso casos[] = {
        {"freight 10.00 over three items", 3, 10.00, 0, 0, 3.33, 0, 0, 310.00},
        {"all three over two items", 2, 5.01, 1.00, 0.03, 2.51, 0.50, 0.02, 206.04},
        {"no items: no shares", 0, 10.00, 2.00, 1.00, 0, 0, 0, 13.00},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        CabecalhoXMLEntrada cab;
        cab.vFrete = c.frete;
        cab.vSeguro = c.seguro;
        cab.vDespesas = c.despesas;
        QList<ItemXMLEntrada> itens(c.itens, item(100.00));
        soma(cab, itens, recalculando());
        for (const ItemXMLEntrada &i : itens) {
            EXPECT_DOUBLE_EQ(v(i.vFrete), c.cotaFrete);
            EXPECT_DOUBLE_EQ(v(i.vSeguro), c.cotaSeguro);
            EXPECT_DOUBLE_EQ(v(i.vOutras), c.cotaDespesas);
        }
        EXPECT_DOUBLE_EQ(v(cab.VrProdutos), 100.00 * c.itens);
        EXPECT_DOUBLE_EQ(v(cab.VrNF), c.vrNF);
    }
}

// IPI by rate over the value, insurance and expenses (discount and freight by the treatment),
// or by a fixed value per taxable unit; PIS and COFINS only where they have a rate.
TEST(SomaMovimento, ItemIpiPisAndCofinsInRecalculation)
{
    struct Caso {
        const char *nome;
        std::function<void(ItemXMLEntrada &, OpcoesSomaMovimento &)> monta;
        double bcIpi, vlrIpi, qtdTrib, unitTrib, bcPis, vrPis;
    };
    const Caso casos[] = {
        {"fixed 0,50 x factor 12 on quantity 2",
         [](ItemXMLEntrada &i, OpcoesSomaMovimento &) {
             i.QtdVinc = 2;
             i.vUnid = 0.5;
             i.FATOR_QTD_TRIB = 12;
         },
         0, 12.00, 24, 100.00 / 24, 0, 0},
        {"fixed IPI with a factor of 0 has no unit to price",
         [](ItemXMLEntrada &i, OpcoesSomaMovimento &) {
             i.QtdVinc = 2;
             i.vUnid = 0.5;
             i.FATOR_QTD_TRIB = 0;
         },
         0, 0, 0, 0, 0, 0},
        {"rate 10 with discount and freight in the base",
         [](ItemXMLEntrada &i, OpcoesSomaMovimento &o) {
             i.pIPI = 10;
             i.vDesc = 5.00;
             o.descBaseIpi = o.freteBaseIpi = true;
         },
         115.00, 11.50, 0, 0, 0, 0},
        {"rate 10 without them",
         [](ItemXMLEntrada &i, OpcoesSomaMovimento &) {
             i.pIPI = 10;
             i.vDesc = 5.00;
         },
         100.00, 10.00, 0, 0, 0, 0},
        {"PIS 1,65 with the IPI in its base",
         [](ItemXMLEntrada &i, OpcoesSomaMovimento &o) {
             i.pIPI = 10;
             i.pPIS = 1.65;
             o.ipiBcPisCofins = true;
         },
         100.00, 10.00, 0, 0, 120.00, 1.98},
        {"PIS at 0 keeps its base",
         [](ItemXMLEntrada &i, OpcoesSomaMovimento &) {
             i.BC_PIS = 77.00;
             i.vPIS = 1.00;
         },
         0, 0, 0, 0, 77.00, 1.00},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        CabecalhoXMLEntrada cab;
        cab.vFrete = 10.00; // one item: its whole share
        QList<ItemXMLEntrada> itens{item(100.00)};
        OpcoesSomaMovimento o = recalculando();
        c.monta(itens[0], o);
        soma(cab, itens, o);
        const ItemXMLEntrada &i = itens[0];
        EXPECT_DOUBLE_EQ(v(i.BC_IPI), c.bcIpi);
        EXPECT_DOUBLE_EQ(v(i.vIPI), c.vlrIpi);
        EXPECT_DOUBLE_EQ(v(i.qUnid), c.qtdTrib);
        EXPECT_DOUBLE_EQ(v(i.vUnTrib), c.unitTrib);
        EXPECT_DOUBLE_EQ(v(i.BC_PIS), c.bcPis);
        EXPECT_DOUBLE_EQ(v(i.vPIS), c.vrPis);
        EXPECT_DOUBLE_EQ(v(cab.VrIPI), c.vlrIpi);
    }
}

// The ICMS base of a "Nota Fiscal"'s item, with the computed or keyed ST, into the header.
TEST(SomaMovimento, IcmsAndStOfANotaFiscal)
{
    struct Caso {
        const char *nome;
        std::function<void(ItemXMLEntrada &, OpcoesSomaMovimento &)> monta;
        double bcIcms, vrIcms, bcSt, vrSt, vrNF;
    };
    const Caso casos[] = {
        {"reduction 41.67 on 100.00", [](ItemXMLEntrada &i, OpcoesSomaMovimento &) {
             i.pICMS = 12;
             i.RedBCICMS = 41.67;
         },
         58.33, 7.00, 0, 0, 100.00},
        {"computed ST", [](ItemXMLEntrada &i, OpcoesSomaMovimento &) {
             i.pICMS = 18;
             i.pIVA = 40;
             i.AliqInt = 18;
             i.CST = u"10"_s;
         },
         100.00, 18.00, 140.00, 7.20, 107.20},
        {"keyed ST kept even with an MVA",
         [](ItemXMLEntrada &i, OpcoesSomaMovimento &o) {
             i.pICMS = 18;
             i.pIVA = 40;
             i.BCICMSST = 150.00;
             i.VrICMSST = 9.00;
             o.stDigitado = true;
         },
         100.00, 18.00, 150.00, 9.00, 109.00},
        {"without an MVA the recalculation clears the ST",
         [](ItemXMLEntrada &i, OpcoesSomaMovimento &) {
             i.pICMS = 18;
             i.BCICMSST = 150.00;
             i.VrICMSST = 9.00;
         },
         100.00, 18.00, 0, 0, 100.00},
        {"a Movimento Interno adds up its items only",
         [](ItemXMLEntrada &i, OpcoesSomaMovimento &o) {
             i.pICMS = 18;
             i.pIVA = 40;
             i.AliqInt = 18;
             i.pIPI = 10;
             i.vDesc = 3.00;
             o.notaFiscal = false;
         },
         0, 0, 0, 0, 100.00},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        CabecalhoXMLEntrada cab;
        QList<ItemXMLEntrada> itens{item(100.00)};
        OpcoesSomaMovimento o = recalculando();
        c.monta(itens[0], o);
        soma(cab, itens, o);
        EXPECT_DOUBLE_EQ(v(cab.VrBCICMS), c.bcIcms);
        EXPECT_DOUBLE_EQ(v(cab.VrICMS), c.vrIcms);
        EXPECT_DOUBLE_EQ(v(cab.BCICMSST), c.bcSt);
        EXPECT_DOUBLE_EQ(v(cab.VrICMSST), c.vrSt);
        EXPECT_DOUBLE_EQ(v(cab.VrNF), c.vrNF);
        if (!o.notaFiscal) {
            EXPECT_DOUBLE_EQ(v(cab.VrIPI), 0);
            EXPECT_DOUBLE_EQ(v(cab.vDesconto), 0);
        }
    }
}

// Outside recalculation mode the stored shares, IPI, PIS and ST stay; the ICMS base and the
// totals use fresh shares, and the header is left alone while it is browsed.
TEST(SomaMovimento, OutsideRecalculationTheItemsKeepTheirStoredFigures)
{
    CabecalhoXMLEntrada cab;
    cab.vFrete = 10.00;
    ItemXMLEntrada i = item(100.00);
    i.vFrete = 4.00;
    i.pIPI = 10;
    i.vIPI = 1.00;
    i.pPIS = 1.65;
    i.vPIS = 0.50;
    i.pICMS = 10;
    i.pIVA = 40;
    i.AliqInt = 18;
    i.BCICMSST = 150.00;
    i.VrICMSST = 5.00;
    QList<ItemXMLEntrada> itens{i};
    soma(cab, itens, {.cabecalhoEmEdicao = true});
    EXPECT_DOUBLE_EQ(v(itens[0].vFrete), 4.00);
    EXPECT_DOUBLE_EQ(v(itens[0].vIPI), 1.00);
    EXPECT_DOUBLE_EQ(v(itens[0].vPIS), 0.50);
    EXPECT_DOUBLE_EQ(v(itens[0].BCICMSST), 150.00);
    EXPECT_DOUBLE_EQ(v(cab.VrBCICMS), 110.00); // the fresh freight share
    EXPECT_DOUBLE_EQ(v(cab.VrIPI), 1.00);
    EXPECT_DOUBLE_EQ(v(itens[0].VrICMSOriginal), 11.00);

    CabecalhoXMLEntrada navegando;
    navegando.vFrete = 10.00;
    soma(navegando, itens, {});
    EXPECT_FALSE(navegando.VrNF.has_value());
    EXPECT_FALSE(navegando.VrBCICMS.has_value());
}

// FCP on the own base and on the ST base; an item before any ICMS or ST base loses its FCP,
// later ones keep theirs; an ST base without an FCP rate gives no FCP-ST.
TEST(SomaMovimento, FcpIsClearedUntilAnIcmsOrStBaseTurnsUp)
{
    CabecalhoXMLEntrada cab;
    ItemXMLEntrada semBase = item(50.00);
    semBase.Perc_FCP = semBase.Perc_FCP_ST = 2;
    ItemXMLEntrada comBase = item(100.00);
    comBase.pICMS = 18;
    comBase.pIVA = 40;
    comBase.AliqInt = 18;
    comBase.CST = u"10"_s;
    comBase.Perc_FCP = 2;
    comBase.Perc_FCP_ST = 1;
    ItemXMLEntrada stSemFcp = comBase;
    stSemFcp.Perc_FCP = 0;
    QList<ItemXMLEntrada> itens{semBase, comBase, stSemFcp};
    soma(cab, itens, recalculando());

    EXPECT_DOUBLE_EQ(v(itens[0].Perc_FCP), 0);
    EXPECT_DOUBLE_EQ(v(itens[0].Perc_FCP_ST), 0);
    EXPECT_DOUBLE_EQ(v(itens[1].Vlr_BC_FCP), 100.00);
    EXPECT_DOUBLE_EQ(v(itens[1].Vlr_FCP), 2.00);
    EXPECT_DOUBLE_EQ(v(itens[1].Vlr_BC_FCP_ST), 140.00);
    EXPECT_DOUBLE_EQ(v(itens[1].Vlr_FCP_ST), 1.40);
    EXPECT_DOUBLE_EQ(v(itens[2].Vlr_FCP_ST), 0);
    EXPECT_DOUBLE_EQ(v(itens[2].Vlr_BC_FCP_ST), 0);
    EXPECT_DOUBLE_EQ(v(cab.Vlr_FCP), 2.00);
    EXPECT_DOUBLE_EQ(v(cab.Vlr_FCP_ST), 1.40);
}
