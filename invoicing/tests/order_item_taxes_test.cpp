#include "invoicing/order_item_taxes.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;

namespace {

RegistroNf registro(std::initializer_list<std::pair<const char *, QVariant>> valores)
{
    RegistroNf r;
    for (const auto &[coluna, valor] : valores)
        r.set(QLatin1String(coluna), valor);
    return r;
}

double num(const RegistroNf &r, const char *coluna)
{
    return r.value(QLatin1String(coluna)).toDouble();
}

struct CasoIpi {
    const char *nome;
    const char *tribIpi;
    const char *descBaseIpi;
    ValoresItemPedido item;
    double aliq, pauta, fator;
    std::optional<double> bcIpi; // nullopt: left empty
    double vrIpi;
    std::optional<double> qtdTrib;
    bool unitarioNulo;
};

TEST(CalculaIPIItemPedido, ByRateOnTheTotalOrTheDiscountedPriceAndByListValue)
{
    const CasoIpi casos[] = {
        {"10 % on the total", "S", "S", {100.00, 0, 100.00, 1}, 10, 0, 0, 100.00, 10.00, {}, false},
        {"discount off the base",
         "S",
         "N",
         {100.00, 5, 20.00, 5},
         10,
         0,
         0,
         75.00,
         7.50,
         {},
         false},
        {"by list value", "S", "S", {100.00, 0, 10.00, 10}, 0, 0.50, 12, 0.0, 60.00, 120.0, false},
        {"list value without a factor",
         "S",
         "S",
         {100.00, 0, 10.00, 10},
         0,
         0.50,
         0,
         0.0,
         0,
         0.0,
         true},
        {"no rate and no list value", "S", "S", {100.00, 0, 10.00, 10}, 0, 0, 0, {}, 0, {}, false},
        {"treatment without IPI", "N", "S", {100.00, 0, 100.00, 1}, 10, 0, 0, {}, 0, {}, false},
    };
    for (const CasoIpi &c : casos) {
        SCOPED_TRACE(c.nome);
        RegistroNf imposto = registro(
            {{"ALIQ_IPI", c.aliq}, {"VLR_PAUTA_IPI", c.pauta}, {"FATOR_QTD_TRIB", c.fator}});
        RegrasItemPedido regras;
        regras.tribIpi = QLatin1String(c.tribIpi);
        regras.descBaseIpi = QLatin1String(c.descBaseIpi);
        EXPECT_DOUBLE_EQ(CalculaIPIItemPedido(imposto, c.item, regras), c.vrIpi);
        EXPECT_DOUBLE_EQ(num(imposto, "VR_IPI"), c.vrIpi);
        EXPECT_EQ(imposto.has(u"BC_IPI"_s), c.bcIpi.has_value());
        if (c.bcIpi) {
            EXPECT_DOUBLE_EQ(num(imposto, "BC_IPI"), *c.bcIpi);
        }
        if (c.qtdTrib) {
            EXPECT_DOUBLE_EQ(num(imposto, "QTD_TRIB"), *c.qtdTrib);
        }
        if (c.pauta > 0 && c.aliq == 0) {
            EXPECT_EQ(imposto.has(u"VLR_UNIT_TRIB"_s), !c.unitarioNulo);
        }
    }
}

TEST(CalculaIPIItemPedido, TheListValueUnitIsCutAfterTenDecimals)
{
    RegistroNf imposto =
        registro({{"ALIQ_IPI", 0.0}, {"VLR_PAUTA_IPI", 0.5}, {"FATOR_QTD_TRIB", 3}});
    RegrasItemPedido regras;
    regras.tribIpi = u"S"_s;
    CalculaIPIItemPedido(imposto, {100.00, 0, 100.00, 1}, regras);
    EXPECT_DOUBLE_EQ(num(imposto, "VLR_UNIT_TRIB"), 33.3333333333);
}

struct CasoIcms {
    const char *nome;
    bool simples;
    double total, aliq, reducao, pautaInterna, basePauta;
    double bc, vr;
};

TEST(CalculaICMSItemPedido, ReducedBasesRoundAndEveryValueIsRoundedToTheCent)
{
    const CasoIcms casos[] = {
        {"18 % reduced 33.33", false, 1000.00, 18, 33.33, 0, 0, 666.70, 120.01},
        // 1,809 is written as 1,81: the header sums what its items carry.
        {"18 % without reduction rounds its value", false, 10.05, 18, 0, 0, 0, 10.05, 1.81},
        {"list value base", false, 100.00, 18, 0, 1.5, 150.0, 150.0, 27.0},
        {"Simples has no own ICMS", true, 1000.00, 18, 0, 0, 0, 0, 0},
        {"no rate", false, 1000.00, 0, 0, 0, 0, 0, 0},
    };
    for (const CasoIcms &c : casos) {
        SCOPED_TRACE(c.nome);
        RegistroNf imposto = registro({{"ALIQ_ICMS", c.aliq},
                                       {"RED_BASE_ICMS", c.reducao},
                                       {"VR_PAUTA_ICMS_INTERNA", c.pautaInterna}});
        RegrasItemPedido regras;
        regras.simples = c.simples;
        CalculaICMSItemPedido(imposto, {c.total, 0, c.total, 1}, regras, c.basePauta);
        EXPECT_DOUBLE_EQ(num(imposto, "BC_ICMS"), c.bc);
        EXPECT_NEAR(num(imposto, "VR_ICMS"), c.vr, 1e-9);
    }
}

struct CasoSt {
    const char *nome;
    const char *sitTrib;
    const char *stRedBcIcms, *descBaseIcmsSt, *redIcmsSt;
    bool simples;
    double total, desconto, vrIpi, mva, aliqSt, aliqIcms, redIcms, redSt;
    double bcSt, vrSt, aliqIcmsDepois;
    double qtd = 1;
};

TEST(CalculaICMSSTItemPedido, CasesOfReductionAndOwnOperation)
{
    const CasoSt casos[] = {
        {"case 3 by MVA", "010", "N", "S", "N", false, 100.00, 0, 10.00, 40, 18, 12, 0, 0, 154.00,
         15.72, 12},
        {"case 1 reduces the ST base", "010", "S", "S", "N", false, 100.00, 0, 0, 40, 18, 12, 0, 10,
         126.00, 6.48, 12},
        {"case 2 takes the own reduction", "010", "S", "S", "S", false, 100.00, 0, 0, 40, 18, 12,
         10, 0, 126.00, 11.88, 12},
        {"the discount joins the base", "010", "N", "N", "N", false, 100.00, 3.00, 0, 40, 18, 12, 0,
         0, 144.20, 13.96, 12},
        // Four units at 25.00 less 3.00 each: 12.00 of discount back, not 3.00.
        {"the discount of every unit joins the base", "010", "N", "N", "N", false, 100.00, 3.00, 0,
         40, 18, 12, 0, 0, 156.80, 16.22, 12, 4},
        {"Simples deducts its ICMS rate and writes 0", "0201", "N", "S", "N", true, 100.00, 0, 0,
         40, 18, 12, 0, 0, 140.00, 13.20, 0},
        {"060 has no ST", "060", "N", "S", "N", false, 100.00, 0, 0, 40, 18, 12, 0, 0, 0, 0, 12},
    };
    for (const CasoSt &c : casos) {
        SCOPED_TRACE(c.nome);
        RegistroNf imposto = registro({{"SIT_TRIB", QLatin1String(c.sitTrib)},
                                       {"ALIQ_ICMS_ST", c.aliqSt},
                                       {"ALIQ_ICMS", c.aliqIcms},
                                       {"RED_BASE_ICMS", c.redIcms},
                                       {"RED_BASE_ICMS_ST", c.redSt},
                                       {"ST_PERC_MVA", c.mva},
                                       {"VR_IPI", c.vrIpi}});
        RegrasItemPedido regras;
        regras.stRedBcIcms = QLatin1String(c.stRedBcIcms);
        regras.descBaseIcmsSt = QLatin1String(c.descBaseIcmsSt);
        regras.redIcmsSt = QLatin1String(c.redIcmsSt);
        regras.simples = c.simples;
        CalculaICMSSTItemPedido(imposto, {c.total, c.desconto, c.total / c.qtd, c.qtd}, regras, 0);
        EXPECT_DOUBLE_EQ(num(imposto, "BC_ICMS_ST"), c.bcSt);
        EXPECT_DOUBLE_EQ(num(imposto, "VR_ICMS_ST"), c.vrSt);
        EXPECT_DOUBLE_EQ(num(imposto, "ALIQ_ICMS"), c.aliqIcmsDepois);
    }
}

// Type "D" takes its rates from the item's own tax situation, whatever any invoice holds.
TEST(CalculaICMSSTItemPedido, TypeDGrossesUpByTheItemsOwnRates)
{
    RegistroNf imposto = registro({{"SIT_TRIB", u"010"_s},
                                   {"ALIQ_ICMS_ST", 18.0},
                                   {"ALIQ_ICMS", 12.0},
                                   {"ST_PERC_MVA", 40.0}});
    RegrasItemPedido regras;
    regras.tipoCalculoSt = u"D"_s;
    regras.percFcp = 2;
    CalculaICMSSTItemPedido(imposto, {100.00, 0, 100.00, 1}, regras, 0);
    const double base = (100 - 12) / (1 - 0.20);
    EXPECT_DOUBLE_EQ(num(imposto, "BC_ICMS_ST"), base);
    EXPECT_DOUBLE_EQ(num(imposto, "VR_ICMS_ST"), 7.80); // 19.80 − 12.00
}

} // namespace
